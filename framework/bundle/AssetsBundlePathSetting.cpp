/*
 * Derives the paths of the bundle store from the persistent data folder. Root and Below hand on an
 * empty string while that folder is unset, and EnsurePath turns it into a logged error. Nothing is
 * cached, so each call follows the current setting and tries again to create a missing folder.
 */
#include "framework/bundle/AssetsBundlePathSetting.h"

#include <filesystem>

#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

namespace NORVA {
namespace {
// Empty while the persistent folder is unset: the store is never placed at "/AssetsBundle".
std::string Root() {
    const auto& persistent = engine::Application::PersistentDataPath();
    if (persistent.empty()) return "";
    return persistent.string() + "/AssetsBundle";
}
std::string Below(const std::string& sub) {
    const std::string root = Root();
    // Adding "/Model" to an empty root would name a folder at the top of the file system.
    return root.empty() ? root : root + sub;
}
}  // namespace

std::string AssetsBundlePathSetting::EnsurePath(const std::string& path) {
    if (path.empty()) {
        engine::Debug::LogError("AssetsBundlePathSetting: the persistent data folder is not set");
        return path;
    }
    std::error_code ec;
    // An existing folder is no error here. After a failure the path is still returned, so the
    // caller notices only when it uses a file there.
    std::filesystem::create_directories(path, ec);
    if (ec) engine::Debug::LogError("AssetsBundlePathSetting: cannot create " + path + ": " + ec.message());
    return path;
}

std::string AssetsBundlePathSetting::AssetsBundleRootPath() { return EnsurePath(Root()); }
std::string AssetsBundlePathSetting::ModelPath() { return EnsurePath(Below("/Model")); }
std::string AssetsBundlePathSetting::UIPath() { return EnsurePath(Below("/UI")); }
std::string AssetsBundlePathSetting::ScenePath() { return EnsurePath(Below("/Scene")); }
std::string AssetsBundlePathSetting::ConfigDataFilePath() { return Below("/ConfigData.assetbundle"); }

void AssetsBundlePathSetting::EnsureAllPath() {
    // These are called only for the folders they create; the root comes into being as their
    // parent.
    ModelPath();
    UIPath();
    ScenePath();
}

}  // namespace NORVA
