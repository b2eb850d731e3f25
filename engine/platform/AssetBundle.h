#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// A packed set of data files in one JSON file:
//   {"bundle": 1, "files": {"<path>": "<Base64 of the file>", ...}}
// with paths laid out as data/resources (templates, atlases, pictures) and
// scenes under "scenes/". While a bundle is loaded, resource paths resolve in
// it before the data folder and its scenes load by name ("scenes/Forest.json"
// is the scene "Forest"). Entry paths are confined as resource paths are.
class AssetBundle {
public:
    // The bundle of a file, or null with an error when the file cannot be
    // read, is not a bundle, or holds an entry whose path is unsafe or whose
    // content is not Base64.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file);
    // Packs every file below `folder` into the bundle file `file`.
    static bool WriteFolder(const std::filesystem::path& folder, const std::filesystem::path& file);

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // Whether the bundle holds the template "<name>.json".
    bool Contains(const std::string& name) const;
    // The template "<name>.json" of this bundle as a hidden asset object (see
    // Resources::Load), or null when the bundle has no such template.
    GameObject* LoadAsset(const std::string& name);
    // The names of its scenes.
    const std::vector<std::string>& GetAllScenePaths() const { return mScenes; }
    // Frees the bundle: its paths and scenes are gone; with true, the assets
    // loaded from it are destroyed too (copies made from them stay).
    void Unload(bool unloadAllLoadedObjects);
    bool IsLoaded() const { return mLoaded; }
    // Every bundle still loaded (a reset unloads them).
    static size_t LoadedCount();

private:
    AssetBundle() = default;

    std::filesystem::path mFolder;  // where the files are laid out while loaded
    std::vector<std::string> mFiles;
    std::vector<std::string> mScenes;
    std::vector<Ref<GameObject>> mAssets;
    bool mLoaded = false;
};

using AssetBundlePtr = std::shared_ptr<AssetBundle>;

}  // namespace engine
