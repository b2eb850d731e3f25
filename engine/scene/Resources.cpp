#include "engine/scene/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ResourcePath.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct Asset {
    Ref<GameObject> object;
    std::string path;  // resource path, as given
};

struct ResourceState {
    // Keyed by the full file path, so a change of data folder never serves stale data.
    std::unordered_map<std::string, std::shared_ptr<const Resources::TemplateFile>> templates;
    // Resource path -> the template found there under `templateFolder`, so that
    // instantiating a template again asks the file system nothing and copies nothing.
    std::unordered_map<std::string, std::shared_ptr<const Resources::TemplateFile>> templateFiles;
    std::string templateFolder;  // the data folder that `templateFiles` was filled from
    std::unordered_map<std::string, Asset> assets;
    std::unordered_map<uint64_t, std::string> assetPaths;  // asset instance id -> resource path
    std::unordered_map<std::string, std::shared_ptr<const TextAsset>> texts;
    // Folders searched before the data folder, the latest added first (loaded asset bundles).
    std::vector<fs::path> searchRoots;
    // <data folder>/resources, and the data folder it was made from.
    std::string rootFolder;
    fs::path root;
    std::string rootString;
    bool resetHooked = false;
};

ResourceState& State() {
    static ResourceState s;
    if (!s.resetHooked) {
        s.resetHooked = true;
        Player::AddResetHandler([] { Resources::ClearCache(); });
    }
    return s;
}

// Refreshes the cached resources folder when the data folder changed.
ResourceState& StateWithRoot() {
    ResourceState& s = State();
    const fs::path& folder = Application::DataFolder();
    if (s.root.empty() || folder.native() != s.rootFolder) {
        s.rootFolder = folder.native();
        s.root = folder / "resources";
        s.rootString = s.root.string();
    }
    return s;
}

bool CheckPath(const std::string& path, const char* what) {
    if (const char* reason = UnsafeDataPathReason(path)) {
        Debug::LogError(std::string("Resources: refusing ") + what + " path '" + ShownPath(path) + "': " + reason);
        return false;
    }
    return true;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The template at a resource path, or null (with a log line).
// `quiet`: a missing file is no warning.
const std::shared_ptr<const Resources::TemplateFile>* FindTemplateEntry(const std::string& path, bool quiet = false) {
    ResourceState& s = StateWithRoot();
    if (s.templateFolder != s.rootFolder) {
        s.templateFiles.clear();
        s.templateFolder = s.rootFolder;
    }
    if (auto known = s.templateFiles.find(path); known != s.templateFiles.end()) return &known->second;
    if (!CheckPath(path, "template")) return nullptr;
    fs::path file = Resources::ResolvePath(path, {".json"});
    if (file.empty()) {
        if (!quiet)
            Debug::LogWarning("Resources: no template at '" + path + "' (looked for " +
                              (Resources::Root() / path).string() + ".json)");
        return nullptr;
    }
    std::string fileName = file.string();
    std::shared_ptr<const Resources::TemplateFile> entry;
    if (auto it = s.templates.find(fileName); it != s.templates.end()) {
        entry = it->second;
    } else {
        json doc;
        std::string error;
        if (!SceneLoader::ReadJsonFile(file, doc, error)) {
            Debug::LogError("Resources: cannot read template '" + path + "' (" + fileName + "): " + error);
            return nullptr;
        }
        auto made =
            std::make_shared<Resources::TemplateFile>(Resources::TemplateFile{file, fileName, std::move(doc), {}});
        made->prepared = SceneLoader::Prepare(made->doc);
        entry = std::move(made);
        s.templates.emplace(fileName, entry);
    }
    return &(s.templateFiles[path] = std::move(entry));
}

std::shared_ptr<const json> TemplateDoc(const std::string& path, fs::path* fileOut = nullptr) {
    const std::shared_ptr<const Resources::TemplateFile>* known = FindTemplateEntry(path);
    if (!known) return nullptr;
    if (fileOut) *fileOut = (*known)->file;
    return std::shared_ptr<const json>(*known, &(*known)->doc);
}
}  // namespace

const std::vector<std::string>& Resources::TextExtensions() {
    static const std::vector<std::string> exts = {".txt", ".json", ".bytes", ".csv", ".xml"};
    return exts;
}

std::shared_ptr<const nlohmann::json> Resources::TemplateDocument(const std::string& path, fs::path* file) {
    return TemplateDoc(path, file);
}

std::shared_ptr<const Resources::TemplateFile> Resources::FindTemplate(const std::string& path) {
    const std::shared_ptr<const TemplateFile>* known = FindTemplateEntry(path);
    return known ? *known : nullptr;
}

const fs::path& Resources::Root() { return StateWithRoot().root; }

const std::string& Resources::RootString() { return StateWithRoot().rootString; }

namespace {
bool IsRegularFile(const std::string& file) {
    struct stat info;
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The candidates are put together in one kept buffer (`root / relativePath`
// plus each extension), so that a look-up builds no path until it finds one.
fs::path ResolveIn(const fs::path& root, const std::string& relativePath, const std::vector<std::string>& extensions) {
    static std::string s_candidate;
    std::string& candidate = s_candidate;
    candidate.assign(root.native());
    if (!candidate.empty() && candidate.back() != '/') candidate.push_back('/');
    candidate.append(relativePath);
    const size_t baseLength = candidate.size();
    for (const auto& ext : extensions) {
        candidate.resize(baseLength);
        candidate.append(ext);
        if (IsRegularFile(candidate)) return fs::path(candidate);
    }
    candidate.resize(baseLength);
    for (const auto& ext : extensions)
        if (EndsWith(relativePath, ext) && IsRegularFile(candidate)) return fs::path(candidate);
    return {};
}
}  // namespace

fs::path Resources::ResolvePath(const std::string& relativePath, const std::vector<std::string>& extensions) {
    if (!CheckPath(relativePath, "resource")) return {};
    const auto& roots = State().searchRoots;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (fs::path found = ResolveIn(*it, relativePath, extensions); !found.empty()) return found;
    return ResolveIn(Root(), relativePath, extensions);
}

void Resources::AddSearchRoot(const fs::path& folder) {
    ResourceState& s = State();
    s.searchRoots.push_back(folder);
    s.templateFiles.clear();  // a path may now name another file
}

void Resources::RemoveSearchRoot(const fs::path& folder) {
    ResourceState& s = State();
    s.searchRoots.erase(std::remove(s.searchRoots.begin(), s.searchRoots.end(), folder), s.searchRoots.end());
    s.templateFiles.clear();
}

GameObject* Resources::InstantiateTemplate(const std::string& path, Transform* parent,
                                           const SceneLoader::EntryFilter* filter) {
    // Held for the build: a component's Awake may clear the cache meanwhile.
    const std::shared_ptr<const TemplateFile> entry = FindTemplate(path);
    if (!entry) return nullptr;
    return SceneLoader::BuildTemplate(entry->doc, entry->fileName, parent, "(Clone)", filter, entry->prepared.get());
}

namespace {
GameObject* LoadAsset(const std::string& path, bool quiet) {
    const std::shared_ptr<const Resources::TemplateFile>* known = FindTemplateEntry(path, quiet);
    if (!known) return nullptr;
    const std::shared_ptr<const Resources::TemplateFile> entry = *known;  // held for the build
    ResourceState& s = State();
    auto it = s.assets.find(entry->fileName);
    if (it != s.assets.end()) {
        if (GameObject* go = it->second.object.Get()) return go;
        s.assets.erase(it);  // the world was cleared since
    }
    GameObject* asset = nullptr;
    {
        CreationSceneScope scope(World::kAssetScene);
        asset = SceneLoader::BuildTemplate(entry->doc, entry->fileName, nullptr, "", nullptr, entry->prepared.get());
    }
    if (!asset) return nullptr;
    s.assets[entry->fileName] = {Ref<GameObject>(asset), path};
    s.assetPaths[asset->GetInstanceID()] = path;
    return asset;
}
}  // namespace

GameObject* Resources::Load(const std::string& path) { return LoadAsset(path, false); }

GameObject* Resources::LoadIfPresent(const std::string& path) { return LoadAsset(path, true); }

std::string Resources::PathOfAsset(const GameObject* asset) {
    if (!asset) return {};
    ResourceState& s = State();
    auto it = s.assetPaths.find(asset->GetInstanceID());
    return it == s.assetPaths.end() ? std::string() : it->second;
}

GameObject* Resources::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Debug::LogError("Resources: the object to instantiate is null");
        return nullptr;
    }
    std::string path = PathOfAsset(original);
    // Rebuilding from the file gives the copy its own references between its
    // objects; a member-wise copy would point them at the asset.
    if (!path.empty()) return InstantiateTemplate(path, parent);
    return GameObject::Instantiate(original, parent);
}

std::shared_ptr<const TextAsset> Resources::LoadText(const std::string& path) {
    if (!CheckPath(path, "text")) return nullptr;
    fs::path file = ResolvePath(path, TextExtensions());
    if (file.empty()) {
        Debug::LogWarning("Resources: no text resource at '" + path + "' (looked in " + Root().string() +
                          " for .txt, .json, .bytes, .csv, .xml)");
        return nullptr;
    }
    ResourceState& s = State();
    auto it = s.texts.find(file.string());
    if (it != s.texts.end()) return it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("Resources: cannot open " + file.string());
        return nullptr;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    auto asset = std::make_shared<const TextAsset>(file.stem().string(), buf.str());
    s.texts.emplace(file.string(), asset);
    return asset;
}

bool Resources::Exists(const std::string& path) {
    if (!CheckPath(path, "resource")) return false;
    return !ResolvePath(path, TextExtensions()).empty();
}

void Resources::ClearCache() {
    ResourceState& s = State();
    // Assets are objects of the world: gone when the world is cleared, which
    // a reset does first; otherwise destroy them here.
    for (auto& [key, a] : s.assets)
        if (GameObject* go = a.object.Get()) Object::DestroyImmediate(go);
    s.templates.clear();
    s.templateFiles.clear();
    s.assets.clear();
    s.assetPaths.clear();
    s.texts.clear();
    Mesh::ClearLoadCache();
}

}  // namespace engine
