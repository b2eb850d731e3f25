#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/runtime/AsyncOperation.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A scene as a small value: its handle identifies it; name, build index and
// data path are fixed when it is created; whether it is loaded is asked live.
struct Scene {
    int handle = 0;  // 0: no scene
    std::string name;
    int buildIndex = -1;  // -1: not in the build list
    std::string path;     // the data file; empty for scenes built in code

    bool IsValid() const { return handle != 0; }
    bool IsLoaded() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    int RootCount() const;
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

// Loads and unloads scenes. A scene comes from, in this order: a builder
// registered in code, a document registered in code, or data/scenes/<entry>.json
// for an entry of data/build.json ({"scenes": ["Placeholder", "Home/Main"]};
// index = position, name = last part of the entry).
//
// A load requested now happens at the start of the next frame. Single mode:
// every object of every loaded scene except the kept-across-loads set is
// destroyed (OnDisable, OnDestroy), `SceneUnloaded` runs for each, then the new
// scene's objects are built and wake (Awake, OnEnable) with the new scene
// active, then `ActiveSceneChanged` and `SceneLoaded` run and the operation
// completes; Start follows before the first Update, as for any new object.
// Additive mode builds the scene beside the others; the active scene stays.
// An unknown scene, or data that cannot be read, logs an error, destroys
// nothing and completes the operation.
//
// Before any load there is one loaded scene without name (handle 1) that
// holds objects created in code. A reset (Player::ResetAll) goes back to that
// state and drops pending loads and scenes registered in code; the build list
// and the event listeners stay (as the frame hooks of modules do), so a test
// removes the listeners it added.
class SceneManager {
public:
    // Reads <dataFolder>/build.json, layers.json and layer_collisions.json; scene files
    // are then read from <dataFolder>/scenes. Without it, the build list is
    // empty and scene files come from Application::DataFolder()/scenes.
    static bool Initialize(const std::filesystem::path& dataFolder);
    static bool Initialize();
    // Reads a build list file; false (with an error) when it is missing or malformed.
    static bool SetBuildFile(const std::filesystem::path& file);
    static void SetBuildScenes(const std::vector<std::string>& entries);
    static int SceneCountInBuildSettings();
    // The scene name of a build index, or empty.
    static std::string GetBuildSceneName(int buildIndex);
    // The build index of a scene name, or -1.
    static int GetBuildIndex(const std::string& name);

    // Scenes made in code (tests, tools). The builder creates objects with
    // GameObject::Create; the loader puts them into the new scene and wakes
    // them after the builder returns.
    static void RegisterScene(const std::string& name, std::function<void()> builder);
    static void RegisterSceneJson(const std::string& name, nlohmann::json doc);
    static void UnregisterScene(const std::string& name);

    static Scene GetActiveScene();
    // Makes a loaded scene the one new objects go to. False when it is not loaded.
    static bool SetActiveScene(const Scene& scene);
    // Loaded scenes only; an invalid scene when none matches.
    static Scene GetSceneByName(const std::string& name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static Scene GetSceneByHandle(int handle);
    static int SceneCount();
    static Scene GetSceneAt(int index);
    static std::vector<Scene> GetLoadedScenes();
    // The scene of an object (its root's); the kept set reads as a scene
    // named "DontDestroyOnLoad" with handle World::kKeptScene.
    static Scene GetSceneOf(const GameObject* go);

    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Completes in the first frame after the call (held at progress 0.9
    // while scene activation is not allowed).
    static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys a loaded scene's objects at the start of the next frame. The
    // last loaded scene cannot be unloaded. If it was active, the first
    // remaining scene becomes active.
    static AsyncOperationPtr UnloadSceneAsync(const Scene& scene);
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    // Moves a root object to another loaded scene.
    static bool MoveGameObjectToScene(GameObject* go, const Scene& scene);
    static bool HasPendingOperations();

    static Event<void(Scene, LoadSceneMode)>& SceneLoaded();
    static Event<void(Scene)>& SceneUnloaded();
    // (previous active scene, new active scene)
    static Event<void(Scene, Scene)>& ActiveSceneChanged();
};

}  // namespace engine
