/*
 * Converts the bundle list between JSON and an ordered table of paths. Serialize fills a temporary
 * manifest through Add and moves its table over only after the last element. Add relies on Find, a
 * linear search, so reading time grows with the square of the number of entries.
 */
#include "framework/bundle/AssetsBundleManifest.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/runtime/Debug.h"

namespace {

// The whole text must be a decimal number: "120" gives 120, while "120 KB" stops at the space and
// is refused. A fraction such as 1.5 is neither an integer nor a string and fails too.
bool ParseSize(const nlohmann::json& v, int64_t& out) {
    if (v.is_number_integer()) {
        out = v.get<int64_t>();
        return true;
    }
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

bool Fail(const std::string& why) {
    engine::Debug::LogError("AssetsBundleManifest: " + why);
    return false;
}

}  // namespace

bool AssetsBundleManifest::Serialize(const std::string& json) {
    // The last argument turns exceptions off, so a syntax error shows up as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) return Fail("the manifest is not a JSON array");
    AssetsBundleManifest fresh;
    for (const auto& e : doc) {
        if (!e.is_object()) return Fail("an entry is not an object");
        auto path = e.find("path"), hash = e.find("hash"), size = e.find("size");
        if (path == e.end() || hash == e.end() || size == e.end() || !path->is_string() || !hash->is_string())
            return Fail("an entry lacks a path, hash or size");
        int64_t bytes = 0;
        if (!ParseSize(*size, bytes)) return Fail("the size of '" + path->get<std::string>() + "' is not an integer");
        if (!fresh.Add(path->get<std::string>(), BundleInfo(hash->get<std::string>(), bytes)))
            return Fail("the path '" + path->get<std::string>() + "' is listed twice");
    }
    ResHashValues = std::move(fresh.ResHashValues);
    return true;
}

std::string AssetsBundleManifest::ToJson() const {
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    // The ordered JSON type keeps the members in this order, and the size goes out as text, which
    // ParseSize reads back.
    for (const auto& [path, info] : ResHashValues)
        doc.push_back({{"path", path}, {"size", std::to_string(info.size)}, {"hash", info.hash}});
    return doc.dump();
}

// The pointer leads into the vector, so it is valid only until an entry is added or the table is
// replaced.
const AssetsBundleManifest::BundleInfo* AssetsBundleManifest::Find(const std::string& path) const {
    for (const auto& [p, info] : ResHashValues)
        if (p == path) return &info;
    return nullptr;
}

bool AssetsBundleManifest::Add(const std::string& path, BundleInfo info) {
    if (Find(path)) return false;
    ResHashValues.emplace_back(path, std::move(info));
    return true;
}
