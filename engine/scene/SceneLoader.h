#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Transform;

// Builds game objects from scene and template documents:
//   {"objects": [ {"name": "UI Root", "active": true, "layer": 5 or "UI", "tag": "Untagged",
//                  "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
//                  "components": [ {"type": "TypeName", "field": value, ..., "enabled": true} ],
//                  "children": [ ... ]} ]}
// or, for a template, {"object": {...}}. An object entry may place a template instead:
//   {"template": "UI/ItemList/ScrollItem", "name": ..., "active", "layer", "tag", "position", ...,
//    "overrides": [ {"path": "Below/Root", "type": "TypeName", "field": value, "enabled": false},
//                   {"path": "Below/Root", "active": false, "position": [..], "components": [..], "children": [..]} ],
//    "components": [ ... added to the instance's root ], "children": [ ... added below it ]}
// The template's own references resolve within its instance; those written in
// the placing file (overrides and additions) resolve among that file's roots.
// Overrides naming an object, component or field the template lacks are errors,
// and so is a template placed inside itself (the chain is named). Components are created through the
// type registry and their fields set by name; "enabled" is applied after the
// fields. Field values {"ref": "Root/Child"} are resolved once the whole
// document exists (see JsonRef.h). Unknown types and fields are warned about
// (naming the source, object and type or field) and skipped. The whole
// document is built inside one awake batch, so components wake only after
// every object exists and every field is set.
class SceneLoader {
public:
    // Which entries of a template's own object tree a build makes: asked for
    // each entry below the root with its child indices from the root (the
    // root's first child is {0}); an entry left out goes with all below it.
    using EntryFilter = std::function<bool(std::span<const int> childIndices)>;

    // Reads and parses a JSON file. On failure returns false and says why.
    static bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);

    // Builds every object of the document under `parent` (roots of the current
    // creation scene when null) and returns the roots built. `source` names the
    // document in warnings.
    static std::vector<GameObject*> Build(const nlohmann::json& doc, const std::string& source,
                                          Transform* parent = nullptr);

    // A template's object tree read once (types, fields, values and paths
    // looked up), so that each build of it walks no JSON. Entries whose values
    // the loader would have to say something about are kept as JSON and built
    // from it, with the same messages.
    struct Prepared;
    // The prepared form of a template document; it points into `doc`, which
    // must outlive it.
    static std::shared_ptr<const Prepared> Prepare(const nlohmann::json& doc);

    // Builds the single root of a template document; null (with an error) when
    // the document has none. Extra roots are warned about and skipped.
    // `prepared`, when given, is Prepare(doc).
    static GameObject* BuildTemplate(const nlohmann::json& doc, const std::string& source, Transform* parent = nullptr,
                                     const std::string& rootNameSuffix = "", const EntryFilter* filter = nullptr,
                                     const Prepared* prepared = nullptr);
};

// Sets the scene new objects are created in for its lifetime, then restores
// the previous choice.
class CreationSceneScope {
public:
    explicit CreationSceneScope(int handle);
    ~CreationSceneScope();
    CreationSceneScope(const CreationSceneScope&) = delete;
    CreationSceneScope& operator=(const CreationSceneScope&) = delete;

private:
    int mPrevious;
};

}  // namespace engine
