/*
 * Brings the local bundle store up to date with a manifest from the application package or from a
 * web service. A state machine driven by Update reads the manifest, lists the files whose digests
 * differ and then alternates between a fetching state and an "over" state that moves to the next
 * file. Each file is written beside its target, unpacked, checked and only then renamed into
 * place. Finish ends a run and reports to the listener; mRun and mIsUpdating let late callbacks
 * recognise that their run has ended. The forced replacement works outside the state machine, in
 * one blocking call.
 */
#include "framework/bundle/AssetsBundleUpdater.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ResourcePath.h"
#include "framework/bundle/AssetsBundlePathSetting.h"
#include "framework/crypt/CryptUtils.h"

namespace NORVA {
namespace {
namespace fs = std::filesystem;
using US = AssetsBundleUpdater::UpdaterState;

constexpr double kPackagedReadSeconds = 5.0;
const std::string kTempSuffix = ".download";

void LogError(const std::string& text) { engine::Debug::LogError("AssetsBundleUpdater: " + text); }

// Case does not count, so "ab12" equals "AB12". The lambda takes an unsigned char because toupper
// is undefined for negative values.
bool SameHash(std::string a, std::string b) {
    auto upper = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    };
    upper(a);
    upper(b);
    return a == b;
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // Manifest paths may lie deeper than the folders EnsureAllPath makes. An error here is not
    // reported by itself, because the stream then fails to open and the final state test returns
    // false.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

void RemoveQuietly(const std::string& path) {
    // The error is dropped because the file may never have been created.
    std::error_code ec;
    fs::remove(path, ec);
}
}  // namespace

ENGINE_IMPLEMENT_TYPE(AssetsBundleUpdater)

void AssetsBundleUpdater::Reflect(engine::TypeBuilder<AssetsBundleUpdater>& b) {
    b.Field("mWebServiceAddress", &AssetsBundleUpdater::mWebServiceAddress);
}

const char* const AssetsBundleUpdater::kManifestPath = "AssetsBundle/Manifest.json";

const char* AssetsBundleUpdater::StateName(UpdaterState state) {
    switch (state) {
        case US::None: return "None";
        case US::DownloadStreamingAssetsManifest: return "DownloadStreamingAssetsManifest";
        case US::DownloadStreamingAssetsBundle: return "DownloadStreamingAssetsBundle";
        case US::DownloadStreamingAssetsBundleOver: return "DownloadStreamingAssetsBundleOver";
        case US::DownloadWebServiceManifest: return "DownloadWebServiceManifest";
        case US::DownloadWebServiceBundle: return "DownloadWebServiceBundle";
        case US::DownloadWebServiceBundleOver: return "DownloadWebServiceBundleOver";
    }
    return "None";
}

void AssetsBundleUpdater::Awake() {
    // The callbacks hold a Ref instead of a bare pointer, so one that runs after the component is
    // gone finds null and does nothing. States that finish their work on entry get no update
    // callback.
    auto add = [this](US s, void (AssetsBundleUpdater::*enter)(), void (AssetsBundleUpdater::*update)()) {
        engine::Ref<AssetsBundleUpdater> self(this);
        FSM::Callback onUpdate;
        if (update)
            onUpdate = [self, update](State*) {
                if (AssetsBundleUpdater* u = self.Get()) (u->*update)();
            };
        mFsm.Add(
            StateName(s),
            [self, enter](State*) {
                if (AssetsBundleUpdater* u = self.Get()) (u->*enter)();
            },
            std::move(onUpdate), nullptr);
    };
    add(US::DownloadStreamingAssetsManifest, &AssetsBundleUpdater::EnterStreamingManifest, nullptr);
    add(US::DownloadStreamingAssetsBundle, &AssetsBundleUpdater::EnterStreamingBundle, nullptr);
    add(US::DownloadStreamingAssetsBundleOver, &AssetsBundleUpdater::EnterStreamingOver, nullptr);
    add(US::DownloadWebServiceManifest, &AssetsBundleUpdater::EnterWebManifest, &AssetsBundleUpdater::PollWebManifest);
    add(US::DownloadWebServiceBundle, &AssetsBundleUpdater::EnterWebBundle, &AssetsBundleUpdater::PollWebBundle);
    add(US::DownloadWebServiceBundleOver, &AssetsBundleUpdater::EnterWebOver, nullptr);
}

void AssetsBundleUpdater::Update() { mFsm.Update(engine::Time::DeltaTime()); }

// The states were added under the names StateName gives, so both sides have to keep using that
// function.
void AssetsBundleUpdater::Request(UpdaterState state) { mFsm.SetNextState(StateName(state)); }

void AssetsBundleUpdater::Finish(bool success) {
    // All state is cleared before the listener is called, because it may start the next update:
    // with mIsUpdating still set that request would be ignored, and a later Request(None) would
    // replace its first state.
    mIsUpdating = false;
    www.reset();
    mManifestRequest.reset();
    Request(US::None);
    // A copy: the listener may start the next update, which replaces it.
    EventAssetsBundleUpdateFinish finish = onAssetsUpdateFinish;
    if (finish) finish(success);
}

std::string AssetsBundleUpdater::LocalPath(const std::string& key) const {
    // The path operator would discard the base for an absolute key; keys that passed
    // IsSafeBundlePath begin with "AssetsBundle/" and are therefore relative.
    return (engine::Application::PersistentDataPath() / key).string();
}

// ---- requests ----

void AssetsBundleUpdater::UpdateBundleFromStreamingAssets(EventAssetsBundleDownload downloadCallback,
                                                          EventAssetsBundlePredownload predownloadCallback,
                                                          EventAssetsBundleUpdateFinish finishCallback) {
    // A request during a running update is dropped, and its callbacks are neither stored nor
    // called.
    if (mIsUpdating) return;
    AssetsBundlePathSetting::EnsureAllPath();
    onAssetsDownload = std::move(downloadCallback);
    onAssetsPredownload = std::move(predownloadCallback);
    onAssetsUpdateFinish = std::move(finishCallback);
    mIsUpdating = true;
    mAnyFailed = false;
    // The number identifies the run: an unpacking callback that belongs to run 4 sees that run 5
    // has begun and leaves it alone.
    ++mRun;
    Request(US::DownloadStreamingAssetsManifest);
}

void AssetsBundleUpdater::UpdateBundleFromWebService(const std::string& webServiceAddress,
                                                     EventAssetsBundleDownload downloadCallback,
                                                     EventAssetsBundlePredownload predownloadCallback,
                                                     EventAssetsBundleUpdateFinish finishCallback,
                                                     EventAssetsBundleDownloadProgress downloadProgressCallback) {
    if (mIsUpdating) return;
    // The callback passed in is called directly, since the stored ones have not been replaced yet
    // and belong to an earlier run.
    if (webServiceAddress.empty()) {
        LogError("the web service address is empty");
        if (finishCallback) finishCallback(false);
        return;
    }
    AssetsBundlePathSetting::EnsureAllPath();
    onAssetsDownload = std::move(downloadCallback);
    onAssetsPredownload = std::move(predownloadCallback);
    onAssetsUpdateFinish = std::move(finishCallback);
    onAssetsDownloadProgress = std::move(downloadProgressCallback);
    mIsUpdating = true;
    mAnyFailed = false;
    ++mRun;
    mWebServiceAddress = webServiceAddress;
    // The empty address was refused above, so back() is valid. An address ending in "files"
    // becomes "files/", and the manifest is then requested from
    // "files/AssetsBundle/Manifest.json".
    const char last = mWebServiceAddress.back();
    if (last != '/' && last != '\\') mWebServiceAddress += "/";
    Request(US::DownloadWebServiceManifest);
}

// ---- helpers ----

bool AssetsBundleUpdater::IsSafeBundlePath(const std::string& path) {
    // The path must name something below this folder. "AssetsBundle/UI/a" meets the tests made
    // here, while "Other/a", "AssetsBundle/" alone, "AssetsBundle/UI/" and "AssetsBundle//a" are
    // refused.
    static const std::string kRoot = "AssetsBundle/";
    if (!engine::IsSafeDataPath(path) || path.rfind(kRoot, 0) != 0 || path.size() == kRoot.size()) return false;
    if (path.back() == '/' || path.find("//") != std::string::npos) return false;
    return true;
}

bool AssetsBundleUpdater::ReadAllBytesFromStreamingAssets(const std::string& relativePath,
                                                          std::vector<uint8_t>& bytes) {
    const std::string path = (engine::Application::StreamingAssetsPath() / relativePath).string();
    if (path.find("://") != std::string::npos) {
        // Inside the application package: only a web request reads it.
        auto request = engine::WebRequest::Get(path);
        // This blocks the calling thread until the request ends or the time limit of 5 seconds is
        // reached; in the second case the request is aborted.
        if (!request->WaitBlocking(kPackagedReadSeconds) || request->IsError()) {
            request->Abort();
            return false;
        }
        bytes = request->Bytes();
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // Only a bad stream counts as a failure, so an empty file succeeds with zero bytes.
    return !in.bad();
}

bool AssetsBundleUpdater::CopyStreamingAssetsToPersistent(const std::string& srcInStreamingAssets,
                                                          const std::string& destInPersistent) {
    std::vector<uint8_t> bytes;
    if (!ReadAllBytesFromStreamingAssets(srcInStreamingAssets, bytes)) return false;
    return WriteAll((engine::Application::PersistentDataPath() / destInPersistent).string(), bytes);
}

AssetsBundleUpdater::DownloadList AssetsBundleUpdater::CompareDiff(const AssetsBundleManifest& manifest) {
    DownloadList out;
    for (const auto& [path, info] : manifest.ResHashValues) {
        // A refused path is logged and left out, and the remaining entries are still handled.
        if (!IsSafeBundlePath(path)) {
            LogError("refusing the manifest path '" + engine::ShownPath(path) + "'");
            continue;
        }
        const std::string local = (engine::Application::PersistentDataPath() / path).string();
        std::error_code ec;
        // The digest decides, not the size: of three entries, one unchanged, one with another
        // digest and one missing locally, the last two are listed, in manifest order.
        if (fs::is_regular_file(local, ec) && CryptUtils::Md5FromFile(local) == info.hash) continue;
        out.emplace_back(path, local, info.size);
    }
    return out;
}

bool AssetsBundleUpdater::DecompressFile(const std::string& filePath) {
    // A file that is not compressed needs no work and counts as success. Otherwise source and
    // target are the same path, so the unpacked data replaces the packed file.
    if (!CryptUtils::IsLZMACompressFile(filePath)) return true;
    return CryptUtils::DecompressFileLZMA(filePath, filePath);
}

void AssetsBundleUpdater::DecompressFileAsyn(const std::string& filePath,
                                             std::function<void(bool ok, const std::string& error)> onFinished) {
    // For an uncompressed file the callback runs before this function returns, so callers must be
    // ready for it at once as well as later.
    if (!CryptUtils::IsLZMACompressFile(filePath)) {
        if (onFinished) onFinished(true, "");
        return;
    }
    CryptUtils::DecompressFileLZMAAsyn(
        filePath, filePath, "",
        [onFinished = std::move(onFinished)](const std::string&, bool ok, const std::string& error) {
            if (onFinished) onFinished(ok, error);
        });
}

std::string AssetsBundleUpdater::Install(const DownloadFile& file, const std::string& temp) {
    const AssetsBundleManifest::BundleInfo* info = mSourceManifest.Find(file.key);
    // The check is made on the temporary file after unpacking, because the manifest holds digests
    // of unpacked files. On a mismatch the file already in the store stays untouched. An empty
    // digest also counts as a failure.
    const std::string hash = CryptUtils::Md5FromFile(temp);
    if (!info || hash.empty() || !SameHash(hash, info->hash)) {
        RemoveQuietly(temp);
        return "MD5 of " + file.key + " does not match the manifest";
    }
    std::error_code ec;
    // The temporary file lies in the same folder as its target, so the rename does not have to
    // cross file systems.
    fs::rename(temp, file.filePath, ec);
    if (ec) {
        RemoveQuietly(temp);
        return "cannot store " + file.key + ": " + ec.message();
    }
    return "";
}

bool AssetsBundleUpdater::BeginFiles(const std::string& manifestText, UpdaterState first) {
    // A false result means that Finish has already been called, so the caller must not go on with
    // the run.
    if (!mSourceManifest.Serialize(manifestText)) {
        LogError("the manifest cannot be read");
        Finish(false);
        return false;
    }
    mFileArray = CompareDiff(mSourceManifest);
    // With every acceptable entry already up to date the run ends as a success, without calling
    // the predownload listener.
    if (mFileArray.empty()) {
        Finish(true);
        return false;
    }
    // The listener sees the list before the first file is requested. Emptying it ends the run
    // successfully, since no file has failed by then.
    if (onAssetsPredownload) onAssetsPredownload(mFileArray);
    if (mFileArray.empty()) {
        // A listener emptied the list: there is nothing left to fetch.
        Finish(!mAnyFailed);
        return false;
    }
    mFileIndex = 0;
    Request(first);
    return true;
}

void AssetsBundleUpdater::AfterFetch(int index, const std::string& temp, bool stopOnError, UpdaterState next) {
    engine::Ref<AssetsBundleUpdater> self(this);
    // The number is captured now and compared when the unpacking ends, which may be after this run
    // has finished and another has started.
    const uint64_t run = mRun;
    DecompressFileAsyn(temp, [self, run, index, temp, stopOnError, next](bool ok, const std::string& unpackError) {
        AssetsBundleUpdater* u = self.Get();
        if (!u || u->mRun != run || !u->mIsUpdating) return;
        // The list is handed to listeners and may have become shorter since the fetch, so the
        // index is checked again before use.
        if (index >= static_cast<int>(u->mFileArray.size())) return;
        std::string error;
        if (!ok) {
            RemoveQuietly(temp);
            error = "cannot unpack " + u->mFileArray[index].key + ": " + unpackError;
        } else {
            error = u->Install(u->mFileArray[index], temp);
        }
        if (!error.empty()) LogError(error);
        if (u->onAssetsDownload) u->onAssetsDownload(index, u->mFileArray, BundleUpdateState::end, error);
        // The listener may have destroyed this component or started another run, so both are
        // tested again before any member is touched.
        if (!(u = self.Get()) || u->mRun != run) return;
        if (!error.empty()) {
            u->mAnyFailed = true;
            // Take three files of which the second fails. A packaged run still stores the third
            // and reports false at the end; a web run ends at the second and never requests the
            // third.
            if (stopOnError) {
                u->Finish(false);
                return;
            }
        }
        u->Request(next);
    });
}

// ---- states ----

void AssetsBundleUpdater::EnterStreamingManifest() {
    std::vector<uint8_t> bytes;
    if (!ReadAllBytesFromStreamingAssets(kManifestPath, bytes)) {
        LogError("the packaged manifest cannot be read");
        Finish(false);
        return;
    }
    // The result is not needed: by the time it returns, BeginFiles has either requested the next
    // state or finished the run.
    BeginFiles(std::string(bytes.begin(), bytes.end()), US::DownloadStreamingAssetsBundle);
}

void AssetsBundleUpdater::EnterStreamingBundle() {
    const int index = mFileIndex;
    // This is a copy, since the list is passed to listeners below and a reference into it might
    // not outlast a change.
    const DownloadFile file = mFileArray[static_cast<size_t>(index)];
    if (onAssetsDownload) onAssetsDownload(index, mFileArray, BundleUpdateState::begin, "");
    const std::string temp = file.filePath + kTempSuffix;
    std::vector<uint8_t> bytes;
    if (!ReadAllBytesFromStreamingAssets(file.key, bytes) || !WriteAll(temp, bytes)) {
        RemoveQuietly(temp);
        // The failure is only remembered here; the run goes on with the next file and reports
        // false when it ends.
        mAnyFailed = true;
        if (onAssetsDownload)
            onAssetsDownload(index, mFileArray, BundleUpdateState::end, "拷贝StreamingAssets中的" + file.key + "错误!");
        Request(US::DownloadStreamingAssetsBundleOver);
        return;
    }
    if (onAssetsDownload) onAssetsDownload(index, mFileArray, BundleUpdateState::unzip, "");
    AfterFetch(index, temp, false, US::DownloadStreamingAssetsBundleOver);
}

void AssetsBundleUpdater::EnterBundleOver(UpdaterState next) {
    // With three files the index goes from 2 to 3, which is no longer below the size, and the run
    // finishes. Until then the fetching state is entered again for the next file.
    ++mFileIndex;
    if (mFileIndex < static_cast<int>(mFileArray.size())) Request(next);
    else Finish(!mAnyFailed);
}

void AssetsBundleUpdater::EnterStreamingOver() { EnterBundleOver(US::DownloadStreamingAssetsBundle); }
void AssetsBundleUpdater::EnterWebOver() { EnterBundleOver(US::DownloadWebServiceBundle); }

void AssetsBundleUpdater::EnterWebManifest() {
    mManifestRequest = engine::WebRequest::Get(mWebServiceAddress + kManifestPath);
    mManifestRequest->Send();
}

void AssetsBundleUpdater::PollWebManifest() {
    if (!mManifestRequest || !mManifestRequest->IsDone()) return;
    // Moving the request out leaves the member null, so a further poll in this state returns at
    // once and the answer is handled only once.
    engine::WebRequestPtr r = std::move(mManifestRequest);
    if (r->IsError()) {
        LogError("the manifest cannot be fetched: " + r->Error());
        Finish(false);
        return;
    }
    BeginFiles(r->Text(), US::DownloadWebServiceBundle);
}

void AssetsBundleUpdater::EnterWebBundle() {
    const int index = mFileIndex;
    if (onAssetsDownload) onAssetsDownload(index, mFileArray, BundleUpdateState::begin, "");
    // The listener was just called and may have ended the run or shortened the list, so both are
    // checked before the entry is read.
    if (!mIsUpdating || index >= static_cast<int>(mFileArray.size())) return;
    const DownloadFile& file = mFileArray[static_cast<size_t>(index)];
    www = engine::WebRequest::Get(mWebServiceAddress + file.key);
    // The manifest size is the size as served, before unpacking, so it can limit the response
    // body: an entry of 1000 allows 1000 bytes. A negative size sets no limit.
    if (file.size >= 0) www->SetMaxBodyBytes(file.size);
    www->Send();
}

void AssetsBundleUpdater::PollWebBundle() {
    // The request was moved out once its answer arrived, so polls during the unpacking that
    // follows end here.
    if (!www) return;
    if (!www->IsDone()) {
        if (onAssetsDownloadProgress) onAssetsDownloadProgress(mFileIndex, mFileArray, www->Progress());
        return;
    }
    engine::WebRequestPtr r = std::move(www);
    const int index = mFileIndex;
    const DownloadFile file = mFileArray[static_cast<size_t>(index)];
    const std::string temp = file.filePath + kTempSuffix;
    std::string error = r->IsError() ? r->Error() : "";
    // Writing is tried only after a good response, so a transfer error keeps its own message.
    if (error.empty() && !WriteAll(temp, r->Bytes())) error = "cannot write " + temp;
    if (!error.empty()) {
        RemoveQuietly(temp);
        LogError(file.key + ": " + error);
        mIsUpdating = false;
        Request(US::None);
        if (onAssetsDownload) onAssetsDownload(index, mFileArray, BundleUpdateState::end, error);
        Finish(false);
        return;
    }
    if (onAssetsDownload) onAssetsDownload(index, mFileArray, BundleUpdateState::unzip, "");
    // Passing true makes an unpacking or digest failure end the run, in line with the transfer
    // failures above.
    AfterFetch(index, temp, true, US::DownloadWebServiceBundleOver);
}

bool AssetsBundleUpdater::ForceReplaceBundleFromStreamingAssets() {
    if (engine::Application::PersistentDataPath().empty()) {
        LogError("the persistent data folder is not set; the store is left alone");
        return false;
    }
    std::vector<uint8_t> bytes;
    AssetsBundleManifest manifest;
    // The packaged manifest is read and parsed completely before anything is deleted, so a failure
    // here leaves the current store as it was.
    if (!ReadAllBytesFromStreamingAssets(kManifestPath, bytes) ||
        !manifest.Serialize(std::string(bytes.begin(), bytes.end()))) {
        LogError("the packaged manifest cannot be read; the store is left alone");
        return false;
    }
    mSourceManifest = manifest;
    std::error_code ec;
    // Deleting the whole root also removes files the new manifest no longer lists. The type
    // folders are made again right after.
    fs::remove_all(AssetsBundlePathSetting::AssetsBundleRootPath(), ec);
    AssetsBundlePathSetting::EnsureAllPath();
    for (const auto& [path, info] : mSourceManifest.ResHashValues) {
        if (!IsSafeBundlePath(path)) {
            LogError("refusing the manifest path '" + engine::ShownPath(path) + "'");
            continue;
        }
        // Files go straight to their final place and are unpacked there. One that cannot be copied
        // is passed over, so the result true means that the manifest was read and the store
        // rebuilt from it, not that each file arrived.
        if (CopyStreamingAssetsToPersistent(path, path)) DecompressFile(LocalPath(path));
    }
    return true;
}

}  // namespace NORVA
