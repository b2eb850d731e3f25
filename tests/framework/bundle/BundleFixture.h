#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "fixtures/EngineTest.h"
#include "fixtures/TempFolder.h"
#include "framework/bundle/AssetsBundleManifest.h"
#include "framework/crypt/CryptUtils.h"

// A data folder (with its streaming-assets folder), a persistent folder and a
// folder served over HTTP, each fresh for the test; manifests are written into
// a chosen folder from (path, content) pairs.
class BundleFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mPreviousData = engine::Application::DataFolder();
        mPreviousPersistent = engine::Application::PersistentDataPath();
        engine::Application::SetDataFolder(mData.Path());
        engine::Application::SetPersistentDataPath(mPersistent.Path());
    }
    void TearDown() override {
        engine::Application::SetDataFolder(mPreviousData);
        engine::Application::SetPersistentDataPath(mPreviousPersistent);
        EngineTest::TearDown();
    }
    std::filesystem::path Streaming() const { return engine::Application::StreamingAssetsPath(); }

    struct Entry {
        std::string path;
        std::string content;  // what the store must hold
        bool packed = false;  // served LZMA-packed
    };
    // Writes the files and "AssetsBundle/Manifest.json" below `folder`.
    static void Publish(const std::filesystem::path& folder, const std::vector<Entry>& entries) {
        AssetsBundleManifest manifest;
        for (const auto& e : entries) {
            const std::filesystem::path file = folder / e.path;
            TempFolder::Write(file, e.content);
            if (e.packed) NORVA::CryptUtils::CompressFileLZMA(file.string(), file.string());
            manifest.Add(e.path,
                         {NORVA::CryptUtils::Md5(e.content), static_cast<int64_t>(std::filesystem::file_size(file))});
        }
        TempFolder::Write(folder / "AssetsBundle/Manifest.json", manifest.ToJson());
    }
    std::string Stored(const std::string& path) const { return TempFolder::Read(mPersistent.Path() / path); }

    TempFolder mData{"bundle_data"};
    TempFolder mPersistent{"bundle_store"};
    TempFolder mServed{"bundle_served"};
    std::filesystem::path mPreviousData, mPreviousPersistent;
};
