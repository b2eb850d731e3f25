#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class GameObject;
class Component;
class Script;
class Transform;

// Owner of every game object, and the bookkeeping of the life cycle: running
// scripts, pending starts, deferred destruction, deferred wake-ups while a
// hierarchy is being built, and scene membership.
class World {
public:
    static World& Get();

    // Scene handles. 0 is "no scene"; the kept-across-loads set and template
    // assets (never in a scene, never updated or found) have their own.
    static constexpr int kNoScene = 0;
    static constexpr int kKeptScene = -1;
    static constexpr int kAssetScene = -2;

    int ActiveSceneHandle() const { return mActiveScene; }
    void SetActiveSceneHandle(int handle) { mActiveScene = handle; }
    // Where new objects go: the active scene unless a builder overrides it.
    int CreationSceneHandle() const { return mCreationScene != kNoScene ? mCreationScene : mActiveScene; }
    void SetCreationSceneHandle(int handle) { mCreationScene = handle; }
    // The override alone (kNoScene when none is set).
    int RawCreationSceneHandle() const { return mCreationScene; }

    GameObject* CreateObject(const std::string& name, Transform* parent);
    // The scene handle of an object's root.
    int RootSceneOf(const GameObject* go) const;
    // Moves a root object to another scene (loaders, kept set).
    void SetRootScene(GameObject* root, int handle);

    // While a batch is open, components that are added wait for its end to
    // wake (Awake, OnEnable), so that a whole hierarchy is built and its
    // fields set first; they wake in the order they were added.
    void BeginAwakeBatch();
    void EndAwakeBatch();
    bool InAwakeBatch() const { return mBatchDepth > 0; }

    void RequestDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void KeepAcrossLoads(Object* obj);
    // Destroys now every root object of a scene.
    void DestroyScene(int handle);
    // Destroys everything, the kept set included (tests, shutdown).
    void Clear();

    // Frame loop helpers.
    void RunPendingStarts();
    void RunUpdate();
    void RunFixedUpdate();
    void RunLateUpdate();
    // Deferred destruction due at `now` (scaled time); end of frame.
    void FlushDestroy(double now);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Visits every object in a loaded scene or the kept set, in creation
    // order; the visitor returns false to stop.
    void ForEachSceneObject(const std::function<bool(GameObject*)>& visit) const;
    std::vector<GameObject*> RootObjects(int sceneHandle) const;
    size_t ObjectCount() const { return mLiveObjects; }
    size_t RunningScriptCount() const;

    // A number that moves on whenever a component is added or removed, an
    // object changes parent or layer. Caches of what lies on or above an
    // object (a collider's body and contact receivers) are kept while it stays.
    uint64_t StructureStamp() const { return mStructureStamp; }
    void NoteStructureChange() { ++mStructureStamp; }

    // Life-cycle transitions, used by GameObject and Behaviour.
    void OnComponentAttached(Component* c);
    void OnHierarchyActivationChanged(GameObject* root, bool nowActive);
    void OnBehaviourEnabledChanged(Component* c);

private:
    World() = default;
    void Wake(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c, bool deactivating);
    void AddRunning(Script* s);
    void RemoveRunning(Script* s);
    void CompactRunning();
    void DestroyComponentNow(Component* c);
    void DestroyObjectNow(GameObject* go);
    void CompactObjects();
    template <typename Fn>
    void ForEachRunning(Fn fn);

    struct PendingDestroy {
        Ref<Object> obj;
        double due;
    };
    // Lists that destruction and activation changes fill, kept between calls
    // so that they allocate nothing once grown; one set per nesting level, as
    // the handlers they call may destroy or switch objects again.
    struct Scratch {
        std::vector<Ref<GameObject>> objects;
        std::vector<Ref<Component>> components;
        std::vector<GameObject*> doomed;
    };
    class ScratchLease;
    std::vector<std::unique_ptr<Scratch>> mScratch;
    size_t mScratchDepth = 0;

    std::vector<std::unique_ptr<GameObject>> mObjects;  // creation order, null once destroyed
    size_t mLiveObjects = 0;
    bool mObjectsDirty = false;
    std::vector<Script*> mRunning;  // enabled scripts on active objects
    bool mRunningDirty = false;
    int mIterating = 0;
    std::vector<Ref<Script>> mPendingStart;
    std::vector<Ref<Script>> mStarting;  // room for the list RunPendingStarts works through
    std::vector<PendingDestroy> mPendingDestroy;
    std::vector<Ref<Component>> mBatch;
    int mBatchDepth = 0;
    int mActiveScene = 1;
    int mCreationScene = kNoScene;
    uint64_t mStructureStamp = 1;
};

}  // namespace engine
