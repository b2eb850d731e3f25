/*
 * Drives the bundle updater through whole runs and compares the events it reports. A run reads the
 * source's manifest, keeps the entries that the store lacks or holds with another hash, reports
 * that list, then fetches, unpacks and stores them one at a time before a single finish event.
 * Sources are the packaged streaming folder or a local HTTP server whose request log shows what
 * was really asked for. The two differ on failure: a streaming update goes on to the next file, a
 * web update stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BundleFixture.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "fixtures/HttpTestServer.h"
#include "fixtures/StepUntil.h"
#include "framework/bundle/AssetsBundleUpdater.h"

using NORVA::AssetsBundleUpdater;
using NORVA::BundleUpdateState;
namespace fs = std::filesystem;

namespace {

// Records the updater's events as lines such as "0 begin", "1 end: <error>",
// "predownload 3", "finish true".
class AssetsBundleUpdaterTest : public BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        mUpdater = engine::GameObject::Create("Updater")->AddComponent<AssetsBundleUpdater>();
    }
    AssetsBundleUpdater::EventAssetsBundleDownload OnDownload() {
        // Turns one event into a line, so a test can compare a complete run with a list of
        // strings. Index 1 in the end state with an error gives "1 end: " and the message.
        return [this](int i, AssetsBundleUpdater::DownloadList&, BundleUpdateState s, const std::string& error) {
            // Indexed by the state's numeric value, so the order must match BundleUpdateState.
            static const char* names[] = {"begin", "unzip", "end"};
            std::string line = std::to_string(i) + " " + names[static_cast<int>(s)];
            if (!error.empty()) line += ": " + error;
            events.push_back(line);
        };
    }
    AssetsBundleUpdater::EventAssetsBundlePredownload OnPredownload() {
        return [this](AssetsBundleUpdater::DownloadList& list) {
            // Records the size before the list may be cleared; the list is passed by reference, so
            // clearing it changes what the updater goes on to fetch.
            events.push_back("predownload " + std::to_string(list.size()));
            if (emptyTheList) list.clear();
        };
    }
    AssetsBundleUpdater::EventAssetsBundleUpdateFinish OnFinish() {
        return [this](bool ok) {
            events.push_back(std::string("finish ") + (ok ? "true" : "false"));
            ++finishes;
        };
    }
    void FromStreaming() { mUpdater->UpdateBundleFromStreamingAssets(OnDownload(), OnPredownload(), OnFinish()); }
    void FromWeb(const std::string& address) {
        mUpdater->UpdateBundleFromWebService(address, OnDownload(), OnPredownload(), OnFinish(), nullptr);
    }
    // Steps frames until some finish has been counted, then checks that the updater is idle. The
    // count is not reset here: a test that runs several updates must set finishes back to 0, or
    // this returns without waiting.
    bool RunToFinish() {
        const bool done = StepUntil([this] { return finishes > 0; });
        EXPECT_FALSE(mUpdater->IsUpdating());
        return done;
    }
    static bool Contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    AssetsBundleUpdater* mUpdater = nullptr;
    std::vector<std::string> events;
    int finishes = 0;
    bool emptyTheList = false;
};

TEST_F(AssetsBundleUpdaterTest, StreamingUpdateCopiesUnpacksAndGoesOnPastAFailedCopy) {
    Publish(Streaming(), {{"AssetsBundle/Model/horse.assetbundle", std::string(50000, 'h'), true},
                          {"AssetsBundle/UI/atlas.assetbundle", "atlas bytes"},
                          {"AssetsBundle/Scene/meadow.assetbundle", "meadow"}});
    // Removed after publishing, so the manifest still lists it and the copy is bound to fail.
    fs::remove(Streaming() / "AssetsBundle/UI/atlas.assetbundle");  // listed but not packaged
    FromStreaming();
    ASSERT_TRUE(RunToFinish());
    // The failed file gets a begin and an end carrying the error but no unzip, the third file is
    // still processed, and the run as a whole reports false.
    EXPECT_EQ(events, (std::vector<std::string>{"predownload 3", "0 begin", "0 unzip", "0 end", "1 begin",
                                                "1 end: 拷贝StreamingAssets中的AssetsBundle/UI/atlas.assetbundle错误!",
                                                "2 begin", "2 unzip", "2 end", "finish false"}));
    // What is stored is the original content of 50000 bytes, not the packed form that was copied.
    EXPECT_EQ(Stored("AssetsBundle/Model/horse.assetbundle"), std::string(50000, 'h'));
    EXPECT_EQ(Stored("AssetsBundle/Scene/meadow.assetbundle"), "meadow");
    EXPECT_FALSE(fs::exists(mPersistent.Path() / "AssetsBundle/UI/atlas.assetbundle"));
    // After the last event the state machine holds no state, so the next update begins from rest.
    EXPECT_TRUE(mUpdater->Machine().CurState() == nullptr);
}

TEST_F(AssetsBundleUpdaterTest, PackagedFilesBehindAnAddressAreReadByWebRequest) {
    HttpTestServer server(mServed.Path());
    Publish(mServed.Path() / "streaming", {{"AssetsBundle/UI/a.assetbundle", "packaged"}});
    engine::Application::SetDataFolder(server.Base());  // the streaming folder is then "http://.../streaming"
    FromStreaming();
    ASSERT_TRUE(RunToFinish());
    EXPECT_EQ(events.back(), "finish true");
    EXPECT_EQ(Stored("AssetsBundle/UI/a.assetbundle"), "packaged");
    // One request for the manifest, then one for the file, both below the streaming address.
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/streaming/AssetsBundle/Manifest.json",
                                                        "/streaming/AssetsBundle/UI/a.assetbundle"}));
}

TEST_F(AssetsBundleUpdaterTest, AnUpToDateStoreFinishesInTheNextFrameTouchingNothing) {
    Publish(Streaming(), {{"AssetsBundle/UI/a.assetbundle", "a"}});
    Publish(mPersistent.Path(), {{"AssetsBundle/UI/a.assetbundle", "a"}});
    // The time stamp catches a rewrite with identical bytes, which comparing contents would miss.
    const auto written = fs::last_write_time(mPersistent.Path() / "AssetsBundle/UI/a.assetbundle");
    FromStreaming();
    // Listeners are not called from inside the request when there is nothing to do; the finish
    // comes with the next frame. No predownload event is sent either.
    EXPECT_TRUE(events.empty());
    engine::Player::Step(0.02f);
    EXPECT_EQ(events, std::vector<std::string>{"finish true"});
    EXPECT_EQ(fs::last_write_time(mPersistent.Path() / "AssetsBundle/UI/a.assetbundle"), written);
}

TEST_F(AssetsBundleUpdaterTest, EndingsThatNeverLeaveTheUpdaterBusy) {
    // No packaged manifest.
    FromStreaming();
    ASSERT_TRUE(RunToFinish());
    EXPECT_EQ(events, std::vector<std::string>{"finish false"});
    // An empty address.
    events.clear();
    FromWeb("");
    // An empty address fails at once, inside the call, so no frame is stepped before checking.
    EXPECT_EQ(events, std::vector<std::string>{"finish false"});
    EXPECT_FALSE(mUpdater->IsUpdating());
    // A listener that empties the list.
    events.clear();
    // Earlier parts of this test have already counted finishes, so without the reset RunToFinish
    // would return at once.
    finishes = 0;
    emptyTheList = true;
    Publish(Streaming(), {{"AssetsBundle/UI/a.assetbundle", "a"}});
    FromStreaming();
    ASSERT_TRUE(RunToFinish());
    // The listener saw one entry and removed it. Nothing is left to fetch, and that counts as
    // success, not failure.
    EXPECT_EQ(events, (std::vector<std::string>{"predownload 1", "finish true"}));
    // A new update from inside the finish listener is taken.
    events.clear();
    finishes = 0;
    emptyTheList = false;
    // The listener counts the first finish and starts another update, whose own listener counts
    // the second. Reaching 2 proves the updater was already free when it called the finish
    // listener.
    mUpdater->UpdateBundleFromStreamingAssets(OnDownload(), nullptr, [this](bool) {
        ++finishes;
        FromStreaming();
    });
    ASSERT_TRUE(StepUntil([this] { return finishes >= 2; }));
    // The file was not stored by the part above, where the list was emptied, so it comes from
    // these two runs.
    EXPECT_EQ(Stored("AssetsBundle/UI/a.assetbundle"), "a");
}

TEST_F(AssetsBundleUpdaterTest, WebUpdateStopsAtTheFirstFailedDownload) {
    HttpTestServer server(mServed.Path());
    Publish(mServed.Path(), {{"AssetsBundle/Model/one.assetbundle", std::string(3000, '1'), true},
                             {"AssetsBundle/Model/two.assetbundle", "two"},
                             {"AssetsBundle/Model/three.assetbundle", "three"}});
    // The middle entry stays in the manifest but its file is gone, so the server answers 404 for
    // it.
    fs::remove(mServed.Path() / "AssetsBundle/Model/two.assetbundle");
    FromWeb(server.Base() + "/");
    ASSERT_TRUE(RunToFinish());
    EXPECT_EQ(events, (std::vector<std::string>{"predownload 3", "0 begin", "0 unzip", "0 end", "1 begin",
                                                "1 end: HTTP/1.1 404 Not Found", "finish false"}));
    // "three" is never requested, while "one", finished before the failure, stays in the store.
    EXPECT_EQ(server.Paths(),
              (std::vector<std::string>{"/AssetsBundle/Manifest.json", "/AssetsBundle/Model/one.assetbundle",
                                        "/AssetsBundle/Model/two.assetbundle"}));
    EXPECT_EQ(Stored("AssetsBundle/Model/one.assetbundle"), std::string(3000, '1'));
}

TEST_F(AssetsBundleUpdaterTest, AddressWithOrWithoutSlashAndASecondRequestIgnored) {
    HttpTestServer server(mServed.Path());
    // An empty manifest gives the shortest web run: one request, no predownload event and a
    // successful finish.
    Publish(mServed.Path(), {});
    FromWeb(server.Base());
    // A missing trailing slash is added, so paths can be appended directly; an address that
    // already ends in one is left alone, as the second run shows.
    EXPECT_EQ(mUpdater->WebServiceAddress(), server.Base() + "/");
    bool otherCalled = false;
    mUpdater->UpdateBundleFromWebService(
        "http://127.0.0.1:1/other", nullptr, nullptr, [&](bool) { otherCalled = true; }, nullptr);
    // A request made while another runs is dropped entirely: the address is unchanged and its
    // finish listener is never called.
    EXPECT_EQ(mUpdater->WebServiceAddress(), server.Base() + "/");
    ASSERT_TRUE(RunToFinish());
    FromWeb(server.Base() + "/");
    // The count still includes the first run, so the wait is for 2.
    ASSERT_TRUE(StepUntil([this] { return finishes >= 2; }));
    EXPECT_FALSE(otherCalled);
    // Two runs, two manifest requests with the same path, whether or not the address was given
    // with a slash.
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/AssetsBundle/Manifest.json", "/AssetsBundle/Manifest.json"}));
    EXPECT_EQ(events, (std::vector<std::string>{"finish true", "finish true"}));
}

TEST_F(AssetsBundleUpdaterTest, AMismatchOrOversizedDownloadKeepsTheOldFile) {
    HttpTestServer server(mServed.Path());
    Publish(mPersistent.Path(), {{"AssetsBundle/UI/a.assetbundle", "old"}});
    struct Case {
        const char* name;
        std::string manifest;
        const char* error;
    };
    // These are 12 bytes. The first case states the right size with a wrong hash, the second the
    // right hash with a size of 5, so each fails on one check alone.
    const std::string served = "served bytes";
    TempFolder::Write(mServed.Path() / "AssetsBundle/UI/a.assetbundle", served);
    const Case cases[] = {
        {"hash mismatch",
         R"([{"path":"AssetsBundle/UI/a.assetbundle","size":"12","hash":"00000000000000000000000000000000"}])",
         "does not match"},
        {"over its size",
         R"([{"path":"AssetsBundle/UI/a.assetbundle","size":"5","hash":")" + NORVA::CryptUtils::Md5(served) + R"("}])",
         "larger than 5 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        finishes = 0;
        TempFolder::Write(mServed.Path() / "AssetsBundle/Manifest.json", c.manifest);
        FromWeb(server.Base());
        ASSERT_TRUE(RunToFinish());
        // At least predownload, begin, end and finish. The index taken below would be out of range
        // on a shorter list.
        ASSERT_GE(events.size(), 4u);
        // The finish is last, so the entry before it is the end event of the single file.
        const std::string& end = events[events.size() - 2];
        EXPECT_EQ(end.rfind("0 end: ", 0), 0u) << end;
        EXPECT_NE(end.find(c.error), std::string::npos) << end;
        EXPECT_EQ(events.back(), "finish false");
        EXPECT_EQ(Stored("AssetsBundle/UI/a.assetbundle"), "old");
        // The partial file next to the target must be cleaned up too, not just kept from replacing
        // the old one.
        EXPECT_FALSE(fs::exists(mPersistent.Path() / "AssetsBundle/UI/a.assetbundle.download"));
    }
}

TEST_F(AssetsBundleUpdaterTest, LowerCaseHashesAreFetchedOnEveryRun) {
    HttpTestServer server(mServed.Path());
    TempFolder::Write(mServed.Path() / "AssetsBundle/UI/a.assetbundle", "abc");
    // The hash is the right one for "abc" but in lower case. The download is accepted with it,
    // while the later comparison with the stored file does not count it as equal.
    TempFolder::Write(
        mServed.Path() / "AssetsBundle/Manifest.json",
        R"([{"path":"AssetsBundle/UI/a.assetbundle","size":"3","hash":"900150983cd24fb0d6963f7d28e17f72"}])");
    for (int run = 1; run <= 2; ++run) {
        FromWeb(server.Base());
        ASSERT_TRUE(StepUntil([&] { return finishes >= run; }));
        EXPECT_EQ(events.back(), "finish true");
    }
    // Two runs of two requests each, manifest and file. A store recognised as up to date would
    // have made it 3.
    EXPECT_EQ(server.RequestCount(), 4u);
    EXPECT_EQ(Stored("AssetsBundle/UI/a.assetbundle"), "abc");
}

TEST_F(AssetsBundleUpdaterTest, UnsafeManifestPathsAreNeverFetchedOrWritten) {
    HttpTestServer server(mServed.Path());
    // Ways for a path to miss the store: climbing out at the start or in the middle, another top
    // folder, a backslash, an absolute path, and the bare folder without a file name.
    const char* unsafe[] = {"../escape.assetbundle",   "AssetsBundle/../escape.assetbundle",
                            "Other/x.assetbundle",     "AssetsBundle\\x.assetbundle",
                            "/tmp/escape.assetbundle", "AssetsBundle/"};
    AssetsBundleManifest manifest;
    for (const char* p : unsafe) manifest.Add(p, {"00000000000000000000000000000000", 1});
    manifest.Add("AssetsBundle/UI/ok.assetbundle", {NORVA::CryptUtils::Md5(std::string("ok")), 2});
    TempFolder::Write(mServed.Path() / "AssetsBundle/UI/ok.assetbundle", "ok");
    TempFolder::Write(mServed.Path() / "AssetsBundle/Manifest.json", manifest.ToJson());
    // The same manifest is packaged as well, so the forced replacement below has to refuse the
    // same paths.
    TempFolder::Write(Streaming() / "AssetsBundle/Manifest.json", manifest.ToJson());
    FromWeb(server.Base());
    ASSERT_TRUE(RunToFinish());
    // One good entry among the refused ones is still fetched: a bad path is skipped and does not
    // end the run, which also finishes normally.
    EXPECT_EQ(server.Paths(),
              (std::vector<std::string>{"/AssetsBundle/Manifest.json", "/AssetsBundle/UI/ok.assetbundle"}));
    // Checked before the forced replacement, which reads the same six paths again and could add to
    // the count.
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "refusing the manifest path"), 6);
    // ok.assetbundle itself was not put in the streaming folder, so true here does not mean that
    // each listed file was copied.
    EXPECT_TRUE(mUpdater->ForceReplaceBundleFromStreamingAssets());
    EXPECT_FALSE(fs::exists(mPersistent.Path().parent_path() / "escape.assetbundle"));
    EXPECT_FALSE(fs::exists(mPersistent.Path() / "escape.assetbundle"));
    EXPECT_FALSE(fs::exists(mPersistent.Path() / "Other"));
    EXPECT_FALSE(fs::exists("/tmp/escape.assetbundle"));
}

TEST_F(AssetsBundleUpdaterTest, ForcedReplacementDeletesOnlyOnceTheManifestIsRead) {
    Publish(mPersistent.Path(), {{"AssetsBundle/UI/keep.assetbundle", "keep"}});
    // No packaged manifest exists yet, so the call fails before deleting anything and the old
    // store stays whole.
    EXPECT_FALSE(mUpdater->ForceReplaceBundleFromStreamingAssets());
    EXPECT_EQ(Stored("AssetsBundle/UI/keep.assetbundle"), "keep");
    Publish(Streaming(), {{"AssetsBundle/Model/m.assetbundle", std::string(20000, 'm'), true}});
    // With no persistent folder there is no store to replace; this must fail without touching the
    // one used before.
    engine::Application::SetPersistentDataPath("");
    EXPECT_FALSE(mUpdater->ForceReplaceBundleFromStreamingAssets());
    engine::Application::SetPersistentDataPath(mPersistent.Path());
    EXPECT_EQ(Stored("AssetsBundle/UI/keep.assetbundle"), "keep");
    EXPECT_TRUE(mUpdater->ForceReplaceBundleFromStreamingAssets());
    // A successful replacement clears the old store first, so a file the new manifest does not
    // list disappears.
    EXPECT_FALSE(fs::exists(mPersistent.Path() / "AssetsBundle/UI/keep.assetbundle"));
    // The folders are made again after the deletion, even those that receive no file.
    EXPECT_TRUE(fs::is_directory(mPersistent.Path() / "AssetsBundle/Scene"));
    EXPECT_EQ(Stored("AssetsBundle/Model/m.assetbundle"), std::string(20000, 'm'));
}

}  // namespace
