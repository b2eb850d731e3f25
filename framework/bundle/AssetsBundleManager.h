#pragma once
#include <array>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/platform/AssetBundle.h"
#include "engine/ui/UIAtlasHolder.h"
#include "framework/bundle/AssetsBundleUpdater.h"

namespace NORVA {

// The one entry point to asset bundles: loads bundle files from the local
// store on demand and caches them per type, instantiates models and atlases
// from them, unloads everything on request, and starts the updater (always
// unloading first, so that no open bundle is replaced under it). It lives on a
// hidden object kept across scene loads, made on first use.
class AssetsBundleManager : public engine::Script {
    ENGINE_TYPE(AssetsBundleManager, engine::Script)
public:
    enum class AssetBundleType { Model = 0, Scene = 1, UI = 2, Quantity = 3 };

    static AssetsBundleManager* Instance();

    // Whether the scene bundle is loaded; its scenes then load by name.
    static bool LoadScene(const std::string& sceneBundleName);
    // A new instance of the asset `objectName` of a model bundle, or null.
    static engine::GameObject* LoadModel(const std::string& modelBundleName, const std::string& objectName);
    // The atlas of the UI bundle `atlasName` (instantiated once and kept across
    // scene loads), or null; an atlas object without an atlas component is
    // cached and answered as null.
    static engine::UIAtlasHolder* LoadUIAtlas(const std::string& atlasName);
    static void UnloadAllBundles();
    // Unloads, then deletes the store.
    static void ClearCache();
    static void UpdateBundleFromStreamingAssets(AssetsBundleUpdater::EventAssetsBundleDownload processCallback,
                                                AssetsBundleUpdater::EventAssetsBundlePredownload predownloadCallback,
                                                AssetsBundleUpdater::EventAssetsBundleUpdateFinish onFinishCallback);
    static void UpdateBundleFromWebService(
        AssetsBundleUpdater::EventAssetsBundleDownload processCallback,
        AssetsBundleUpdater::EventAssetsBundlePredownload predownloadCallback,
        AssetsBundleUpdater::EventAssetsBundleUpdateFinish onFinishCallback,
        AssetsBundleUpdater::EventAssetsBundleDownloadProgress onDownloadProgressCallback,
        const std::string& ipAddress);
    static void ForceReplaceBundleFromStreamingAssets();

    bool _LoadScene(const std::string& sceneBundleName);
    engine::GameObject* _LoadModel(const std::string& modelBundleName, const std::string& objectName);
    engine::UIAtlasHolder* _LoadUIAtlas(const std::string& atlasName);
    void UnloadBundles();
    void _ClearCache();
    void _UpdateBundleFromStreamingAssets(AssetsBundleUpdater::EventAssetsBundleDownload processCallback,
                                          AssetsBundleUpdater::EventAssetsBundlePredownload predownloadCallback,
                                          AssetsBundleUpdater::EventAssetsBundleUpdateFinish onFinishCallback);
    void _UpdateBundleFromWebService(AssetsBundleUpdater::EventAssetsBundleDownload processCallback,
                                     AssetsBundleUpdater::EventAssetsBundlePredownload predownloadCallback,
                                     AssetsBundleUpdater::EventAssetsBundleUpdateFinish onFinishCallback,
                                     AssetsBundleUpdater::EventAssetsBundleDownloadProgress onDownloadProgressCallback,
                                     const std::string& ipAddress);
    void _ForceReplaceBundleFromStreamingAssets();

    // The bundle of that type and name from the cache or the store, or null.
    // Names with "/", "\" or ".." are refused with an error.
    engine::AssetBundlePtr LoadBundle(AssetBundleType type, const std::string& bundleName);
    size_t CachedBundleCount() const;
    AssetsBundleUpdater* Updater() const { return mAssetsBundleUpdater.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    struct Atlas {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::UIAtlasHolder> holder;
    };

    static inline engine::Ref<AssetsBundleManager> sInstance;
    engine::Ref<AssetsBundleUpdater> mAssetsBundleUpdater;
    std::array<std::unordered_map<std::string, engine::AssetBundlePtr>, 3> mAssetBundles;
    std::unordered_map<std::string, Atlas> mAtlasDic;
};

}  // namespace NORVA
