#pragma once
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonMath.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Variant.h"

namespace engine {

class Object;
class Component;

// A method callable by name. The argument is converted to the method's single
// parameter type when it has one; a method without parameter ignores it.
struct MethodEntry {
    std::function<void(Object*, const Variant&)> call;
    const std::string* name = nullptr;  // its key in the table, which lives as long as the program
};

// Hashes a name held in any string form, so tables keyed by std::string are
// searched by a view or a literal without a string of its own.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// A field settable by name from scene and template data.
struct FieldEntry {
    std::function<void(Object*, const nlohmann::json&)> set;
};

// Copies one declared member of a component to its copy (both of the type that
// declared it), for Instantiate.
using MemberCopy = std::function<void(Object* dst, const Object* src)>;

// Per-class runtime type data: name, base, factory, the table of methods that
// can be called by name and the fields that data files can set.
struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<Component*()> create;  // null for abstract or non-component types
    std::unordered_map<std::string, MethodEntry, NameHash, std::equal_to<>> methods;
    std::unordered_map<std::string, FieldEntry, NameHash, std::equal_to<>> fields;
    // What Instantiate copies of this level: its settable fields and the state
    // it declares as copied, in declaration order.
    std::vector<MemberCopy> copies;

    // Most derived registration first.
    const MethodEntry* FindMethod(std::string_view method) const;
    const FieldEntry* FindField(std::string_view field) const;
    bool IsA(const TypeInfo& other) const;
    // A new component of this type with the declared members of every level of
    // its base chain copied from `original` (which must be of this type); null
    // when the type cannot be created.
    Component* Clone(const Component& original) const;
};

// Registry of component types by name, used by the scene and template loader.
class TypeRegistry {
public:
    static void Register(const TypeInfo& info);
    static const TypeInfo* Find(const std::string& name);
};

namespace detail {
// Cut toward zero and clamped to the int range (NaN gives 0), where a plain cast would be undefined.
inline int FloatToInt(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

template <typename P>
struct ArgConvert {
    using D = std::decay_t<P>;
    static D From(const Variant& v) {
        if constexpr (std::is_same_v<D, std::string>) {
            if (auto* s = std::get_if<std::string>(&v)) return *s;
            if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
            if (auto* f = std::get_if<float>(&v)) return std::to_string(*f);
            return {};
        } else if constexpr (std::is_same_v<D, bool>) {
            if (auto* b = std::get_if<bool>(&v)) return *b;
            if (auto* i = std::get_if<int>(&v)) return *i != 0;
            return false;
        } else if constexpr (std::is_same_v<D, int>) {
            if (auto* i = std::get_if<int>(&v)) return *i;
            if (auto* f = std::get_if<float>(&v)) return FloatToInt(*f);
            if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
            return 0;
        } else if constexpr (std::is_same_v<D, float>) {
            if (auto* f = std::get_if<float>(&v)) return *f;
            if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
            return 0.0f;
        } else if constexpr (std::is_pointer_v<D>) {
            if (auto* o = std::get_if<Object*>(&v)) return dynamic_cast<D>(*o);
            return nullptr;
        } else if constexpr (std::is_same_v<D, Variant>) {
            return v;
        } else {
            static_assert(sizeof(D) == 0, "unsupported parameter type for a call by name");
        }
    }
};
}  // namespace detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : mInfo(info) {}

    template <typename R, typename C>
    TypeBuilder& Method(const std::string& name, R (C::*fn)()) {
        return AddMethod(name, [fn](Object* o, const Variant&) { (static_cast<T*>(o)->*fn)(); });
    }
    template <typename R, typename C, typename P>
    TypeBuilder& Method(const std::string& name, R (C::*fn)(P)) {
        return AddMethod(
            name, [fn](Object* o, const Variant& v) { (static_cast<T*>(o)->*fn)(detail::ArgConvert<P>::From(v)); });
    }
    // A field set from data by conversion of its JSON value; Instantiate copies it.
    template <typename F, typename C>
    TypeBuilder& Field(const std::string& name, F C::*field) {
        mInfo.fields[name] = {
            [field](Object* o, const nlohmann::json& j) { JsonReadField(j, static_cast<T*>(o)->*field); }};
        return Copy(field);
    }
    // A field with its own reader (for values that need more than conversion);
    // the reader stores into `field`, which Instantiate copies.
    template <typename F, typename C, typename Read>
    requires std::is_invocable_v<Read, T&, const nlohmann::json&> TypeBuilder& Field(const std::string& name,
                                                                                     F C::*field, Read read) {
        mInfo.fields[name] = {[read](Object* o, const nlohmann::json& j) { read(*static_cast<T*>(o), j); }};
        return Copy(field);
    }
    // A field whose value the type keeps in state that it copies through
    // `CopyWith` (materials, clips, controllers).
    TypeBuilder& FieldSetter(const std::string& name, std::function<void(T&, const nlohmann::json&)> set) {
        mInfo.fields[name] = {[set](Object* o, const nlohmann::json& j) { set(*static_cast<T*>(o), j); }};
        return *this;
    }
    // State that is not set from data but that a copy keeps.
    template <typename F, typename C>
    TypeBuilder& Copy(F C::*member) {
        mInfo.copies.push_back([member](Object* dst, const Object* src) {
            static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
        });
        return *this;
    }
    // State that a copy keeps but that takes more than assignment to copy.
    TypeBuilder& CopyWith(std::function<void(T& dst, const T& src)> copy) {
        mInfo.copies.push_back(
            [copy](Object* dst, const Object* src) { copy(*static_cast<T*>(dst), *static_cast<const T*>(src)); });
        return *this;
    }

private:
    TypeInfo& mInfo;

private:
    TypeBuilder& AddMethod(const std::string& name, std::function<void(Object*, const Variant&)> call) {
        auto it = mInfo.methods.insert_or_assign(name, MethodEntry{std::move(call), nullptr}).first;
        it->second.name = &it->first;
        return *this;
    }
};

template <typename T>
const TypeInfo& BuildTypeInfo(const char* name, const TypeInfo* base) {
    static TypeInfo info = [&] {
        TypeInfo i;
        i.name = name;
        i.base = base;
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            i.create = []() -> Component* { return new T(); };
        }
        TypeBuilder<T> b(i);
        T::Reflect(b);
        return i;
    }();
    static bool registered = (TypeRegistry::Register(info), true);
    (void)registered;
    return info;
}

}  // namespace engine

// Declares the runtime type of a class derived from engine::Object. Put it at
// the top of the class body; define `void Cls::Reflect(engine::TypeBuilder<Cls>& b)`
// (where methods callable by name and settable fields are listed) and
// ENGINE_IMPLEMENT_TYPE(Cls) in the source file.
#define ENGINE_TYPE(Cls, Base)                                                      \
public:                                                                             \
    using Super = Base;                                                             \
    static const ::engine::TypeInfo& StaticType();                                  \
    const ::engine::TypeInfo& GetTypeInfo() const override { return StaticType(); } \
    static void Reflect(::engine::TypeBuilder<Cls>& b);                             \
                                                                                    \
private:

// The table is built on first use; later calls return it without walking the
// base chain again (type tests run in per-frame paths). The type registers by
// name at start-up in every program that links its source file, so no program
// keeps a list of types.
#define ENGINE_IMPLEMENT_TYPE(Cls)                                                                          \
    const ::engine::TypeInfo& Cls::StaticType() {                                                           \
        static const ::engine::TypeInfo& s_info = ::engine::BuildTypeInfo<Cls>(#Cls, &Super::StaticType()); \
        return s_info;                                                                                      \
    }                                                                                                       \
    namespace {                                                                                             \
    [[maybe_unused]] const bool s_typeLinked_##Cls = (Cls::StaticType(), true);                             \
    }

// A type that lists nothing callable and nothing settable.
#define ENGINE_IMPLEMENT_TYPE_EMPTY(Cls) \
    ENGINE_IMPLEMENT_TYPE(Cls)           \
    void Cls::Reflect(::engine::TypeBuilder<Cls>&) {}

// Runs the function body that follows once at start-up in every program that
// links the source file holding it: the place where a module installs its frame
// hooks and reset handlers. What it touches must be safe to use before main
// (function-local statics, constant-initialised flags).
#define ENGINE_ON_LINK(Tag)                                              \
    static void OnLink_##Tag();                                          \
    namespace {                                                          \
    [[maybe_unused]] const bool s_onLink_##Tag = (OnLink_##Tag(), true); \
    }                                                                    \
    static void OnLink_##Tag()
