#pragma once
#include <string>

namespace NORVA {

// The local asset-bundle store below the persistent data folder. Each folder
// property creates its folder (parents included) when missing and returns it
// without a trailing separator; a folder that cannot be made is logged.
// While the persistent data folder is unset every path is empty.
class AssetsBundlePathSetting {
public:
    // <persistent>/AssetsBundle
    static std::string AssetsBundleRootPath();
    static std::string ModelPath();
    static std::string UIPath();
    static std::string ScenePath();
    // <root>/ConfigData.assetbundle (a file; nothing is created).
    static std::string ConfigDataFilePath();

    static std::string EnsurePath(const std::string& path);
    static void EnsureAllPath();
};

}  // namespace NORVA
