/*
 * Queues scene loads and unloads and carries them out at a later frame start, in the order they
 * were requested. A load request passes through ResolveSource, which picks a builder, a document
 * or a file, and lands in State::pending; the ProcessPending frame hook then hands it to
 * ExecuteLoad, or an unload to ExecuteUnload. Those two create or destroy objects through World,
 * keep State::loaded in step, invoke the events and complete the operation. The shared State sits
 * behind S(), and the hook must be in place before the queue can drain, so requesting functions
 * call EnsureHooked first.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ResourcePath.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kStartSceneHandle = 1;  // the world's active scene before any load
// Handles count up from here and are not reused until Reset starts again at 2. A Scene value kept
// across a reset can therefore compare equal to a different, later scene.
constexpr int kFirstLoadedHandle = 2;

// One position of the build list. Both strings are empty for a refused entry, which holds its
// index but matches no name lookup.
struct BuildEntry {
    std::string name;   // last part of the entry
    std::string entry;  // as listed: a path below the scenes folder, without extension
};

// Where a scene's content comes from. ResolveSource sets at most one of the three, and ExecuteLoad
// relies on that: without a builder or a document it reads the file.
struct Source {
    std::function<void()> builder;
    std::shared_ptr<const json> doc;
    fs::path file;
    bool Valid() const { return builder || doc || !file.empty(); }
};

// A queued request. A load uses name, buildIndex, mode and source; for an unload the handle
// decides which scene goes. `op` is the same object the caller was given, so progress and
// completion reach the caller through it.
struct Pending {
    enum Kind { Load, Unload } kind = Load;
    std::string name;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    Source source;
    int unloadHandle = 0;
    AsyncOperationPtr op;
};

struct State {
    std::vector<BuildEntry> build;
    std::optional<fs::path> scenesFolder;
    std::unordered_map<std::string, std::function<void()>> builders;
    std::unordered_map<std::string, std::shared_ptr<const json>> docs;
    // Scene files as last read, by file, with their parsed documents: a load
    // whose file holds the same text again builds from the kept document.
    struct ReadFile {
        std::string text;
        std::shared_ptr<const json> doc;
    };
    std::unordered_map<std::string, ReadFile> files;
    // Oldest scene first, which decides lookups by name and the scene that takes over after an
    // unload. The list is empty only during a Single load, between removing the old scenes and
    // adding the new one.
    std::vector<Scene> loaded{Scene{kStartSceneHandle, "", -1, ""}};
    std::vector<Pending> pending;
    int nextHandle = kFirstLoadedHandle;
    bool hooked = false;
    Event<void(Scene, LoadSceneMode)> sceneLoaded;
    Event<void(Scene)> sceneUnloaded;
    Event<void(Scene, Scene)> activeSceneChanged;
};

// Created on first use, so a call made during the static initialization of another source file
// finds it ready.
State& S() {
    static State s;
    return s;
}

void ProcessPending();

// The scenes folder and `hooked` also stay: clearing `hooked` would make the next EnsureHooked add
// the frame hook a second time.
void Reset() {
    State& s = S();
    s.loaded = {Scene{kStartSceneHandle, "", -1, ""}};
    s.pending.clear();
    s.builders.clear();
    s.docs.clear();
    s.files.clear();
    s.nextHandle = kFirstLoadedHandle;
}

// Called at the top of the functions that configure, register or request something; the flag turns
// repeated calls into no-ops.
void EnsureHooked() {
    State& s = S();
    if (s.hooked) return;
    s.hooked = true;
    // Before other modules' frame-start work, so they see the new scene.
    Player::AddHook(FramePhase::FrameStart, ProcessPending, -1000);
    Player::AddResetHandler(Reset);
}

// Until Initialize sets a folder, the application's data folder is asked anew on each call.
fs::path ScenesFolder() {
    State& s = S();
    return s.scenesFolder ? *s.scenesFolder : Application::DataFolder() / "scenes";
}

// Gives refused requests a finished operation, so a caller neither has to check for null nor waits
// for something that will not run.
AsyncOperationPtr Completed() {
    auto op = std::make_shared<AsyncOperation>();
    op->Complete();
    return op;
}

// Accepts both forms of a listed scene: with "Home/Main" at index 3, "Main" and "Home/Main" both
// give 3. The first match in list order wins, so of two entries with the same last part the later
// one is reached by its full entry or its index.
int FindBuildIndex(const std::string& name) {
    const auto& build = S().build;
    if (name.empty()) return -1;
    for (size_t i = 0; i < build.size(); ++i)
        if (!build[i].name.empty() && (build[i].name == name || build[i].entry == name)) return static_cast<int>(i);
    return -1;
}

// What a load of `name` would build; invalid when the name is unknown.
Source ResolveSource(const std::string& name, int buildIndex) {
    State& s = S();
    Source src;
    // A registration under the name of a build entry replaces its file, while the scene still gets
    // the build index. The choice is made at request time and copied into the request, so
    // unregistering the name afterwards does not affect a load already queued.
    if (auto it = s.builders.find(name); it != s.builders.end()) {
        src.builder = it->second;
    } else if (auto jt = s.docs.find(name); jt != s.docs.end()) {
        src.doc = jt->second;
    } else if (buildIndex >= 0) {
        src.file = ScenesFolder() / (s.build[static_cast<size_t>(buildIndex)].entry + ".json");
    }
    return src;
}

// The pointer leads into State::loaded and is invalid once that vector changes, so callers that go
// on to change the list copy the Scene first.
const Scene* FindLoaded(int handle) {
    for (const Scene& sc : S().loaded)
        if (sc.handle == handle) return &sc;
    return nullptr;
}

// The fixed number of passes keeps a handler that creates an object on every destruction from
// looping forever; whatever remains after the fourth pass is reported.
void DestroySceneObjects(int handle) {
    World& w = World::Get();
    // Destroy handlers may create objects in the dying scene; a few passes take those too.
    for (int pass = 0; pass < 4; ++pass) {
        if (w.RootObjects(handle).empty()) return;
        w.DestroyScene(handle);
    }
    if (!w.RootObjects(handle).empty())
        Debug::LogWarning("SceneManager: objects created while scene " + std::to_string(handle) +
                          " was being destroyed were left behind");
}

void RemoveLoaded(int handle) {
    auto& v = S().loaded;
    v.erase(std::remove_if(v.begin(), v.end(), [handle](const Scene& sc) { return sc.handle == handle; }), v.end());
}

// The parsed document of a scene file, parsed again only when its text
// changed since the last read; null with the reason when it cannot be read.
std::shared_ptr<const json> ReadSceneFile(const fs::path& file, std::string& error) {
    State& s = S();
    const std::string key = file.string();
    std::error_code ec;
    std::ifstream in;
    if (fs::is_regular_file(file, ec)) in.open(file, std::ios::binary);
    if (!in) {
        // Says why, as any other read of a data file does.
        s.files.erase(key);
        json unused;
        SceneLoader::ReadJsonFile(file, unused, error);
        return nullptr;
    }
    std::string text(std::istreambuf_iterator<char>(in), {});
    // The file's text is read on every load and compared in full, so an edited file takes effect
    // with the next load; unchanged text saves the parsing, not the reading.
    if (auto known = s.files.find(key); known != s.files.end() && known->second.text == text) return known->second.doc;
    std::shared_ptr<const json> parsed;
    try {
        parsed = std::make_shared<const json>(json::parse(text));
    } catch (const json::exception& e) {
        s.files.erase(key);
        error = e.what();
        return nullptr;
    }
    // The returned pointer shares ownership with this entry, so a caller's document outlives a
    // later replacement or Reset.
    s.files[key] = {std::move(text), parsed};
    return parsed;
}

void ExecuteLoad(Pending& p) {
    State& s = S();
    World& w = World::Get();
    // Keeps the file's document alive for the whole build, since `doc` is a bare pointer and Reset
    // empties State::files. A registered document is held by p.source in the same way.
    std::shared_ptr<const json> fileDoc;
    const json* doc = p.source.doc.get();
    std::string label = "scene '" + p.name + "'";
    // The file has to be read before the Single branch below: returning here leaves the loaded
    // scenes as they are and uses up no handle.
    if (!p.source.builder && !doc) {
        std::string error;
        fileDoc = ReadSceneFile(p.source.file, error);
        if (!fileDoc) {
            Debug::LogError("Scene '" + p.name + "' couldn't be loaded because its data could not be read from " +
                            p.source.file.string() + ": " + error);
            p.op->Complete();
            return;
        }
        doc = fileDoc.get();
        label = p.source.file.string();
    }

    // Taken before the old scenes leave the list; afterwards a lookup of the active handle would
    // give a scene without its name.
    Scene previousActive = SceneManager::GetActiveScene();
    Scene scene{s.nextHandle++, p.name, p.buildIndex, p.source.file.string()};
    if (p.mode == LoadSceneMode::Single) {
        // A copy, because RemoveLoaded erases from s.loaded during the loop. Each scene leaves the
        // list before its event, so listeners see IsLoaded() as false. Objects kept across loads
        // belong to no listed scene and are not touched.
        std::vector<Scene> old = s.loaded;
        for (const Scene& sc : old) {
            DestroySceneObjects(sc.handle);
            RemoveLoaded(sc.handle);
            s.sceneUnloaded.Invoke(sc);
        }
        w.SetActiveSceneHandle(scene.handle);
    }
    s.loaded.push_back(scene);
    p.op->SetProgress(0.9f);

    // Objects made by the builder, and by Awake/OnEnable of what it built, go to the new scene.
    w.SetCreationSceneHandle(scene.handle);
    w.BeginAwakeBatch();
    // An exception derived from std::exception is logged and the load carries on: what was built
    // so far stays, the awake batch is closed, the events run and the operation completes.
    try {
        if (p.source.builder) p.source.builder();
        else SceneLoader::Build(*doc, label);
    } catch (const std::exception& e) {
        Debug::LogError("Scene '" + p.name + "': building it failed: " + e.what());
    }
    // The batch ends while the creation handle is still set, because ending it wakes the new
    // objects and their Awake may create more. Clearing the handle first would lose the new scene
    // for those, which matters in Additive mode, where another scene is active.
    w.EndAwakeBatch();
    w.SetCreationSceneHandle(World::kNoScene);

    if (p.mode == LoadSceneMode::Single) s.activeSceneChanged.Invoke(previousActive, scene);
    s.sceneLoaded.Invoke(scene, p.mode);
    p.op->Complete();
}

void ExecuteUnload(Pending& p) {
    State& s = S();
    // The scene may have gone since the request, for example through a Single load queued earlier
    // or a second unload of the same scene. That counts as done, without an error.
    const Scene* found = FindLoaded(p.unloadHandle);
    if (!found) {
        p.op->Complete();
        return;
    }
    Scene scene = *found;
    // Checked here and not at the request, since earlier requests in the queue change the count.
    // With two scenes loaded and both unloads queued, the first succeeds and the second is
    // refused.
    if (s.loaded.size() <= 1) {
        Debug::LogError("Unloading the last loaded scene '" + scene.name + "' is not supported");
        p.op->Complete();
        return;
    }
    World& w = World::Get();
    DestroySceneObjects(scene.handle);
    RemoveLoaded(scene.handle);
    // The next active scene is chosen after the removal, so front() cannot be the one just
    // unloaded. ActiveSceneChanged runs before SceneUnloaded.
    if (w.ActiveSceneHandle() == scene.handle) {
        Scene next = s.loaded.front();
        w.SetActiveSceneHandle(next.handle);
        s.activeSceneChanged.Invoke(scene, next);
    }
    s.sceneUnloaded.Invoke(scene);
    p.op->Complete();
}

void ProcessPending() {
    State& s = S();
    if (s.pending.empty()) return;
    // Requests made while these run (say, by Awake) wait for the next frame.
    std::vector<Pending> batch;
    // The swap leaves `pending` free for new requests, and `batch` does not grow while `p` refers
    // into it.
    batch.swap(s.pending);
    size_t i = 0;
    for (; i < batch.size(); ++i) {
        Pending& p = batch[i];
        if (p.kind == Pending::Load && !p.op->AllowSceneActivation()) {
            // Held until activation is allowed; later requests queue behind it.
            p.op->SetProgress(0.9f);
            break;
        }
        if (p.kind == Pending::Load) ExecuteLoad(p);
        else ExecuteUnload(p);
    }
    // Puts back the held load and what follows it, ahead of requests made during this run. With A,
    // B (held) and C queued, and D requested by an Awake in A, A runs and the queue becomes B, C,
    // D.
    if (i < batch.size()) {
        std::vector<Pending> rest(std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i)),
                                  std::make_move_iterator(batch.end()));
        for (auto& p : s.pending) rest.push_back(std::move(p));
        s.pending = std::move(rest);
    }
}

// Shared end of the load functions. The name and index come in separately, so a load by index
// keeps its own entry even when another entry has the same name.
AsyncOperationPtr Request(const std::string& name, int buildIndex, LoadSceneMode mode) {
    EnsureHooked();
    Source src = ResolveSource(name, buildIndex);
    if (!src.Valid()) {
        Debug::LogError(
            "Scene '" + ShownPath(name) +
            "' couldn't be loaded because it has not been added to the build settings or registered in code");
        return Completed();
    }
    Pending p;
    p.kind = Pending::Load;
    p.name = name;
    p.buildIndex = buildIndex;
    p.mode = mode;
    p.source = std::move(src);
    p.op = std::make_shared<AsyncOperation>();
    AsyncOperationPtr op = p.op;
    S().pending.push_back(std::move(p));
    return op;
}

std::string NameOfEntry(const std::string& entry) {
    size_t slash = entry.rfind('/');
    return slash == std::string::npos ? entry : entry.substr(slash + 1);
}
}  // namespace

bool Scene::IsLoaded() const { return handle != 0 && FindLoaded(handle) != nullptr; }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    if (!IsValid()) return {};
    return World::Get().RootObjects(handle);
}

int Scene::RootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

bool SceneManager::Initialize(const std::filesystem::path& dataFolder) {
    EnsureHooked();
    // Set before the build list is read, so it holds even when one of the files fails.
    S().scenesFolder = dataFolder / "scenes";
    bool ok = SetBuildFile(dataFolder / "build.json");
    // `&=` does not short-circuit: the remaining files are still read after a failure, and the
    // result reports it.
    ok &= Layers::LoadFile(dataFolder / "layers.json");
    // The layer pairs name layers, so they come after the names.
    ok &= Physics::LoadLayerCollisionFile(dataFolder / "layer_collisions.json");
    return ok;
}

bool SceneManager::Initialize() { return Initialize(Application::DataFolder()); }

bool SceneManager::SetBuildFile(const std::filesystem::path& file) {
    EnsureHooked();
    // Cleared before reading, so a missing or malformed file leaves an empty list and not the
    // previous one.
    S().build.clear();
    json doc;
    std::string error;
    if (!SceneLoader::ReadJsonFile(file, doc, error)) {
        Debug::LogError("SceneManager: cannot read the build list " + file.string() + ": " + error);
        return false;
    }
    // Accepts a bare array as well as an object with a "scenes" array.
    const json* list = doc.is_array() ? &doc : nullptr;
    if (doc.is_object())
        if (auto it = doc.find("scenes"); it != doc.end() && it->is_array()) list = &*it;
    if (!list) {
        Debug::LogError("SceneManager: " + file.string() + " has no \"scenes\" array");
        return false;
    }
    std::vector<std::string> entries;
    bool ok = true;
    for (const json& e : *list) {
        if (!e.is_string()) {
            Debug::LogWarning("SceneManager: " + file.string() + ": skipping a build entry that is not a string");
            // One bad entry does not discard the list: the strings are still installed, and false
            // tells the caller that something was skipped.
            ok = false;
            continue;
        }
        entries.push_back(e.get<std::string>());
    }
    SetBuildScenes(entries);
    return ok;
}

void SceneManager::SetBuildScenes(const std::vector<std::string>& entries) {
    EnsureHooked();
    auto& build = S().build;
    build.clear();
    build.reserve(entries.size());
    std::unordered_set<std::string> names;  // so that a long list is read in linear time
    for (std::string e : entries) {
        // "Home/Main.json" becomes "Home/Main", since ResolveSource appends the extension again.
        // The path check below then sees the form that is stored.
        if (e.size() > 5 && e.compare(e.size() - 5, 5, ".json") == 0) e.resize(e.size() - 5);
        if (const char* reason = UnsafeDataPathReason(e)) {
            // Keeps the indices of the following scenes; this one cannot load.
            Debug::LogError("SceneManager: build entry '" + ShownPath(e) + "' refused: " + reason);
            build.push_back({"", ""});
            continue;
        }
        std::string name = NameOfEntry(e);
        // A repeated name is kept, as dropping it would shift the indices after it; lookups by
        // name find the first.
        if (!names.insert(name).second)
            Debug::LogWarning("SceneManager: the scene name '" + name + "' is listed twice");
        build.push_back({name, e});
    }
}

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }

std::string SceneManager::GetBuildSceneName(int buildIndex) {
    const auto& build = S().build;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build.size())) return {};
    return build[static_cast<size_t>(buildIndex)].name;
}

int SceneManager::GetBuildIndex(const std::string& name) { return FindBuildIndex(name); }

void SceneManager::RegisterScene(const std::string& name, std::function<void()> builder) {
    EnsureHooked();
    if (name.empty() || !builder) {
        Debug::LogError("SceneManager: RegisterScene needs a name and a builder");
        return;
    }
    // A name is held by one of the two maps at a time, so the latest registration wins whichever
    // kind it is.
    S().docs.erase(name);
    S().builders[name] = std::move(builder);
}

void SceneManager::RegisterSceneJson(const std::string& name, nlohmann::json doc) {
    EnsureHooked();
    if (name.empty()) {
        Debug::LogError("SceneManager: RegisterSceneJson needs a name");
        return;
    }
    S().builders.erase(name);
    S().docs[name] = std::make_shared<const json>(std::move(doc));
}

void SceneManager::UnregisterScene(const std::string& name) {
    S().builders.erase(name);
    S().docs.erase(name);
}

Scene SceneManager::GetActiveScene() { return GetSceneByHandle(World::Get().ActiveSceneHandle()); }

bool SceneManager::SetActiveScene(const Scene& scene) {
    const Scene* target = FindLoaded(scene.handle);
    if (!target) {
        Debug::LogError("SetActiveScene: the scene '" + scene.name + "' is not loaded");
        return false;
    }
    World& w = World::Get();
    // Setting the scene that is already active succeeds without an event.
    if (w.ActiveSceneHandle() == scene.handle) return true;
    Scene previous = GetActiveScene();
    Scene next = *target;
    w.SetActiveSceneHandle(next.handle);
    S().activeSceneChanged.Invoke(previous, next);
    return true;
}

// When the same scene was loaded additively more than once, the oldest copy is returned. An empty
// name finds the nameless start scene while that is loaded.
Scene SceneManager::GetSceneByName(const std::string& name) {
    for (const Scene& sc : S().loaded)
        if (sc.name == name) return sc;
    return {};
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    // Without this, -1 would match scenes outside the build list, such as the start scene.
    if (buildIndex < 0) return {};
    for (const Scene& sc : S().loaded)
        if (sc.buildIndex == buildIndex) return sc;
    return {};
}

Scene SceneManager::GetSceneByHandle(int handle) {
    if (handle == World::kKeptScene) return Scene{World::kKeptScene, "DontDestroyOnLoad", -1, ""};
    if (const Scene* sc = FindLoaded(handle)) return *sc;
    // A handle that is no longer listed still gives a valid Scene, with the handle but no name. A
    // SceneUnloaded listener can get this from GetActiveScene during a Single load.
    return handle == World::kNoScene || handle == World::kAssetScene ? Scene{} : Scene{handle, "", -1, ""};
}

int SceneManager::SceneCount() { return static_cast<int>(S().loaded.size()); }

Scene SceneManager::GetSceneAt(int index) {
    const auto& v = S().loaded;
    if (index < 0 || index >= static_cast<int>(v.size())) return {};
    return v[static_cast<size_t>(index)];
}

std::vector<Scene> SceneManager::GetLoadedScenes() { return S().loaded; }

Scene SceneManager::GetSceneOf(const GameObject* go) {
    if (!go) return {};
    return GetSceneByHandle(go->GetSceneHandle());
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { Request(name, FindBuildIndex(name), mode); }

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { LoadSceneAsync(buildIndex, mode); }

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Request(name, FindBuildIndex(name), mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string name = GetBuildSceneName(buildIndex);
    // Empty both for an index out of range and for a refused build entry.
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build settings (" +
                        std::to_string(SceneCountInBuildSettings()) + " scenes are listed)");
        return Completed();
    }
    return Request(name, buildIndex, mode);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const Scene& scene) {
    EnsureHooked();
    if (!FindLoaded(scene.handle)) {
        Debug::LogError("UnloadSceneAsync: the scene '" + scene.name + "' is not loaded");
        return Completed();
    }
    Pending p;
    p.kind = Pending::Unload;
    p.name = scene.name;
    p.unloadHandle = scene.handle;
    p.op = std::make_shared<AsyncOperation>();
    AsyncOperationPtr op = p.op;
    S().pending.push_back(std::move(p));
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    // Resolved to a handle now, against the scenes loaded now: a scene whose load is still queued
    // is not found.
    Scene sc = GetSceneByName(name);
    if (!sc.IsValid()) {
        Debug::LogError("UnloadSceneAsync: no loaded scene named '" + ShownPath(name) + "'");
        return Completed();
    }
    return UnloadSceneAsync(sc);
}

bool SceneManager::MoveGameObjectToScene(GameObject* go, const Scene& scene) {
    if (!go || !FindLoaded(scene.handle)) {
        Debug::LogError("MoveGameObjectToScene: needs an object and a loaded scene");
        return false;
    }
    // A child belongs to the scene of its root, so it has to be detached from its parent before it
    // can move.
    if (go->GetTransform()->GetParent()) {
        Debug::LogError("MoveGameObjectToScene: only root objects can be moved (" + go->GetName() + ")");
        return false;
    }
    World::Get().SetRootScene(go, scene.handle);
    return true;
}

bool SceneManager::HasPendingOperations() { return !S().pending.empty(); }

Event<void(Scene, LoadSceneMode)>& SceneManager::SceneLoaded() { return S().sceneLoaded; }
Event<void(Scene)>& SceneManager::SceneUnloaded() { return S().sceneUnloaded; }
Event<void(Scene, Scene)>& SceneManager::ActiveSceneChanged() { return S().activeSceneChanged; }

}  // namespace engine
