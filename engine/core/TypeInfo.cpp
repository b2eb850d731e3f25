/*
 * Resolves methods, fields and base types by walking a type's base chain, clones components
 * through their recorded member copies, and maps type names to their TypeInfo. The registry stores
 * bare pointers, so a registered TypeInfo has to outlive its lookups.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/Component.h"

namespace engine {
namespace {
std::unordered_map<std::string, const TypeInfo*>& Registry() {
    // Built on first use, since types register from other source files' static initialisers, whose
    // order across files is not fixed.
    static std::unordered_map<std::string, const TypeInfo*> r;
    return r;
}
}  // namespace

const MethodEntry* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(method);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

const FieldEntry* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->fields.find(field);
        if (it != t->fields.end()) return &it->second;
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

Component* TypeInfo::Clone(const Component& original) const {
    if (!create) return nullptr;
    Component* copy = create();
    // Bases first, as a constructor would.
    std::vector<const TypeInfo*> chain;
    // Collected from most derived to root, then run in reverse.
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const MemberCopy& c : (*it)->copies) c(copy, &original);
    return copy;
}

// A later registration under the same name replaces the earlier one.
void TypeRegistry::Register(const TypeInfo& info) { Registry()[info.name] = &info; }

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

}  // namespace engine
