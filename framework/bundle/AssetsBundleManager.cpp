/*
 * Loads bundle files by type and name and builds models and atlases from them. The static
 * functions go through Instance() to the underscore methods, and these rely on LoadBundle, which
 * checks the name, then the cache, then the file in the store. Opened bundles stay in one map per
 * type, atlas instances in a map of their own. Both are emptied before the store is updated or
 * deleted, so later loads read the new files.
 */
#include "framework/bundle/AssetsBundleManager.h"

#include <filesystem>

#include "engine/runtime/Debug.h"
#include "engine/scene/ResourcePath.h"
#include "engine/scene/Resources.h"
#include "framework/bundle/AssetsBundlePathSetting.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(AssetsBundleManager)

AssetsBundleManager* AssetsBundleManager::Instance() {
    if (AssetsBundleManager* m = sInstance.Get()) return m;
    engine::GameObject* go = engine::GameObject::Create("_Assets_Bundle_Manager");
    // Awake also fills sInstance when it finds it empty, so the same component ends up registered
    // whichever assignment runs first.
    sInstance = go->AddComponent<AssetsBundleManager>();
    return sInstance.Get();
}

void AssetsBundleManager::Awake() {
    GetGameObject()->SetName("_Assets_Bundle_Manager");
    // The updater sits on the same object and so shares the manager's lifetime and its survival
    // across scene loads.
    mAssetsBundleUpdater = GetGameObject()->AddComponent<AssetsBundleUpdater>();
    engine::Object::DontDestroyOnLoad(GetGameObject());
    // A manager that was placed in a scene registers itself here; when another is already
    // registered, that one keeps its place.
    if (!sInstance.Get()) sInstance = this;
}

void AssetsBundleManager::OnDestroy() {
    // The objects go with the world (or their own scene): only the bundles are freed here.
    for (auto& cache : mAssetBundles) {
        for (auto& [name, bundle] : cache) bundle->Unload(false);
        cache.clear();
    }
    mAtlasDic.clear();
    // Only the registered manager clears the reference, so the end of an additional one leaves
    // Instance() unchanged.
    if (sInstance.Get() == this) sInstance = nullptr;
}

engine::AssetBundlePtr AssetsBundleManager::LoadBundle(AssetBundleType type, const std::string& bundleName) {
    // Quantity has the value 3 while mAssetBundles has slots 0 to 2, so using it as an index would
    // read past the end.
    if (type == AssetBundleType::Quantity) return nullptr;
    // The name must stay a single file name inside the type's folder: "../x" would lead out of it,
    // and an empty name would ask for a file called ".assetbundle".
    if (bundleName.empty() || bundleName.find_first_of("/\\") != std::string::npos ||
        bundleName.find("..") != std::string::npos) {
        engine::Debug::LogError("AssetsBundleManager: refusing the bundle name '" + engine::ShownPath(bundleName) +
                                "'");
        return nullptr;
    }
    auto& cache = mAssetBundles[static_cast<size_t>(type)];
    // Only successful loads reach the cache. A file that was missing is looked for again at the
    // next call and is found once an update has stored it.
    if (auto it = cache.find(bundleName); it != cache.end()) return it->second;
    std::string folder;
    switch (type) {
        case AssetBundleType::Model: folder = AssetsBundlePathSetting::ModelPath(); break;
        case AssetBundleType::UI: folder = AssetsBundlePathSetting::UIPath(); break;
        case AssetBundleType::Scene: folder = AssetsBundlePathSetting::ScenePath(); break;
        case AssetBundleType::Quantity: break;
    }
    // The folder is empty while the persistent data folder is unset; going on would look for
    // "/name.assetbundle" at the root of the file system.
    if (folder.empty()) return nullptr;
    const std::string path = folder + "/" + bundleName + ".assetbundle";
    std::error_code ec;
    // With an error code the check answers false for an unreadable path instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    engine::AssetBundlePtr bundle = engine::AssetBundle::LoadFromFile(path);
    if (!bundle) return nullptr;
    cache[bundleName] = bundle;
    return bundle;
}

size_t AssetsBundleManager::CachedBundleCount() const {
    size_t n = 0;
    for (const auto& c : mAssetBundles) n += c.size();
    return n;
}

bool AssetsBundleManager::_LoadScene(const std::string& name) {
    // The returned pointer is dropped here, but the cache keeps its own, so the bundle stays
    // loaded for its scenes.
    return LoadBundle(AssetBundleType::Scene, name) != nullptr;
}

engine::GameObject* AssetsBundleManager::_LoadModel(const std::string& bundleName, const std::string& objectName) {
    engine::AssetBundlePtr bundle = LoadBundle(AssetBundleType::Model, bundleName);
    if (!bundle) return nullptr;
    engine::GameObject* asset = bundle->LoadAsset(objectName);
    // Nothing remembers the instance: two calls give two objects, and UnloadBundles does not
    // destroy them itself.
    return asset ? engine::Resources::Instantiate(asset) : nullptr;
}

engine::UIAtlasHolder* AssetsBundleManager::_LoadUIAtlas(const std::string& atlasName) {
    // An entry is final until mAtlasDic is cleared: a null holder, or one whose object has since
    // been destroyed, is answered as null without another load.
    if (auto it = mAtlasDic.find(atlasName); it != mAtlasDic.end()) return it->second.holder.Get();
    engine::AssetBundlePtr bundle = LoadBundle(AssetBundleType::UI, atlasName);
    if (!bundle) return nullptr;
    engine::GameObject* asset = bundle->LoadAsset(atlasName);
    if (!asset) return nullptr;
    engine::GameObject* instance = engine::Resources::Instantiate(asset);
    if (!instance) return nullptr;
    engine::Object::DontDestroyOnLoad(instance);
    engine::UIAtlasHolder* holder = instance->GetComponent<engine::UIAtlasHolder>();
    // The object is kept beside the holder because UnloadBundles has to destroy the instance even
    // when it has no atlas component.
    mAtlasDic[atlasName] = {engine::Ref<engine::GameObject>(instance), engine::Ref<engine::UIAtlasHolder>(holder)};
    return holder;
}

void AssetsBundleManager::UnloadBundles() {
    for (auto& cache : mAssetBundles) {
        for (auto& [name, bundle] : cache) bundle->Unload(true);
        cache.clear();
    }
    // Atlas instances survive scene loads, so no scene change would remove them; they have to be
    // destroyed here before their entries are dropped.
    for (auto& [name, atlas] : mAtlasDic)
        if (engine::GameObject* go = atlas.object.Get()) engine::Object::Destroy(go);
    mAtlasDic.clear();
}

void AssetsBundleManager::_ClearCache() {
    // Bundles are closed before their files are deleted. The root path is empty while the
    // persistent folder is unset, and then nothing is removed. The next request for a store folder
    // creates it again.
    UnloadBundles();
    const std::string root = AssetsBundlePathSetting::AssetsBundleRootPath();
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
}

void AssetsBundleManager::_UpdateBundleFromStreamingAssets(
    AssetsBundleUpdater::EventAssetsBundleDownload processCallback,
    AssetsBundleUpdater::EventAssetsBundlePredownload predownloadCallback,
    AssetsBundleUpdater::EventAssetsBundleUpdateFinish onFinishCallback) {
    // This runs before the updater decides whether to accept the request, so a call made during a
    // running update still drops the loaded bundles.
    UnloadBundles();
    if (AssetsBundleUpdater* u = mAssetsBundleUpdater.Get())
        u->UpdateBundleFromStreamingAssets(std::move(processCallback), std::move(predownloadCallback),
                                           std::move(onFinishCallback));
}

void AssetsBundleManager::_UpdateBundleFromWebService(
    AssetsBundleUpdater::EventAssetsBundleDownload processCallback,
    AssetsBundleUpdater::EventAssetsBundlePredownload predownloadCallback,
    AssetsBundleUpdater::EventAssetsBundleUpdateFinish onFinishCallback,
    AssetsBundleUpdater::EventAssetsBundleDownloadProgress onDownloadProgressCallback, const std::string& ipAddress) {
    UnloadBundles();
    // The updater takes the address as its first argument, whereas this method receives it last.
    if (AssetsBundleUpdater* u = mAssetsBundleUpdater.Get())
        u->UpdateBundleFromWebService(ipAddress, std::move(processCallback), std::move(predownloadCallback),
                                      std::move(onFinishCallback), std::move(onDownloadProgressCallback));
}

void AssetsBundleManager::_ForceReplaceBundleFromStreamingAssets() {
    UnloadBundles();
    if (AssetsBundleUpdater* u = mAssetsBundleUpdater.Get()) u->ForceReplaceBundleFromStreamingAssets();
}

// Each static call creates the manager when there is none, even a call that only unloads.
bool AssetsBundleManager::LoadScene(const std::string& n) { return Instance()->_LoadScene(n); }
engine::GameObject* AssetsBundleManager::LoadModel(const std::string& b, const std::string& o) {
    return Instance()->_LoadModel(b, o);
}
engine::UIAtlasHolder* AssetsBundleManager::LoadUIAtlas(const std::string& n) { return Instance()->_LoadUIAtlas(n); }
void AssetsBundleManager::UnloadAllBundles() { Instance()->UnloadBundles(); }
void AssetsBundleManager::ClearCache() { Instance()->_ClearCache(); }
void AssetsBundleManager::UpdateBundleFromStreamingAssets(AssetsBundleUpdater::EventAssetsBundleDownload p,
                                                          AssetsBundleUpdater::EventAssetsBundlePredownload pre,
                                                          AssetsBundleUpdater::EventAssetsBundleUpdateFinish f) {
    Instance()->_UpdateBundleFromStreamingAssets(std::move(p), std::move(pre), std::move(f));
}
void AssetsBundleManager::UpdateBundleFromWebService(AssetsBundleUpdater::EventAssetsBundleDownload p,
                                                     AssetsBundleUpdater::EventAssetsBundlePredownload pre,
                                                     AssetsBundleUpdater::EventAssetsBundleUpdateFinish f,
                                                     AssetsBundleUpdater::EventAssetsBundleDownloadProgress prog,
                                                     const std::string& ip) {
    Instance()->_UpdateBundleFromWebService(std::move(p), std::move(pre), std::move(f), std::move(prog), ip);
}
void AssetsBundleManager::ForceReplaceBundleFromStreamingAssets() {
    Instance()->_ForceReplaceBundleFromStreamingAssets();
}

}  // namespace NORVA
