/*
 * Loads typed assets from JSON files and keeps them in one process-wide cache keyed by resource
 * path. LoadAs looks in the cache first, then resolves and reads the file, checks the declared
 * type, builds the object with the caller's factory and fills its fields by name. PathsBelow lists
 * paths in the form LoadAs takes, which is how a whole folder gets loaded. A player reset empties
 * the cache, so later loads read the files again.
 */
#include "engine/scene/DataAsset.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValue.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ResourcePath.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE_EMPTY(DataAsset)

namespace {
std::unordered_map<std::string, std::shared_ptr<DataAsset>>& Cache() {
    // Allocated once and never freed, so the cache stays usable while other static objects are
    // being destroyed.
    static auto* s_cache = new std::unordered_map<std::string, std::shared_ptr<DataAsset>>();
    return *s_cache;
}
}  // namespace

void DataAsset::ClearCache() { Cache().clear(); }

std::shared_ptr<DataAsset> DataAsset::LoadAs(const std::string& path, const TypeInfo& type, const Factory& make,
                                             bool reportOtherType) {
    if (auto it = Cache().find(path); it != Cache().end()) {
        // A cached asset is shared: every caller gets the same object, so a change made through
        // one pointer shows through the others.
        if (it->second->GetTypeInfo().IsA(type)) return it->second;
        if (reportOtherType)
            Debug::LogError("DataAsset: '" + path + "' is a " + it->second->GetTypeInfo().name + ", not a " +
                            type.name);
        return nullptr;
    }
    const std::filesystem::path file = Resources::ResolvePath(path, {".json"});
    if (file.empty()) {
        Debug::LogError("DataAsset: no asset at '" + path + "'");
        return nullptr;
    }
    nlohmann::json doc;
    std::string error;
    if (!SceneLoader::ReadJsonFile(file, doc, error)) {
        Debug::LogError("DataAsset: '" + path + "' cannot be read: " + error);
        return nullptr;
    }
    const nlohmann::json* body = doc.is_object() && doc.contains("asset") ? &doc["asset"] : nullptr;
    if (!body || !body->is_object() || !body->contains("type") || !(*body)["type"].is_string()) {
        Debug::LogError("DataAsset: '" + path + "' has no {\"asset\": {\"type\": ...}}");
        return nullptr;
    }
    const std::string typeName = (*body)["type"].get<std::string>();
    // The name must match exactly, because make() builds the requested type itself and the fields
    // are looked up in that type's table.
    if (typeName != type.name) {
        if (reportOtherType) Debug::LogError("DataAsset: '" + path + "' is a " + typeName + ", not a " + type.name);
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = make();
    asset->mPath = path;
    asset->SetName(std::filesystem::path(path).filename().string());
    for (const auto& [key, value] : body->items()) {
        if (key == "type") continue;
        const FieldEntry* field = type.FindField(key);
        if (!field) {
            // An unknown or unusable field costs only a warning; the asset still loads and that
            // field is left to what the factory and setter gave it.
            Debug::LogWarning("DataAsset: '" + path + "': " + type.name + " has no field '" + key + "'");
            continue;
        }
        JsonReadContext where(path, type.name, key);
        try {
            field->set(asset.get(), value);
        } catch (const std::exception& e) {
            Debug::LogWarning("DataAsset: '" + path + "': unusable '" + key + "': " + e.what());
        }
    }
    // Only a finished asset is cached. Failed loads return earlier, so a later call tries the file
    // again.
    Cache().emplace(path, asset);
    return asset;
}

std::vector<std::string> DataAsset::PathsBelow(const std::string& folder) {
    std::vector<std::string> out;
    const std::filesystem::path root = Resources::Root();
    if (const char* why = UnsafeDataPathReason(folder)) {
        Debug::LogError("DataAsset: refused folder '" + ShownPath(folder) + "': " + why);
        return out;
    }
    const std::filesystem::path dir = root / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    // The error_code overloads keep a file system error from throwing; a failed step ends the walk
    // with the paths found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // Relative to the resource root, not to the folder asked for: items/sword.json below the
        // root becomes "items/sword", even when listing "items".
        std::filesystem::path rel = it->path().lexically_relative(root);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // By asset name (the file name), then by path for equal names.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        // Folders count only for ties: "b/apple" comes before "a/pear".
        const std::string na = std::filesystem::path(a).filename().string();
        const std::string nb = std::filesystem::path(b).filename().string();
        return na != nb ? na < nb : a < b;
    });
    return out;
}

ENGINE_ON_LINK(DataAsset) {
    Player::AddResetHandler([] { DataAsset::ClearCache(); });
}

}  // namespace engine
