#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/platform/WebRequest.h"
#include "framework/bundle/AssetsBundleManifest.h"
#include "framework/fsm/FSM.h"

namespace NORVA {

// The stage of one file in a download event.
enum class BundleUpdateState { begin = 0, unzip = 1, end = 2 };

// Brings the local asset-bundle store up to date with a manifest from the
// streaming-assets folder or a web service: files missing or differing from
// their manifest MD5 are fetched one at a time (copied or downloaded) into a
// temporary file, unpacked when LZMA-packed, and replace the stored file only
// when their MD5 matches the manifest. A state machine with one state per
// UpdaterState value drives the steps, one transition a frame.
class AssetsBundleUpdater : public engine::Script {
    ENGINE_TYPE(AssetsBundleUpdater, engine::Script)
public:
    enum class UpdaterState {
        None = 0,
        DownloadStreamingAssetsManifest = 1,
        DownloadStreamingAssetsBundle = 2,
        DownloadStreamingAssetsBundleOver = 3,
        DownloadWebServiceManifest = 4,
        DownloadWebServiceBundle = 5,
        DownloadWebServiceBundleOver = 6,
    };
    static const char* StateName(UpdaterState state);

    struct DownloadFile {
        DownloadFile(std::string _key, std::string _filePath, int64_t _size)
            : key(std::move(_key)), filePath(std::move(_filePath)), size(_size) {}
        std::string key;       // the manifest path
        std::string filePath;  // where it is stored
        int64_t size;          // the manifest size
    };
    using DownloadList = std::vector<DownloadFile>;

    // One file's stage; `error` is empty except when the file failed. The list
    // is passed by reference: a listener may replace it.
    using EventAssetsBundleDownload =
        std::function<void(int index, DownloadList& bundles, BundleUpdateState state, const std::string& error)>;
    using EventAssetsBundleDownloadProgress = std::function<void(int index, DownloadList& bundles, float progress)>;
    using EventAssetsBundlePredownload = std::function<void(DownloadList& prebundles)>;
    using EventAssetsBundleUpdateFinish = std::function<void(bool IsSuccess)>;

    // "AssetsBundle/Manifest.json"
    static const char* const kManifestPath;

    // Ignored while an update runs.
    void UpdateBundleFromStreamingAssets(EventAssetsBundleDownload downloadCallback,
                                         EventAssetsBundlePredownload predownloadCallback,
                                         EventAssetsBundleUpdateFinish finishCallback);
    // Ignored while an update runs; an empty address finishes at once with false.
    void UpdateBundleFromWebService(const std::string& webServiceAddress, EventAssetsBundleDownload downloadCallback,
                                    EventAssetsBundlePredownload predownloadCallback,
                                    EventAssetsBundleUpdateFinish finishCallback,
                                    EventAssetsBundleDownloadProgress downloadProgressCallback);
    // Replaces the whole store from the streaming-assets folder at once, no
    // events. Nothing is deleted unless the packaged manifest was read and the
    // persistent data folder is set; returns whether the store was replaced.
    bool ForceReplaceBundleFromStreamingAssets();

    bool IsUpdating() const { return mIsUpdating; }
    const FSM& Machine() const { return mFsm; }
    const std::string& WebServiceAddress() const { return mWebServiceAddress; }

    // The bytes of a file below the streaming-assets folder, or false.
    static bool ReadAllBytesFromStreamingAssets(const std::string& relativePath, std::vector<uint8_t>& bytes);
    static bool CopyStreamingAssetsToPersistent(const std::string& srcInStreamingAssets,
                                                const std::string& destInPersistent);
    // Entries whose stored file is missing or differs (exact, case-sensitive
    // hash comparison); entries whose path is not a safe store path are
    // refused with an error and left out.
    static DownloadList CompareDiff(const AssetsBundleManifest& manifest);
    // Whether a manifest path may be fetched and written: relative,
    // "/"-separated, below "AssetsBundle/", without ".." or "\".
    static bool IsSafeBundlePath(const std::string& path);
    // Unpacks an LZMA-packed file in place (false when unpacking failed).
    static bool DecompressFile(const std::string& filePath);
    // The same on a worker thread; `onFinished` gets the outcome on the main
    // thread (at once when the file is not packed).
    static void DecompressFileAsyn(const std::string& filePath,
                                   std::function<void(bool ok, const std::string& error)> onFinished);

    void Awake() override;
    void Update() override;

private:
    void Request(UpdaterState state);
    void Finish(bool success);
    std::string LocalPath(const std::string& key) const;
    // Checks, then moves the fetched temporary file into place; the error otherwise.
    std::string Install(const DownloadFile& file, const std::string& temp);
    void EnterStreamingManifest();
    void EnterStreamingBundle();
    void EnterBundleOver(UpdaterState next);
    void EnterStreamingOver();
    void EnterWebOver();
    void EnterWebManifest();
    void EnterWebBundle();
    void PollWebManifest();
    void PollWebBundle();
    // Takes a freshly read manifest; false when the update ended there.
    bool BeginFiles(const std::string& manifestText, UpdaterState first);
    void AfterFetch(int index, const std::string& temp, bool stopOnError, UpdaterState next);

    FSM mFsm;
    bool mIsUpdating = false;
    int mFileIndex = 0;
    DownloadList mFileArray;
    std::string mWebServiceAddress;
    AssetsBundleManifest mSourceManifest;
    EventAssetsBundleDownload onAssetsDownload;
    EventAssetsBundleDownloadProgress onAssetsDownloadProgress;
    EventAssetsBundleUpdateFinish onAssetsUpdateFinish;
    EventAssetsBundlePredownload onAssetsPredownload;
    engine::WebRequestPtr www;
    engine::WebRequestPtr mManifestRequest;
    bool mAnyFailed = false;  // a streaming update goes on past a failed file but reports it
    uint64_t mRun = 0;        // tells a late completion of an earlier update apart
};

}  // namespace NORVA
