#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The list of asset-bundle files: relative path -> MD5 digest and size, in the
// order of the JSON array it was read from. The file form is an array of
// {"path": ..., "size": "<decimal>", "hash": "<upper-case MD5>"}.
class AssetsBundleManifest {
public:
    struct BundleInfo {
        BundleInfo(std::string _hash, int64_t _size) : hash(std::move(_hash)), size(_size) {}
        // MD5 of the file as it lies in the store, after any unpacking.
        std::string hash;
        // The size as served (for listeners only).
        int64_t size;
    };
    using Entries = std::vector<std::pair<std::string, BundleInfo>>;

    AssetsBundleManifest() = default;

    // In insertion order.
    Entries ResHashValues;

    // Reads the JSON array into a new table that replaces ResHashValues only
    // when every element was read ("size" as a string or a number); else the
    // table stays as it was and the result is false, with an error.
    // A path given twice fails the whole text.
    bool Serialize(const std::string& json);
    // The compact JSON array (members path, size, hash; values as strings).
    std::string ToJson() const;
    // The entry of a path, or null.
    const BundleInfo* Find(const std::string& path) const;
    // Adds an entry; false when the path is already listed.
    bool Add(const std::string& path, BundleInfo info);
};
