#include "engine/scene/SceneLoader.h"

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/JsonValue.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "engine/scene/Layers.h"

namespace engine {
namespace {
using nlohmann::json;

// Deeper nesting than this (of objects, or inside a field value) is certainly
// broken data; refusing it keeps every recursive walk off the edge of the stack.
constexpr int kMaxDepth = 200;

struct DeferredField {
    Ref<Component> component;
    const FieldEntry* field;
    std::string fieldName;
    std::string objectPath;
    json value;
};

struct BuildContext {
    std::string source;
    std::vector<Ref<GameObject>> roots;
    std::vector<DeferredField> deferred;
};

bool DeeperThan(const json& j, int levels) {
    if (!j.is_structured()) return false;
    if (levels <= 0) return true;
    for (const auto& v : j)
        if (DeeperThan(v, levels - 1)) return true;
    return false;
}

bool HasRef(const json& j, int depth = 0) {
    if (depth > kMaxDepth) return false;
    if (j.is_object()) {
        if (j.contains("ref")) return true;
        for (const auto& [k, v] : j.items())
            if (HasRef(v, depth + 1)) return true;
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (HasRef(v, depth + 1)) return true;
    }
    return false;
}

GameObject* FindInDocument(const BuildContext& ctx, const std::string& path) {
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (const auto& r : ctx.roots) {
        GameObject* root = r.Get();
        if (!root || root->GetName() != rootName) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->GetTransform()->Find(path.substr(slash + 1))) return t->GetGameObject();
    }
    return nullptr;
}

// Replaces every {"ref": path} in the value with the handle of the object (or
// component) it names.
json ResolveRefs(const json& j, const BuildContext& ctx, const std::string& where, int depth = 0) {
    if (depth > kMaxDepth) {
        Debug::LogWarning(ctx.source + ": " + where + ": nested deeper than " + std::to_string(kMaxDepth) +
                          " levels; the rest is left out");
        return nullptr;
    }
    if (j.is_array()) {
        json out = json::array();
        for (const auto& v : j) out.push_back(ResolveRefs(v, ctx, where, depth + 1));
        return out;
    }
    if (!j.is_object()) return j;
    auto ref = j.find("ref");
    if (ref == j.end()) {
        json out = json::object();
        for (const auto& [k, v] : j.items()) out[k] = ResolveRefs(v, ctx, where, depth + 1);
        return out;
    }
    if (ref->is_null()) return nullptr;
    if (!ref->is_string()) {
        Debug::LogWarning(ctx.source + ": " + where + ": a reference must be a path string");
        return nullptr;
    }
    const std::string path = ref->get<std::string>();
    GameObject* go = FindInDocument(ctx, path);
    if (!go) {
        Debug::LogWarning(ctx.source + ": " + where + ": no object '" + path + "' in this file");
        return nullptr;
    }
    auto comp = j.find("component");
    if (comp != j.end() && comp->is_string()) {
        Component* c = go->GetComponentByTypeName(comp->get<std::string>());
        if (!c) {
            Debug::LogWarning(ctx.source + ": " + where + ": object '" + path + "' has no component " +
                              comp->get<std::string>());
            return nullptr;
        }
        return sceneref::Encode(c);
    }
    return sceneref::Encode(go);
}

void SetField(const FieldEntry& field, Component* c, const json& value, const std::string& source,
              const std::string& where, const std::string& name) {
    try {
        JsonReadContext context(source + ": " + where + ": field '" + name + "'");
        field.set(c, value);
    } catch (const std::exception& e) {
        Debug::LogWarning(source + ": " + where + ": cannot set field '" + name + "': " + e.what());
    }
}

template <typename T>
bool ReadValue(const json& obj, const char* key, T& out, const BuildContext& ctx, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    bool shapeOk = true;
    if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion>) shapeOk = it->is_array() || it->is_object();
    if (shapeOk) {
        try {
            out = it->template get<T>();
            return true;
        } catch (const std::exception&) {
        }
    }
    Debug::LogWarning(ctx.source + ": object '" + path + "': '" + key + "' has a value of the wrong kind");
    return false;
}

void AddComponents(GameObject* go, const json& list, BuildContext& ctx, const std::string& path) {
    if (!list.is_array()) {
        Debug::LogWarning(ctx.source + ": object '" + path + "': 'components' must be an array");
        return;
    }
    for (const json& entry : list) {
        auto typeIt = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeIt == entry.end() || !typeIt->is_string()) {
            Debug::LogWarning(ctx.source + ": object '" + path + "': a component entry without a type name");
            continue;
        }
        const std::string typeName = typeIt->get<std::string>();
        if (typeName == "Transform") continue;  // every object has one; its values are the object's pose
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->create) {
            Debug::LogWarning(ctx.source + ": object '" + path + "': unknown component type '" + typeName + "'");
            continue;
        }
        Component* c = go->AddComponent(*type);
        if (!c) continue;
        Ref<Component> rc(c);
        const std::string where = "object '" + path + "' component " + typeName;
        for (const auto& [key, value] : entry.items()) {
            if (key == "type" || key == "enabled") continue;
            const FieldEntry* field = type->FindField(key);
            if (!field) {
                Debug::LogWarning(ctx.source + ": " + where + ": unknown field '" + key + "'");
                continue;
            }
            if (DeeperThan(value, kMaxDepth)) {
                Debug::LogWarning(ctx.source + ": " + where + ": the value of field '" + key +
                                  "' is nested deeper than " + std::to_string(kMaxDepth) + " levels; it is skipped");
                continue;
            }
            if (HasRef(value)) {
                ctx.deferred.push_back({rc, field, key, path, value});
                continue;
            }
            if (!(c = rc.Get())) break;
            SetField(*field, c, value, ctx.source, where, key);
        }
        auto en = entry.find("enabled");
        if (en != entry.end() && (c = rc.Get())) {
            if (!en->is_boolean())
                Debug::LogWarning(ctx.source + ": " + where + ": 'enabled' must be true or false");
            else if (auto* b = dynamic_cast<Behaviour*>(c))
                b->SetEnabled(en->get<bool>());
        }
    }
}

GameObject* BuildObject(const json& obj, Transform* parent, BuildContext& ctx, const std::string& parentPath,
                        int depth) {
    if (!obj.is_object()) {
        Debug::LogWarning(ctx.source + ": an object entry under '" + parentPath + "' is not a JSON object");
        return nullptr;
    }
    if (depth > kMaxDepth) {
        Debug::LogError(ctx.source + ": objects nested deeper than " + std::to_string(kMaxDepth) + " levels under '" +
                        parentPath + "'; the rest is skipped");
        return nullptr;
    }
    std::string name = "GameObject";
    if (auto it = obj.find("name"); it != obj.end()) {
        if (it->is_string())
            name = it->get<std::string>();
        else
            Debug::LogWarning(ctx.source + ": an object under '" + parentPath + "' has a name that is not a string");
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    GameObject* go = GameObject::Create(name, parent);
    Ref<GameObject> self(go);
    if (!parent) ctx.roots.push_back(self);

    if (auto it = obj.find("layer"); it != obj.end()) {
        long long layer = -1;
        if (it->is_number_integer()) {
            layer = it->get<long long>();
        } else if (it->is_string()) {
            layer = Layers::NameToLayer(it->get<std::string>());
        }
        if (layer < 0 || layer >= Layers::kCount) {
            Debug::LogWarning(ctx.source + ": object '" + path + "': unknown layer " + JsonExcerpt(*it));
            layer = 0;
        }
        go->SetLayer(static_cast<int>(layer));
    }
    if (auto it = obj.find("tag"); it != obj.end()) {
        if (it->is_string())
            go->SetTag(it->get<std::string>());
        else
            Debug::LogWarning(ctx.source + ": object '" + path + "': 'tag' must be a string");
    }
    Transform* t = go->GetTransform();
    Vector3 v;
    Quaternion q;
    if (ReadValue(obj, "position", v, ctx, path)) t->SetLocalPosition(v);
    if (ReadValue(obj, "rotation", q, ctx, path)) t->SetLocalRotation(q);
    if (ReadValue(obj, "scale", v, ctx, path)) t->SetLocalScale(v);

    // Switched off before components and children arrive, so nothing below wakes
    // until the object is switched on.
    if (auto it = obj.find("active"); it != obj.end()) {
        if (it->is_boolean())
            go->SetActive(it->get<bool>());
        else
            Debug::LogWarning(ctx.source + ": object '" + path + "': 'active' must be true or false");
    }

    if (auto it = obj.find("components"); it != obj.end()) AddComponents(go, *it, ctx, path);
    if (auto it = obj.find("children"); it != obj.end()) {
        if (!it->is_array()) {
            Debug::LogWarning(ctx.source + ": object '" + path + "': 'children' must be an array");
        } else {
            for (const json& child : *it) {
                if (!(go = self.Get())) return nullptr;
                BuildObject(child, go->GetTransform(), ctx, path, depth + 1);
            }
        }
    }
    return self.Get();
}

void ApplyDeferred(BuildContext& ctx) {
    for (auto& d : ctx.deferred) {
        Component* c = d.component.Get();
        if (!c) continue;
        const std::string where = "object '" + d.objectPath + "' component " + c->GetTypeInfo().name;
        json resolved = ResolveRefs(d.value, ctx, where + " field '" + d.fieldName + "'");
        if ((c = d.component.Get())) SetField(*d.field, c, resolved, ctx.source, where, d.fieldName);
    }
    ctx.deferred.clear();
}

// Closes the awake batch even when a field setter throws something unexpected.
struct BatchScope {
    BatchScope() { World::Get().BeginAwakeBatch(); }
    ~BatchScope() { World::Get().EndAwakeBatch(); }
};
}  // namespace

CreationSceneScope::CreationSceneScope(int handle) {
    World& w = World::Get();
    // The world answers the active scene when no override is set; keep "no override" as such.
    int current = w.CreationSceneHandle();
    mPrevious = current == w.ActiveSceneHandle() ? World::kNoScene : current;
    w.SetCreationSceneHandle(handle);
}

CreationSceneScope::~CreationSceneScope() { World::Get().SetCreationSceneHandle(mPrevious); }

bool SceneLoader::ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "the file cannot be opened";
        return false;
    }
    try {
        out = json::parse(in);
    } catch (const json::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

const nlohmann::json* SceneLoader::RootList(const nlohmann::json& doc, nlohmann::json& single) {
    if (!doc.is_object()) return nullptr;
    if (auto it = doc.find("objects"); it != doc.end() && it->is_array()) return &*it;
    if (auto it = doc.find("object"); it != doc.end() && it->is_object()) {
        single = json::array({*it});
        return &single;
    }
    return nullptr;
}

std::vector<GameObject*> SceneLoader::Build(const nlohmann::json& doc, const std::string& source, Transform* parent) {
    std::vector<GameObject*> out;
    json single;
    const json* list = RootList(doc, single);
    if (!list) {
        Debug::LogError(source + ": expected an \"objects\" array or an \"object\"");
        return out;
    }
    BuildContext ctx;
    ctx.source = source;
    Ref<Transform> parentRef(parent);
    {
        BatchScope batch;
        for (const json& obj : *list) {
            if (parent && !parentRef.Get()) break;
            GameObject* root = BuildObject(obj, parent, ctx, "", 0);
            if (root && parent) ctx.roots.emplace_back(root);
        }
        ApplyDeferred(ctx);
    }
    for (auto& r : ctx.roots)
        if (GameObject* go = r.Get()) out.push_back(go);
    return out;
}

GameObject* SceneLoader::BuildTemplate(const nlohmann::json& doc, const std::string& source, Transform* parent,
                                       const std::string& rootNameSuffix) {
    json single;
    const json* list = RootList(doc, single);
    if (!list || list->empty()) {
        Debug::LogError(source + ": a template needs one root object (\"object\" or \"objects\" with one entry)");
        return nullptr;
    }
    if (list->size() > 1)
        Debug::LogWarning(source + ": a template has one root object; the other " + std::to_string(list->size() - 1) +
                          " are skipped");
    BuildContext ctx;
    ctx.source = source;
    Ref<GameObject> root;
    {
        BatchScope batch;
        root = BuildObject((*list)[0], parent, ctx, "", 0);
        if (parent && root.Get()) ctx.roots.push_back(root);
        ApplyDeferred(ctx);
        // Renamed after references are resolved, which use the name in the file.
        if (GameObject* go = root.Get(); go && !rootNameSuffix.empty()) go->SetName(go->GetName() + rootNameSuffix);
    }
    return root.Get();
}

}  // namespace engine
