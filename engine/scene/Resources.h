#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneLoader.h"
#include "engine/scene/TextAsset.h"

namespace engine {

class GameObject;
class Transform;

// Game data under <data folder>/resources, addressed by a relative path
// without extension ("UI/Base/Prefabs/MiniGameGoback" is
// resources/UI/Base/Prefabs/MiniGameGoback.json). Paths stay inside that
// folder: absolute paths, "..", backslashes and NUL are refused with an error
// and give null. A path that names nothing gives a warning naming it, and null.
class Resources {
public:
    // Builds a template into a new object of the current creation scene
    // (the active one unless a loader overrides it), under `parent`, named
    // "<root>(Clone)"; its components wake at once (after the whole template is
    // built). The template file is parsed once and cached.
    // With a filter, only the entries of the template's tree that it keeps are built.
    static GameObject* InstantiateTemplate(const std::string& path, Transform* parent = nullptr,
                                           const SceneLoader::EntryFilter* filter = nullptr);

    // The template as a hidden asset object, built once and cached: it never
    // wakes, never updates and is never found by Find. Pass it to Instantiate.
    static GameObject* Load(const std::string& path);
    // As Load, for a template that may be absent: a missing file is no warning.
    static GameObject* LoadIfPresent(const std::string& path);
    // A copy of `original` under `parent`. For an asset returned by Load, the
    // copy is built from the template file, exactly as InstantiateTemplate
    // does; for any other object it is GameObject::Instantiate.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    // The resource path of an asset returned by Load, or empty.
    static std::string PathOfAsset(const GameObject* asset);

    // The parsed document of a template (parsed once and cached) and, when
    // asked, its file; null with a log line when it is missing or unreadable.
    static std::shared_ptr<const nlohmann::json> TemplateDocument(const std::string& path,
                                                                  std::filesystem::path* file = nullptr);

    // A template file: where it lies and its parsed document.
    struct TemplateFile {
        std::filesystem::path file;
        std::string fileName;  // file.string()
        nlohmann::json doc;
        std::shared_ptr<const SceneLoader::Prepared> prepared;  // of `doc`
    };
    // The template at a resource path (parsed once and cached; the handle keeps
    // it while held), or null with a log line when it is missing or unreadable.
    static std::shared_ptr<const TemplateFile> FindTemplate(const std::string& path);

    // A text or binary file: .txt, .json, .bytes, .csv, .xml (cached).
    static std::shared_ptr<const TextAsset> LoadText(const std::string& path);

    // Whether a template or text resource exists at the path (an unsafe path is refused with an error).
    static bool Exists(const std::string& path);

    // For loaders of other kinds of data: the file of a resource path with
    // the first of `extensions` (".png", ...) that exists, or empty. Refuses
    // unsafe paths with an error; says nothing about a missing file. A path
    // that already ends in one of the extensions is tried as it is too.
    static std::filesystem::path ResolvePath(const std::string& relativePath,
                                             const std::vector<std::string>& extensions);
    // <data folder>/resources (kept until the data folder changes), and as a string.
    static const std::filesystem::path& Root();
    static const std::string& RootString();
    // A folder laid out as resources/ that paths resolve in before the data
    // folder, the latest added first (a loaded asset bundle); and its removal.
    static void AddSearchRoot(const std::filesystem::path& folder);
    static void RemoveSearchRoot(const std::filesystem::path& folder);

    // Drops the caches (tests; a reset does it too).
    static void ClearCache();

    static const std::vector<std::string>& TextExtensions();
};

}  // namespace engine
