#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/PropertyList.h"

namespace NORVA {

// The outfit snapshots of the roles: each is a folder below one snapshots
// folder in the persistent-data folder, holding "role.plist" (the worn keys)
// and copies of painted PNGs. A snapshot is named, never given by path.
class RoleSnapshot {
public:
    static constexpr const char* kSnapshotsFolder = "RoleSnapshots";
    static constexpr const char* kFileName = "role.plist";
    static constexpr const char* kRoleKeyEntry = "RoleKey";

    // The snapshot folder of a name; empty (with an error naming `caller`)
    // for an empty name, a separator, "..", NUL, ".", or no persistent folder.
    static std::filesystem::path Folder(const std::string& name, const char* caller);
    // Makes the folder and writes the file beside and renamed; false with an error.
    static bool Write(const std::filesystem::path& folder, const engine::PListValue& dict, const char* caller);
    // The root dictionary; nullopt when the file is missing (quietly) or does
    // not parse or is no dictionary (error).
    static std::optional<engine::PListValue> Read(const std::filesystem::path& folder, const char* caller);
    // Removes the folder without following links; a missing folder is no error.
    static bool Remove(const std::string& name, const char* caller);
    // Copies a PNG of the persistent-data folder into the snapshot folder
    // (made if missing); false with an error.
    static bool CopyPicture(const std::string& pictureName, const std::filesystem::path& folder, const char* caller);
    // Whether the persistent-data folder holds the PNG of that name.
    static bool HasPicture(const std::string& pictureName);

    template <class Role>
    static typename Role::E_DressUpType SlotNamed(const std::string& name) {
        using E = typename Role::E_DressUpType;
        for (int i = 1; i < static_cast<int>(E::Count); ++i)
            if (Role::ConversionDressUpToString(static_cast<E>(i)) == name) return static_cast<E>(i);
        return E::Count;
    }
};

}  // namespace NORVA
