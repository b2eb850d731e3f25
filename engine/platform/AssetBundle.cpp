/*
 * Packs a folder into one JSON file and, for loading, unpacks such a file into a temporary folder
 * that Resources then searches. LoadFromFile checks and decodes the entries first, then writes the
 * files, registers the scenes and adds the search root; Unload takes these steps back and deletes
 * the folder. A list shared by the bundles records those loaded, so that a player reset can unload
 * them. The destructor unloads too, so the caller must hold the shared pointer for as long as the
 * contents are needed.
 */
#include "engine/platform/AssetBundle.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Base64.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ResourcePath.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
const std::string kScenes = "scenes/";
const std::string kJson = ".json";

// These pointers own nothing: a bundle takes itself off the list in Unload, before it is
// destroyed.
std::vector<AssetBundle*>& Loaded() {
    static std::vector<AssetBundle*> loaded;
    return loaded;
}

// Logs the reason and gives a null that converts to the loader's return type, so a refusal is a
// single return statement.
std::nullptr_t Refuse(const fs::path& file, const std::string& why) {
    Debug::LogError("AssetBundle: cannot load " + file.string() + ": " + why);
    return nullptr;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A folder of its own for the files of one loaded bundle.
fs::path NewFolder() {
    static std::atomic<int> counter{0};
    // The process id separates running programs and the counter separates bundles within one.
    return fs::temp_directory_path() / ("asset-bundle-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}
}  // namespace

ENGINE_ON_LINK(AssetBundleReset) {
    Player::AddResetHandler([] {
        // Works on a copy, because Unload erases from the list and would break a loop over it.
        std::vector<AssetBundle*> loaded = Loaded();
        for (AssetBundle* b : loaded) b->Unload(false);
    });
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Refuse(file, "the file cannot be read");
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    // The object test must come before value(), which throws on other JSON types.
    if (doc.is_discarded() || !doc.is_object() || doc.value("bundle", 0) != 1 || !doc.contains("files") ||
        !doc["files"].is_object())
        return Refuse(file, "it is not an asset bundle");
    // Nothing touches the disk until each entry has passed, so a refused bundle leaves no folder
    // behind.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& [path, content] : doc["files"].items()) {
        // Tested before the path is joined to the bundle's folder, since joining an absolute path
        // would replace the folder.
        if (const char* reason = UnsafeDataPathReason(path))
            return Refuse(file, "entry '" + ShownPath(path) + "': " + reason);
        if (path.back() == '/') return Refuse(file, "entry '" + path + "' names a folder");
        if (!content.is_string()) return Refuse(file, "entry '" + path + "' is not Base64 text");
        auto bytes = Base64Decode(content.get_ref<const std::string&>());
        if (!bytes) return Refuse(file, "entry '" + path + "' is not Base64 text");
        files.emplace_back(path, std::move(*bytes));
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->mFolder = NewFolder();
    std::error_code ec;
    for (const auto& [path, bytes] : files) {
        const fs::path target = bundle->mFolder / path;
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // This also catches a folder that could not be created, as the file then fails to open.
        // The folder is removed here because Unload does nothing until mLoaded is set.
        if (!out) {
            fs::remove_all(bundle->mFolder, ec);
            return Refuse(file, "its files cannot be laid out in " + bundle->mFolder.string());
        }
        bundle->mFiles.push_back(path);
    }
    for (const auto& [path, bytes] : files) {
        if (path.rfind(kScenes, 0) != 0 || !EndsWith(path, kJson)) continue;
        nlohmann::json scene = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        // A broken scene is logged and left out; the rest of the bundle still loads.
        if (scene.is_discarded()) {
            Debug::LogError("AssetBundle: the scene '" + path + "' in " + file.string() + " is not JSON");
            continue;
        }
        // For "scenes/Forest.json", 18 characters less 7 and 5 leaves the 6 of "Forest". Folders
        // below "scenes/" stay part of the name.
        const std::string name = path.substr(kScenes.size(), path.size() - kScenes.size() - kJson.size());
        SceneManager::RegisterSceneJson(name, std::move(scene));
        bundle->mScenes.push_back(name);
    }
    Resources::AddSearchRoot(bundle->mFolder);
    bundle->mLoaded = true;
    Loaded().push_back(bundle.get());
    return bundle;
}

AssetBundle::~AssetBundle() { Unload(false); }

bool AssetBundle::Contains(const std::string& name) const {
    // The file list survives Unload, so mLoaded has to be tested as well.
    return mLoaded && std::find(mFiles.begin(), mFiles.end(), name + kJson) != mFiles.end();
}

GameObject* AssetBundle::LoadAsset(const std::string& name) {
    // Without this test Resources could answer from another search root with an asset that is not
    // the bundle's.
    if (!Contains(name)) return nullptr;
    GameObject* asset = Resources::Load(name);
    if (asset) mAssets.emplace_back(asset);
    return asset;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!mLoaded) return;
    // Cleared first, so a second call, such as the destructor's after an explicit Unload, does
    // nothing.
    mLoaded = false;
    auto& loaded = Loaded();
    loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
    for (const auto& name : mScenes) SceneManager::UnregisterScene(name);
    Resources::RemoveSearchRoot(mFolder);
    if (unloadAllLoadedObjects)
        for (auto& ref : mAssets)
            if (GameObject* go = ref.Get()) Object::DestroyImmediate(go);
    mAssets.clear();
    std::error_code ec;
    // The error_code form does not throw on a failed removal, which matters because the destructor
    // runs this.
    fs::remove_all(mFolder, ec);
}

size_t AssetBundle::LoadedCount() { return Loaded().size(); }

bool AssetBundle::WriteFolder(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Debug::LogError("AssetBundle: " + folder.string() + " is not a folder");
        return false;
    }
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    std::vector<fs::path> entries;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) entries.push_back(it->path());
    // Directory order is unspecified; sorting, with an object that keeps insertion order, gives
    // the same folder the same text each time.
    std::sort(entries.begin(), entries.end());
    for (const auto& path : entries) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Keys are relative to the folder and use forward slashes on any platform, as the
        // "scenes/" test in LoadFromFile expects.
        files[fs::relative(path, folder).generic_string()] =
            Base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::ofstream out(file, std::ios::binary);
    out << nlohmann::ordered_json{{"bundle", 1}, {"files", std::move(files)}}.dump();
    if (!out) {
        Debug::LogError("AssetBundle: cannot write " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine
