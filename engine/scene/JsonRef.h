#pragma once
// References between objects of one scene or template file. A field value
// {"ref": "Root/Child"} (optionally with "component": "TypeName") is resolved
// by the loader after the whole file is built into {"$object": [slot, generation]},
// which a Ref<T> field reads here. A Ref<SomeComponent> pointed at a game object
// takes that object's first component of the type. Include this header in the
// source that reflects a Ref field.
#include <cstdint>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::sceneref {

inline nlohmann::json Encode(const Object* o) {
    if (!o) return nullptr;
    return nlohmann::json{{"$object", {o->GetSlot(), o->GetGeneration()}}};
}

inline Object* Decode(const nlohmann::json& j) {
    if (!j.is_object()) return nullptr;
    auto it = j.find("$object");
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number_unsigned() ||
        !(*it)[1].is_number_unsigned())
        return nullptr;
    return Object::Resolve((*it)[0].get<uint32_t>(), (*it)[1].get<uint32_t>());
}

}  // namespace engine::sceneref

namespace nlohmann {
template <typename T>
struct adl_serializer<engine::Ref<T>> {
    static void from_json(const json& j, engine::Ref<T>& r) {
        engine::Object* o = engine::sceneref::Decode(j);
        T* target = nullptr;
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            if (auto* go = dynamic_cast<engine::GameObject*>(o)) target = go->template GetComponent<T>();
            else target = dynamic_cast<T*>(o);
        } else {
            target = dynamic_cast<T*>(o);
        }
        r = engine::Ref<T>(target);
    }
    static void to_json(json& j, const engine::Ref<T>& r) { j = engine::sceneref::Encode(r.Get()); }
};
}  // namespace nlohmann
