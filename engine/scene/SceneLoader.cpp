#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/JsonValue.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Resources.h"

namespace engine {

// One object entry of a template as the loader reads it, looked up once.
struct SceneLoader::Prepared {
    struct Field {
        const FieldEntry* field;
        const std::string* key;
        const nlohmann::json* value;
        bool hasRef;  // set once the whole document exists
    };
    struct Component {
        const TypeInfo* type;
        const std::string* typeName;
        const nlohmann::json* entry;  // for "enabled"
        std::vector<Field> fields;    // in the entry's key order
    };
    struct Object {
        const nlohmann::json* entry = nullptr;
        // False: the entry is built from its JSON (a placed template, or values
        // the loader has something to say about).
        bool ready = false;
        const std::string* name = nullptr;
        std::string path;  // within the template, as messages show it
        const nlohmann::json* layer = nullptr;
        const std::string* tag = nullptr;
        std::optional<Vector3> position;
        std::optional<Quaternion> rotation;
        std::optional<Vector3> scale;
        std::optional<bool> active;
        std::vector<Component> components;
        bool hasChildren = false;
        std::vector<Object> children;
    };
    const nlohmann::json* rootEntry = nullptr;
    Object root;
};

namespace {
using nlohmann::json;

// Deeper nesting than this (of objects, or inside a field value) is certainly
// broken data; refusing it keeps every recursive walk off the edge of the stack.
constexpr int kMaxDepth = 200;
// Templates placed inside templates deeper than this are refused the same way.
constexpr int kMaxInstanceDepth = 32;
// The name of an object entry that gives none.
const std::string kDefaultName = "GameObject";

// One file's objects: the scene or template being built, or one placed
// template instance. References written in a file resolve among its roots, by
// the names the file gives them.
struct Scope {
    const std::string* source = nullptr;  // the file named in messages; outlives the build
    std::vector<std::pair<std::string, Ref<GameObject>>> roots;
};

struct DeferredField {
    Ref<Component> component;
    const FieldEntry* field;
    std::string fieldName;
    std::string objectPath;
    json value;
    size_t scope;
    bool isOverride;  // an unresolved reference is an error, and the template's value stays
};

struct BuildContext {
    // [0] is the document itself; a deque, as callers hold on to scopes. Only
    // the first `scopeCount` are in use: the others are kept for their buffers.
    std::deque<Scope> scopes;
    size_t scopeCount = 0;
    std::vector<DeferredField> deferred;
    // Files of the templates being placed, outermost first, with the names shown in messages.
    std::vector<std::pair<std::string_view, std::string_view>> chain;
    // The placed templates' files, kept while the build reads them.
    std::vector<std::shared_ptr<const Resources::TemplateFile>> held;
    // The entries of the document's own tree to build (all without a filter),
    // and the child indices of the entry being built.
    const SceneLoader::EntryFilter* filter = nullptr;
    std::vector<int> entryIndices;
    std::string name;  // room for a name being put together

    const std::string& Source(size_t scope) const { return *scopes[scope].source; }
    size_t AddScope(const std::string& source) {
        if (scopeCount == scopes.size()) scopes.emplace_back();
        Scope& s = scopes[scopeCount];
        s.source = &source;
        s.roots.clear();
        return scopeCount++;
    }
    void Reset() {
        for (size_t i = 0; i < scopeCount; ++i) scopes[i].roots.clear();
        scopeCount = 0;
        deferred.clear();
        chain.clear();
        held.clear();
        filter = nullptr;
        entryIndices.clear();
    }
};

// A build context for one build, taken from those kept between builds (one
// per nesting level, as a component woken by a build may build again), so that
// a build reuses their buffers instead of allocating its own.
class PooledContext {
public:
    PooledContext() {
        if (s_depth == Pool().size()) Pool().push_back(std::make_unique<BuildContext>());
        mContext = Pool()[s_depth++].get();
    }
    ~PooledContext() {
        mContext->Reset();
        --s_depth;
    }
    PooledContext(const PooledContext&) = delete;
    PooledContext& operator=(const PooledContext&) = delete;
    BuildContext& operator*() const { return *mContext; }

private:
    static std::vector<std::unique_ptr<BuildContext>>& Pool() {
        static std::vector<std::unique_ptr<BuildContext>> s_pool;
        return s_pool;
    }
    static inline size_t s_depth = 0;
    BuildContext* mContext;
};

// Where a component's values are read, for messages: "object '<path>' component <type>".
struct ComponentPlace {
    std::string_view path;
    std::string_view type;
    std::string Text() const {
        std::string out = "object '";
        out.append(path).append("' component ").append(type);
        return out;
    }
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

GameObject* FindInDocument(const BuildContext& ctx, size_t scope, const std::string& path) {
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (const auto& [name, r] : ctx.scopes[scope].roots) {
        GameObject* root = r.Get();
        if (!root || name != rootName) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->GetTransform()->Find(path.substr(slash + 1))) return t->GetGameObject();
    }
    return nullptr;
}

// Replaces every {"ref": path} in the value with the handle of the object (or
// component) it names. A reference that names nothing reads as null and is
// reported: as a warning, or as an error (setting `failed`) for an override.
json ResolveRefs(const json& j, const BuildContext& ctx, size_t scope, const std::string& where, bool strict,
                 bool& failed, int depth = 0) {
    if (depth > kMaxDepth) {
        Debug::LogWarning(ctx.Source(scope) + ": " + where + ": nested deeper than " + std::to_string(kMaxDepth) +
                          " levels; the rest is left out");
        return nullptr;
    }
    if (j.is_array()) {
        json out = json::array();
        for (const auto& v : j) out.push_back(ResolveRefs(v, ctx, scope, where, strict, failed, depth + 1));
        return out;
    }
    if (!j.is_object()) return j;
    auto ref = j.find("ref");
    if (ref == j.end()) {
        json out = json::object();
        for (const auto& [k, v] : j.items()) out[k] = ResolveRefs(v, ctx, scope, where, strict, failed, depth + 1);
        return out;
    }
    const std::string& source = ctx.Source(scope);
    auto report = [&](const std::string& what) {
        if (strict) {
            failed = true;
            Debug::LogError(source + ": " + where + ": " + what);
        } else {
            Debug::LogWarning(source + ": " + where + ": " + what);
        }
        return json(nullptr);
    };
    if (ref->is_null()) return nullptr;
    if (!ref->is_string()) return report("a reference must be a path string");
    const std::string path = ref->get<std::string>();
    GameObject* go = FindInDocument(ctx, scope, path);
    if (!go) return report("no object '" + path + "' in this file");
    auto comp = j.find("component");
    if (comp != j.end() && comp->is_string()) {
        Component* c = go->GetComponentByTypeName(comp->get<std::string>());
        if (!c) return report("object '" + path + "' has no component " + comp->get<std::string>());
        return sceneref::Encode(c);
    }
    return sceneref::Encode(go);
}

void SetField(const FieldEntry& field, Component* c, const json& value, const std::string& source,
              const ComponentPlace& where, const std::string& name) {
    try {
        JsonReadContext context(source, where.path, where.type, name);
        field.set(c, value);
    } catch (const std::exception& e) {
        Debug::LogWarning(source + ": " + where.Text() + ": cannot set field '" + name + "': " + e.what());
    }
}

template <typename T>
bool ReadValue(const json& obj, const char* key, T& out, const std::string& source, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    bool shapeOk = true;
    if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion>)
        shapeOk = it->is_array() || it->is_object();
    if (shapeOk) {
        try {
            out = it->template get<T>();
            return true;
        } catch (const std::exception&) {
        }
    }
    Debug::LogWarning(source + ": object '" + path + "': '" + key + "' has a value of the wrong kind");
    return false;
}

// Sets one field now, or (`defer`) after the whole document exists.
void SetOrDefer(Component* c, const FieldEntry& field, const std::string& key, const json& value, bool defer,
                BuildContext& ctx, size_t scope, const std::string& path, const ComponentPlace& where,
                bool isOverride) {
    if (defer) {
        ctx.deferred.push_back({Ref<Component>(c), &field, key, path, value, scope, isOverride});
        return;
    }
    SetField(field, c, value, ctx.Source(scope), where, key);
}

// Sets one field now, or after the whole document exists when it holds a reference
// or overrides a value the template may still set from its own references.
void QueueOrSet(Component* c, const FieldEntry& field, const std::string& key, const json& value, BuildContext& ctx,
                size_t scope, const std::string& path, const ComponentPlace& where, bool isOverride) {
    if (DeeperThan(value, kMaxDepth)) {
        Debug::LogWarning(ctx.Source(scope) + ": " + where.Text() + ": the value of field '" + key +
                          "' is nested deeper than " + std::to_string(kMaxDepth) + " levels; it is skipped");
        return;
    }
    SetOrDefer(c, field, key, value, isOverride || HasRef(value), ctx, scope, path, where, isOverride);
}

void SetEnabledFromEntry(Component* c, const json& entry, const std::string& source, const ComponentPlace& where) {
    auto en = entry.find("enabled");
    if (en == entry.end() || !c) return;
    if (!en->is_boolean()) Debug::LogWarning(source + ": " + where.Text() + ": 'enabled' must be true or false");
    else if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(en->get<bool>());
}

void AddComponents(GameObject* go, const json& list, BuildContext& ctx, size_t scope, const std::string& path) {
    const std::string& source = ctx.Source(scope);
    if (!list.is_array()) {
        Debug::LogWarning(source + ": object '" + path + "': 'components' must be an array");
        return;
    }
    for (const json& entry : list) {
        auto typeIt = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeIt == entry.end() || !typeIt->is_string()) {
            Debug::LogWarning(source + ": object '" + path + "': a component entry without a type name");
            continue;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        if (typeName == "Transform") continue;  // every object has one; its values are the object's pose
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->create) {
            Debug::LogWarning(source + ": object '" + path + "': unknown component type '" + typeName + "'");
            continue;
        }
        Component* c = go->AddComponent(*type);
        if (!c) continue;
        Ref<Component> rc(c);
        const ComponentPlace where{path, typeName};
        for (const auto& [key, value] : entry.items()) {
            if (key == "type" || key == "enabled") continue;
            const FieldEntry* field = type->FindField(key);
            if (!field) {
                Debug::LogWarning(source + ": " + where.Text() + ": unknown field '" + key + "'");
                continue;
            }
            if (!(c = rc.Get())) break;
            QueueOrSet(c, *field, key, value, ctx, scope, path, where, false);
        }
        SetEnabledFromEntry(rc.Get(), entry, source, where);
    }
}

// Layer, tag, pose and active flag of an object entry (a placed template's
// entry sets them on the instance's root).
// The layer an entry's "layer" value names (a number or a layer name); 0, with
// a warning, for one that names none.
int LayerOf(const json& value, const std::string& source, const std::string& path) {
    long long layer = -1;
    if (value.is_number_integer()) {
        layer = value.get<long long>();
    } else if (value.is_string()) {
        layer = Layers::NameToLayer(value.get_ref<const std::string&>());
    }
    if (layer < 0 || layer >= Layers::kCount) {
        Debug::LogWarning(source + ": object '" + path + "': unknown layer " + JsonExcerpt(value));
        layer = 0;
    }
    return static_cast<int>(layer);
}

void ApplyObjectValues(GameObject* go, const json& obj, const std::string& source, const std::string& path) {
    if (auto it = obj.find("layer"); it != obj.end()) go->SetLayer(LayerOf(*it, source, path));
    if (auto it = obj.find("tag"); it != obj.end()) {
        if (it->is_string()) go->SetTag(it->get<std::string>());
        else Debug::LogWarning(source + ": object '" + path + "': 'tag' must be a string");
    }
    Transform* t = go->GetTransform();
    Vector3 v;
    Quaternion q;
    if (ReadValue(obj, "position", v, source, path)) t->SetLocalPosition(v);
    if (ReadValue(obj, "rotation", q, source, path)) t->SetLocalRotation(q);
    if (ReadValue(obj, "scale", v, source, path)) t->SetLocalScale(v);

    // Switched off before components and children arrive, so nothing below wakes
    // until the object is switched on.
    if (auto it = obj.find("active"); it != obj.end()) {
        if (it->is_boolean()) go->SetActive(it->get<bool>());
        else Debug::LogWarning(source + ": object '" + path + "': 'active' must be true or false");
    }
}

GameObject* BuildObject(const json& obj, Transform* parent, BuildContext& ctx, size_t scope,
                        const std::string& parentPath, int depth);
GameObject* BuildPrepared(const SceneLoader::Prepared::Object& p, Transform* parent, BuildContext& ctx, size_t scope,
                          const std::string& parentPath, int depth);

// Builds each entry of `list` below `go` with `build(entry, parent)`.
// `filtered`: the entries are the document's own, which the build's filter picks from.
template <typename List, typename Build>
void BuildChildren(GameObject* go, const List& list, BuildContext& ctx, bool filtered, Build build) {
    Ref<GameObject> self(go);
    go->GetTransform()->ReserveChildren(go->GetTransform()->Children().size() + list.size());
    int index = 0;
    for (const auto& child : list) {
        if (!(go = self.Get())) return;
        if (!filtered) {
            build(child, go->GetTransform());
            continue;
        }
        ctx.entryIndices.push_back(index++);
        if ((*ctx.filter)(ctx.entryIndices)) build(child, go->GetTransform());
        ctx.entryIndices.pop_back();
    }
}

void AddChildren(GameObject* go, const json& list, BuildContext& ctx, size_t scope, const std::string& path, int depth,
                 bool filtered = false) {
    if (!list.is_array()) {
        Debug::LogWarning(ctx.Source(scope) + ": object '" + path + "': 'children' must be an array");
        return;
    }
    BuildChildren(go, list, ctx, filtered, [&](const json& child, Transform* parent) {
        BuildObject(child, parent, ctx, scope, path, depth + 1);
    });
}

// The template's root entry: "object", or the first entry of "objects"; null for none.
const json* FindTemplateRoot(const json& doc) {
    if (!doc.is_object()) return nullptr;
    if (auto it = doc.find("object"); it != doc.end() && it->is_object()) return &*it;
    if (auto it = doc.find("objects"); it != doc.end() && it->is_array() && !it->empty()) return &(*it)[0];
    return nullptr;
}

// The template's root entry: "object", or the only entry of "objects".
const json* TemplateRoot(const json& doc, const std::string& source) {
    const json* root = FindTemplateRoot(doc);
    if (!root) {
        Debug::LogError(source + ": a template needs one root object (\"object\" or \"objects\" with one entry)");
        return nullptr;
    }
    if (auto it = doc.find("objects"); it != doc.end() && it->is_array() && it->size() > 1 && root == &it->front())
        Debug::LogWarning(source + ": a template has one root object; the other " + std::to_string(it->size() - 1) +
                          " are skipped");
    return root;
}

// An override entry: {"path": "Below/Root", "type": "Component", "field": value, ..., "enabled": b}
// sets fields of that component; without "type", the entry sets the object's
// layer, tag, pose or active flag and adds "components" and "children" to it.
void ApplyOverride(GameObject* instance, const json& entry, BuildContext& ctx, size_t scope,
                   const std::string& instancePath, const std::string& templateName, int depth) {
    const std::string& source = ctx.Source(scope);
    const std::string here = source + ": object '" + instancePath + "'";
    if (!entry.is_object()) {
        Debug::LogError(here + ": an override of template '" + templateName + "' is not a JSON object");
        return;
    }
    std::string rel;
    if (auto it = entry.find("path"); it != entry.end()) {
        if (!it->is_string()) {
            Debug::LogError(here + ": an override of template '" + templateName + "' has a path that is not a string");
            return;
        }
        rel = it->get<std::string>();
    }
    GameObject* target = instance;
    if (!rel.empty()) {
        Transform* t = instance->GetTransform()->Find(rel);
        if (!t) {
            Debug::LogError(here + ": override: template '" + templateName + "' has no object '" + rel + "'");
            return;
        }
        target = t->GetGameObject();
    }
    const std::string path = rel.empty() ? instancePath : instancePath + "/" + rel;
    auto typeIt = entry.find("type");
    if (typeIt == entry.end()) {
        for (const auto& [key, value] : entry.items()) {
            static const char* const kKnown[] = {"path",  "layer",  "tag",        "position", "rotation",
                                                 "scale", "active", "components", "children"};
            if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown))
                Debug::LogError(source + ": object '" + path + "': override: unknown key '" + key +
                                "' (a component's fields need its \"type\")");
        }
        Ref<GameObject> keep(target);
        ApplyObjectValues(target, entry, source, path);
        if (auto it = entry.find("components"); it != entry.end() && keep.Get())
            AddComponents(target, *it, ctx, scope, path);
        if (auto it = entry.find("children"); it != entry.end() && keep.Get())
            AddChildren(target, *it, ctx, scope, path, depth);
        return;
    }
    if (!typeIt->is_string()) {
        Debug::LogError(source + ": object '" + path + "': override: the component type must be a string");
        return;
    }
    const std::string typeName = typeIt->get<std::string>();
    Component* c = target->GetComponentByTypeName(typeName);
    if (!c) {
        Debug::LogError(source + ": object '" + path + "': override: template '" + templateName +
                        "' has no component " + typeName + " there");
        return;
    }
    const TypeInfo& type = c->GetTypeInfo();
    const ComponentPlace where{path, typeName};
    for (const auto& [key, value] : entry.items()) {
        if (key == "path" || key == "type" || key == "enabled") continue;
        const FieldEntry* field = type.FindField(key);
        if (!field) {
            Debug::LogError(source + ": " + where.Text() + ": override: no field '" + key + "'");
            continue;
        }
        QueueOrSet(c, *field, key, value, ctx, scope, path, where, true);
    }
    SetEnabledFromEntry(c, entry, source, where);
}

// An object entry with "template": builds the template as a scope of its own,
// then applies the entry's name, values, overrides and additions.
GameObject* PlaceTemplate(const json& obj, Transform* parent, BuildContext& ctx, size_t scope,
                          const std::string& parentPath, int depth) {
    const std::string& source = ctx.Source(scope);
    const json& tpl = *obj.find("template");
    const std::string shownPath = parentPath.empty() ? std::string("(root)") : parentPath;
    if (!tpl.is_string()) {
        Debug::LogError(source + ": an object under '" + shownPath + "' names a template that is not a string");
        return nullptr;
    }
    const std::string& name = tpl.get_ref<const std::string&>();
    if (static_cast<int>(ctx.chain.size()) > kMaxInstanceDepth) {
        Debug::LogError(source + ": templates placed deeper than " + std::to_string(kMaxInstanceDepth) +
                        " levels under '" + shownPath + "'; '" + name + "' is skipped");
        return nullptr;
    }
    std::shared_ptr<const Resources::TemplateFile> file = Resources::FindTemplate(name);
    if (!file) {
        Debug::LogError(source + ": the object under '" + shownPath + "' places template '" + name +
                        "', which cannot be loaded");
        return nullptr;
    }
    const std::string& fileName = file->fileName;
    const json* doc = &file->doc;
    const SceneLoader::Prepared* prepared = file->prepared.get();
    ctx.held.push_back(std::move(file));
    for (size_t i = 0; i < ctx.chain.size(); ++i) {
        if (ctx.chain[i].first != fileName) continue;
        std::string chain;
        for (size_t j = i; j < ctx.chain.size(); ++j) chain.append(ctx.chain[j].second).append(" -> ");
        Debug::LogError(source + ": template '" + name + "' places itself: " + chain + name +
                        "; the inner placement is skipped");
        return nullptr;
    }
    const json* root = TemplateRoot(*doc, fileName);
    if (!root) return nullptr;

    const size_t inner = ctx.AddScope(fileName);
    ctx.chain.emplace_back(fileName, name);
    GameObject* go = prepared && prepared->rootEntry == root
                         ? BuildPrepared(prepared->root, parent, ctx, inner, "", depth)
                         : BuildObject(*root, parent, ctx, inner, "", depth);
    ctx.chain.pop_back();
    if (!go) return nullptr;
    Ref<GameObject> self(go);

    std::string instanceName = go->GetName();
    if (auto it = obj.find("name"); it != obj.end()) {
        if (it->is_string()) instanceName = it->get<std::string>();
        else Debug::LogWarning(source + ": an object under '" + shownPath + "' has a name that is not a string");
    }
    go->SetName(instanceName);
    const std::string path = parentPath.empty() ? instanceName : parentPath + "/" + instanceName;
    if (parentPath.empty()) ctx.scopes[scope].roots.emplace_back(instanceName, self);

    for (const auto& [key, value] : obj.items()) {
        static const char* const kKnown[] = {"template", "name",   "layer",     "tag",        "position", "rotation",
                                             "scale",    "active", "overrides", "components", "children"};
        if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown))
            Debug::LogWarning(source + ": object '" + path + "': unknown key '" + key + "' on a template placement");
    }
    if (auto it = obj.find("overrides"); it != obj.end()) {
        if (!it->is_array()) {
            Debug::LogError(source + ": object '" + path + "': 'overrides' must be an array");
        } else {
            for (const json& entry : *it) {
                if (!(go = self.Get())) return nullptr;
                ApplyOverride(go, entry, ctx, scope, path, name, depth);
            }
        }
    }
    if (!(go = self.Get())) return nullptr;
    ApplyObjectValues(go, obj, source, path);
    if (auto it = obj.find("components"); it != obj.end() && self.Get()) AddComponents(go, *it, ctx, scope, path);
    if (auto it = obj.find("children"); it != obj.end() && self.Get()) AddChildren(go, *it, ctx, scope, path, depth);
    return self.Get();
}

GameObject* BuildObject(const json& obj, Transform* parent, BuildContext& ctx, size_t scope,
                        const std::string& parentPath, int depth) {
    const std::string& source = ctx.Source(scope);
    if (!obj.is_object()) {
        Debug::LogWarning(source + ": an object entry under '" + parentPath + "' is not a JSON object");
        return nullptr;
    }
    if (depth > kMaxDepth) {
        Debug::LogError(source + ": objects nested deeper than " + std::to_string(kMaxDepth) + " levels under '" +
                        parentPath + "'; the rest is skipped");
        return nullptr;
    }
    if (obj.contains("template")) return PlaceTemplate(obj, parent, ctx, scope, parentPath, depth);
    const std::string* namePtr = &kDefaultName;
    if (auto it = obj.find("name"); it != obj.end()) {
        if (it->is_string()) namePtr = &it->get_ref<const std::string&>();
        else Debug::LogWarning(source + ": an object under '" + parentPath + "' has a name that is not a string");
    }
    const std::string& name = *namePtr;
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    GameObject* go = GameObject::Create(name, parent);
    Ref<GameObject> self(go);
    if (parentPath.empty()) ctx.scopes[scope].roots.emplace_back(name, self);

    ApplyObjectValues(go, obj, source, path);
    if (auto it = obj.find("components"); it != obj.end()) AddComponents(go, *it, ctx, scope, path);
    if (auto it = obj.find("children"); it != obj.end() && self.Get())
        AddChildren(go, *it, ctx, scope, path, depth, scope == 0 && ctx.filter);
    return self.Get();
}

using PreparedObject = SceneLoader::Prepared::Object;

// Builds a prepared entry as BuildObject builds its JSON.
GameObject* BuildPrepared(const PreparedObject& p, Transform* parent, BuildContext& ctx, size_t scope,
                          const std::string& parentPath, int depth) {
    if (!p.ready) return BuildObject(*p.entry, parent, ctx, scope, parentPath, depth);
    const std::string& source = ctx.Source(scope);
    if (depth > kMaxDepth) {
        Debug::LogError(source + ": objects nested deeper than " + std::to_string(kMaxDepth) + " levels under '" +
                        parentPath + "'; the rest is skipped");
        return nullptr;
    }
    GameObject* go = GameObject::Create(*p.name, parent);
    Ref<GameObject> self(go);
    if (parentPath.empty()) ctx.scopes[scope].roots.emplace_back(*p.name, self);

    if (p.layer) go->SetLayer(LayerOf(*p.layer, source, p.path));
    if (p.tag) go->SetTag(*p.tag);
    Transform* t = go->GetTransform();
    if (p.position) t->SetLocalPosition(*p.position);
    if (p.rotation) t->SetLocalRotation(*p.rotation);
    if (p.scale) t->SetLocalScale(*p.scale);
    if (p.active) go->SetActive(*p.active);

    for (const SceneLoader::Prepared::Component& pc : p.components) {
        Component* c = go->AddComponent(*pc.type);
        if (!c) continue;
        Ref<Component> rc(c);
        const ComponentPlace where{p.path, *pc.typeName};
        for (const SceneLoader::Prepared::Field& f : pc.fields) {
            if (!(c = rc.Get())) break;
            SetOrDefer(c, *f.field, *f.key, *f.value, f.hasRef, ctx, scope, p.path, where, false);
        }
        SetEnabledFromEntry(rc.Get(), *pc.entry, source, where);
    }
    if (p.hasChildren && self.Get())
        BuildChildren(go, p.children, ctx, scope == 0 && ctx.filter,
                      [&](const PreparedObject& child, Transform* under) {
                          BuildPrepared(child, under, ctx, scope, p.path, depth + 1);
                      });
    return self.Get();
}

// Reads a pose value as ReadValue does; false where it would warn.
template <typename T>
bool PrepareValue(const json& obj, const char* key, std::optional<T>& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array() && !it->is_object()) return false;
    try {
        out = it->template get<T>();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The component entries of an object entry; false where AddComponents would warn.
bool PrepareComponents(const json& list, std::vector<SceneLoader::Prepared::Component>& out) {
    if (!list.is_array()) return false;
    for (const json& entry : list) {
        auto typeIt = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeIt == entry.end() || !typeIt->is_string()) return false;
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        if (typeName == "Transform") continue;
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->create) return false;
        SceneLoader::Prepared::Component& pc = out.emplace_back();
        pc.type = type;
        pc.typeName = &typeName;
        pc.entry = &entry;
        for (const auto& [key, value] : entry.items()) {
            if (key == "type" || key == "enabled") continue;
            const FieldEntry* field = type->FindField(key);
            if (!field || DeeperThan(value, kMaxDepth)) return false;
            pc.fields.push_back({field, &key, &value, HasRef(value)});
        }
    }
    return true;
}

// Reads an object entry and those below it; an entry BuildObject would place
// a template for, or say something about, stays not ready.
void PrepareObject(const json& obj, const std::string& parentPath, int depth, PreparedObject& p) {
    p.entry = &obj;
    if (!obj.is_object() || depth > kMaxDepth || obj.contains("template")) return;
    p.name = &kDefaultName;
    if (auto it = obj.find("name"); it != obj.end()) {
        if (!it->is_string()) return;
        p.name = &it->get_ref<const std::string&>();
    }
    p.path = parentPath.empty() ? *p.name : parentPath + "/" + *p.name;
    if (auto it = obj.find("layer"); it != obj.end()) {
        // A layer name is looked up at each build, as the names may be loaded again.
        if (it->is_number_integer()) {
            const long long layer = it->get<long long>();
            if (layer < 0 || layer >= Layers::kCount) return;
        } else if (!it->is_string()) {
            return;
        }
        p.layer = &*it;
    }
    if (auto it = obj.find("tag"); it != obj.end()) {
        if (!it->is_string()) return;
        p.tag = &it->get_ref<const std::string&>();
    }
    if (!PrepareValue(obj, "position", p.position) || !PrepareValue(obj, "rotation", p.rotation) ||
        !PrepareValue(obj, "scale", p.scale))
        return;
    if (auto it = obj.find("active"); it != obj.end()) {
        if (!it->is_boolean()) return;
        p.active = it->get<bool>();
    }
    if (auto it = obj.find("components"); it != obj.end() && !PrepareComponents(*it, p.components)) return;
    if (auto it = obj.find("children"); it != obj.end()) {
        if (!it->is_array()) return;
        p.hasChildren = true;
        p.children.resize(it->size());
        for (size_t i = 0; i < it->size(); ++i) PrepareObject((*it)[i], p.path, depth + 1, p.children[i]);
    }
    p.ready = true;
}

void ApplyDeferred(BuildContext& ctx) {
    for (auto& d : ctx.deferred) {
        Component* c = d.component.Get();
        if (!c) continue;
        const ComponentPlace where{d.objectPath, c->GetTypeInfo().name};
        bool failed = false;
        json resolved =
            ResolveRefs(d.value, ctx, d.scope, where.Text() + " field '" + d.fieldName + "'", d.isOverride, failed);
        if (failed) continue;  // an override that names nothing leaves the template's value
        if ((c = d.component.Get())) SetField(*d.field, c, resolved, ctx.Source(d.scope), where, d.fieldName);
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

std::vector<GameObject*> SceneLoader::Build(const nlohmann::json& doc, const std::string& source, Transform* parent) {
    std::vector<GameObject*> out;
    const json* list = nullptr;
    const json* single = nullptr;
    if (doc.is_object()) {
        if (auto it = doc.find("objects"); it != doc.end() && it->is_array()) list = &*it;
        if (auto it = doc.find("object"); !list && it != doc.end() && it->is_object()) single = &*it;
    }
    if (!list && !single) {
        Debug::LogError(source + ": expected an \"objects\" array or an \"object\"");
        return out;
    }
    PooledContext pooled;
    BuildContext& ctx = *pooled;
    ctx.AddScope(source);
    Ref<Transform> parentRef(parent);
    {
        BatchScope batch;
        if (single) {
            BuildObject(*single, parent, ctx, 0, "", 0);
        } else {
            for (const json& obj : *list) {
                if (parent && !parentRef.Get()) break;
                BuildObject(obj, parent, ctx, 0, "", 0);
            }
        }
        ApplyDeferred(ctx);
    }
    for (auto& [name, r] : ctx.scopes[0].roots)
        if (GameObject* go = r.Get()) out.push_back(go);
    return out;
}

std::shared_ptr<const SceneLoader::Prepared> SceneLoader::Prepare(const nlohmann::json& doc) {
    auto prepared = std::make_shared<Prepared>();
    prepared->rootEntry = FindTemplateRoot(doc);
    if (prepared->rootEntry) PrepareObject(*prepared->rootEntry, "", 0, prepared->root);
    return prepared;
}

GameObject* SceneLoader::BuildTemplate(const nlohmann::json& doc, const std::string& source, Transform* parent,
                                       const std::string& rootNameSuffix, const EntryFilter* filter,
                                       const Prepared* prepared) {
    const json* rootEntry = TemplateRoot(doc, source);
    if (!rootEntry) return nullptr;
    PooledContext pooled;
    BuildContext& ctx = *pooled;
    ctx.AddScope(source);
    ctx.filter = filter && *filter ? filter : nullptr;
    // A template that places itself is caught at its first placement; the chain
    // shows it by its resource path when it lives under the resources folder.
    std::string_view shown = source;
    const std::string& folder = Resources::RootString();
    if (shown.size() > folder.size() + 6 && shown.compare(0, folder.size(), folder) == 0 &&
        shown[folder.size()] == '/' && shown.compare(shown.size() - 5, 5, ".json") == 0)
        shown = shown.substr(folder.size() + 1, shown.size() - folder.size() - 6);
    ctx.chain.emplace_back(source, shown);
    Ref<GameObject> root;
    {
        BatchScope batch;
        root = prepared && prepared->rootEntry == rootEntry ? BuildPrepared(prepared->root, parent, ctx, 0, "", 0)
                                                            : BuildObject(*rootEntry, parent, ctx, 0, "", 0);
        ApplyDeferred(ctx);
        // References use the name in the file, which the scope keeps; the suffix is only shown.
        if (GameObject* go = root.Get(); go && !rootNameSuffix.empty())
            go->SetName(ctx.name.assign(go->GetName()).append(rootNameSuffix));
    }
    return root.Get();
}

}  // namespace engine
