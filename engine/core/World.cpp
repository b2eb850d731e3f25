/*
 * Owns the game objects and takes their components through waking, enabling, starting, frame calls
 * and destruction. A component attached to an active object wakes at once, or at the end of the
 * open batch; a script that is enabled then joins the running list and the start queue, and the
 * update calls pass it over until RunPendingStarts has started it. Handlers may destroy or switch
 * objects, so Ref handles are held across their calls and resolved again afterwards. Removal
 * leaves null slots in the running list and the object array, which keeps the stored indices valid
 * until a compaction closes the gaps.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Time.h"

namespace engine {

// Borrows the scratch set of the current nesting level for one scope. Leases end in the reverse
// order of their start, so a depth counter is enough to tell which set is free.
class World::ScratchLease {
public:
    explicit ScratchLease(World& w) : mWorld(w) {
        // Each set sits behind a unique_ptr, so growing mScratch for a deeper level does not move
        // the sets that outer leases point to.
        if (w.mScratchDepth == w.mScratch.size()) w.mScratch.push_back(std::make_unique<Scratch>());
        mScratch = w.mScratch[w.mScratchDepth++].get();
    }
    ~ScratchLease() {
        mScratch->objects.clear();
        mScratch->components.clear();
        mScratch->doomed.clear();
        --mWorld.mScratchDepth;
    }
    // A copy would lower the depth a second time and hand a set still in use to the next lease.
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    Scratch* operator->() const { return mScratch; }

private:
    World& mWorld;
    Scratch* mScratch;
};

namespace {
// The component as a script, or null: the answer of dynamic_cast, kept per
// dynamic type, since the cast walks the class tree on every call and the
// life cycle asks it for every component that wakes, sleeps or goes.
Script* AsScript(Component* c) {
    static std::unordered_map<const std::type_info*, bool> s_isScript;
    // The dereference makes typeid report the dynamic type; c must not be null.
    const std::type_info* type = &typeid(*c);
    auto it = s_isScript.find(type);
    if (it == s_isScript.end()) it = s_isScript.emplace(type, dynamic_cast<Script*>(c) != nullptr).first;
    return it->second ? static_cast<Script*>(c) : nullptr;
}
}  // namespace

World& World::Get() {
    static World w;
    return w;
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    std::unique_ptr<GameObject> go(new GameObject(name));
    GameObject* raw = go.get();
    // Only the root's handle decides which scene an object is in, so a child's own value has no
    // effect while it has a parent.
    raw->mScene = CreationSceneHandle();
    // The slot the object is about to take. Destruction frees the object through this index, and a
    // negative value marks it as gone.
    raw->mWorldIndex = static_cast<int32_t>(mObjects.size());
    mObjects.push_back(std::move(go));
    ++mLiveObjects;
    if (parent) {
        raw->mTransform->mParent = parent;
        parent->mChildren.push_back(raw->mTransform);
        raw->mTransform->MarkDirty();
    }
    return raw;
}

int World::RootSceneOf(const GameObject* go) const {
    const Transform* t = go->GetTransform();
    while (t->GetParent()) t = t->GetParent();
    return t->GetGameObject()->mScene;
}

// Descendants follow without being touched, as RootSceneOf reads the handle at the top of the
// hierarchy.
void World::SetRootScene(GameObject* root, int handle) { root->mScene = handle; }

void World::BeginAwakeBatch() { ++mBatchDepth; }

void World::EndAwakeBatch() {
    // An end without an open batch is ignored, which also covers a batch that Clear has closed.
    if (mBatchDepth <= 0) return;
    if (--mBatchDepth > 0) return;
    std::vector<Ref<Component>> batch;
    // The depth is already zero here, so components attached by the handlers below wake at once,
    // and a batch they open fills mBatch without disturbing this loop.
    batch.swap(mBatch);
    for (auto& r : batch) {
        Component* c = r.Get();
        // A component on an inactive object leaves the batch unawakened;
        // OnHierarchyActivationChanged wakes it when the object becomes active.
        if (!c || !c->mGameObject->ActiveInHierarchy()) continue;
        Wake(c);
        // Awake may have destroyed the component, switched its object off or disabled it, so all
        // three are asked again before enabling.
        if ((c = r.Get()) && c->mGameObject->ActiveInHierarchy() && c->IsEnabledForLifecycle()) EnableComponent(c);
    }
    // The list goes back for the next batch with its room, unless a batch opened while waking has taken its place.
    batch.clear();
    if (mBatch.empty() && mBatch.capacity() < batch.capacity()) mBatch.swap(batch);
}

void World::OnComponentAttached(Component* c) {
    if (mBatchDepth > 0) {
        mBatch.emplace_back(c);
        return;
    }
    if (!c->mGameObject->ActiveInHierarchy()) return;
    Ref<Component> r(c);
    Wake(c);
    if ((c = r.Get()) && c->mGameObject->ActiveInHierarchy() && c->IsEnabledForLifecycle()) EnableComponent(c);
}

void World::Wake(Component* c) {
    if (c->mAwoken) return;
    // Set before the call, so that an Awake which switches its own object off and on does not run
    // twice.
    c->mAwoken = true;
    c->Awake();
}

// mEnableCalled pairs each OnEnable with one OnDisable: repeated requests in the same direction
// return early. Once mDestroyCalled is set, a component can't be enabled again.
void World::EnableComponent(Component* c) {
    if (c->mEnableCalled || c->mDestroyCalled) return;
    c->mEnableCalled = true;
    if (auto* s = AsScript(c)) {
        // Listed before OnEnable runs, so a script that disables itself in that handler is found
        // and removed again.
        AddRunning(s);
        // Start runs once in a script's life. mStartQueued keeps a script that is switched off and
        // on before its start from being queued twice.
        if (!s->mStarted && !s->mStartQueued) {
            s->mStartQueued = true;
            mPendingStart.emplace_back(s);
        }
    }
    c->OnEnable();
}

// With deactivating set, because the object goes inactive or is destroyed, the script's routines
// stop too. Disabling the script alone leaves them running.
void World::DisableComponent(Component* c, bool deactivating) {
    if (!c->mEnableCalled) return;
    c->mEnableCalled = false;
    if (auto* s = AsScript(c)) {
        RemoveRunning(s);
        if (deactivating) Scheduler::Get().StopAllRoutines(s);
    }
    c->OnDisable();
}

// The active flags must already hold their new values when this is called, since ActiveInHierarchy
// is compared with nowActive below.
void World::OnHierarchyActivationChanged(GameObject* root, bool nowActive) {
    // The objects whose state follows the root: those not switched off themselves.
    ScratchLease scratch(*this);
    std::vector<Ref<GameObject>>& objs = scratch->objects;
    root->mTransform->VisitSubtree([&](Transform* t) {
        GameObject* go = t->GetGameObject();
        // A child switched off itself is inactive before and after the change, so it is left out.
        // The root is exempt, as its own flag may be the one that changed.
        if (go != root && !go->mActiveSelf) return false;
        objs.emplace_back(go);
        return true;
    });
    std::vector<Ref<Component>>& comps = scratch->components;
    for (auto& ro : objs) {
        GameObject* go = ro.Get();
        // An earlier handler may have destroyed this object or switched it back, in which case its
        // components must not get the outdated call.
        if (!go || go->ActiveInHierarchy() != nowActive) continue;
        // Handlers may add or remove components, so the loop walks a copy made of handles.
        comps.assign(go->mComponentView.begin(), go->mComponentView.end());
        for (auto& rc : comps) {
            Component* c = rc.Get();
            if (!c) continue;
            if (nowActive) {
                if (mBatchDepth > 0 && !c->mAwoken) continue;  // the batch wakes it
                Wake(c);
                if ((c = rc.Get()) && c->mGameObject->ActiveInHierarchy() && c->IsEnabledForLifecycle())
                    EnableComponent(c);
            } else {
                DisableComponent(c, true);
            }
        }
    }
}

void World::OnBehaviourEnabledChanged(Component* c) {
    // Before Awake a change of the enabled flag needs no action: the code that wakes a component
    // reads the flag right afterwards.
    if (!c->mGameObject || !c->mGameObject->ActiveInHierarchy() || !c->mAwoken) return;
    if (c->IsEnabledForLifecycle()) EnableComponent(c);
    else DisableComponent(c, false);
}

void World::AddRunning(Script* s) {
    s->mActiveIndex = static_cast<int32_t>(mRunning.size());
    mRunning.push_back(s);
}

void World::RemoveRunning(Script* s) {
    if (s->mActiveIndex < 0) return;
    // The slot is emptied, not erased, because ForEachRunning may be walking the list by index and
    // the other scripts' indices must hold.
    mRunning[static_cast<size_t>(s->mActiveIndex)] = nullptr;
    s->mActiveIndex = -1;
    mRunningDirty = true;
    if (mIterating == 0) CompactRunning();
}

// Slides the remaining scripts down in order and renumbers them: [A, null, C] becomes [A, C], with
// C's index going from 2 to 1.
void World::CompactRunning() {
    if (!mRunningDirty) return;
    size_t w = 0;
    for (size_t i = 0; i < mRunning.size(); ++i) {
        if (Script* s = mRunning[i]) {
            s->mActiveIndex = static_cast<int32_t>(w);
            mRunning[w++] = s;
        }
    }
    mRunning.resize(w);
    mRunningDirty = false;
}

size_t World::RunningScriptCount() const {
    return static_cast<size_t>(std::count_if(mRunning.begin(), mRunning.end(), [](Script* s) { return s; }));
}

template <typename Fn>
void World::ForEachRunning(Fn fn) {
    ++mIterating;
    // The length is fixed at the start, so scripts enabled during the pass wait for the next one.
    // The second bound covers a list that shrinks meanwhile, as when a handler calls Clear.
    const size_t n = mRunning.size();
    for (size_t i = 0; i < n && i < mRunning.size(); ++i)
        if (Script* s = mRunning[i]) fn(s);
    // Passes can nest; only the outermost one may move entries.
    if (--mIterating == 0) CompactRunning();
}

void World::RunPendingStarts() {
    // The queue and the list being started trade places, so both keep their room.
    std::vector<Ref<Script>> list;
    list.swap(mStarting);
    // Scripts enabled by a Start handler land in mPendingStart and get their own Start in a
    // further round of this same call.
    while (!mPendingStart.empty()) {
        list.swap(mPendingStart);
        for (auto& r : list) {
            Script* s = r.Get();
            if (!s) continue;
            // Cleared even when the script is skipped below, or EnableComponent would not queue it
            // again later.
            s->mStartQueued = false;
            // A script switched off before its first frame starts when it is switched on again.
            if (s->mStarted || !s->mEnableCalled) continue;
            s->mStarted = true;
            s->Start();
        }
        list.clear();
    }
    if (list.capacity() > mStarting.capacity()) mStarting.swap(list);
}

void World::RunUpdate() {
    ForEachRunning([](Script* s) {
        // A script enabled since the last RunPendingStarts is in the list already but must not
        // update before its Start.
        if (s->mStarted) s->Update();
    });
}

void World::RunFixedUpdate() {
    ForEachRunning([](Script* s) {
        if (s->mStarted) s->FixedUpdate();
    });
}

void World::RunLateUpdate() {
    ForEachRunning([](Script* s) {
        if (s->mStarted) s->LateUpdate();
    });
}

// Unlike the update calls, this also reaches running scripts that have not started yet.
void World::SendApplicationPause(bool paused) {
    ForEachRunning([paused](Script* s) { s->OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    ForEachRunning([](Script* s) { s->OnApplicationQuit(); });
}

// Only queues the object, which must not be null; it lives on until a FlushDestroy at or after its
// due time. A delay of 2 asked for at time 10 is due at 12, and a negative delay counts as zero.
void World::RequestDestroy(Object* obj, float delay) {
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroying the transform component is not permitted; destroy the game object instead");
        return;
    }
    if (delay <= 0.0f) obj->mDestroyRequested = true;
    mPendingDestroy.push_back({Ref<Object>(obj), Time::TimeAsDouble() + (delay > 0.0f ? delay : 0.0f)});
}

void World::FlushDestroy(double now) {
    // Destroy handlers may ask for more destruction; those run in this flush too.
    for (size_t i = 0; i < mPendingDestroy.size(); ++i) {
        if (mPendingDestroy[i].due > now + kTimeEpsilon) continue;
        // The handle is copied and the entry emptied first, since a destroy handler may append to
        // the list and move its storage.
        Ref<Object> r = mPendingDestroy[i].obj;
        mPendingDestroy[i].obj.Reset();
        if (Object* o = r.Get()) DestroyNow(o);
    }
    // Drops the entries handled above and those whose object has gone some other way; entries due
    // later stay.
    mPendingDestroy.erase(std::remove_if(mPendingDestroy.begin(), mPendingDestroy.end(),
                                         [](const PendingDestroy& p) { return p.obj.RawGen() == 0 || !p.obj.Get(); }),
                          mPendingDestroy.end());
    CompactObjects();
}

void World::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying the transform component is not permitted; destroy the game object instead");
            return;
        }
        DestroyComponentNow(c);
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->mDestroyCalled) return;
    Ref<Component> r(c);
    DisableComponent(c, true);
    // OnDisable may already have destroyed the component, and so may OnDestroy below.
    if (!(c = r.Get())) return;
    c->mDestroyCalled = true;
    // A component that never woke gets no OnDestroy.
    if (c->mAwoken) c->OnDestroy();
    if (!(c = r.Get())) return;
    if (auto* s = AsScript(c)) {
        // DisableComponent stops nothing for a script that was not enabled, and OnDestroy may have
        // started new routines, so this is done again before the script is freed.
        Scheduler::Get().StopAllRoutines(s);
        Scheduler::Get().CancelInvoke(s, nullptr);
    }
    GameObject* go = c->mGameObject;
    NoteStructureChange();
    auto& view = go->mComponentView;
    if (auto it = std::find(view.begin(), view.end(), c); it != view.end()) {
        view.erase(it);
        delete c;
    }
}

void World::DestroyObjectNow(GameObject* go) {
    if (go->mDestroyRequested && go->mWorldIndex < 0) return;
    // A negative index means that the object has been freed from its slot already.
    if (go->mWorldIndex < 0) return;
    go->mDestroyRequested = true;
    Ref<GameObject> self(go);

    ScratchLease scratch(*this);
    std::vector<Ref<GameObject>>& subtree = scratch->objects;
    go->mTransform->VisitSubtree([&](Transform* t) {
        subtree.emplace_back(t->GetGameObject());
        return true;
    });
    // The way out: disable moments, then destroy moments, parents first.
    std::vector<Ref<Component>>& comps = scratch->components;
    // The whole subtree gets its disable calls before the first OnDestroy, so no object is torn
    // down while another is still enabled.
    for (auto& r : subtree)
        if (GameObject* o = r.Get()) {
            comps.assign(o->mComponentView.begin(), o->mComponentView.end());
            for (auto& rc : comps)
                if (Component* c = rc.Get()) DisableComponent(c, true);
        }
    for (auto& r : subtree) {
        GameObject* o = r.Get();
        if (!o) continue;
        o->mDestroyRequested = true;
        comps.assign(o->mComponentView.begin(), o->mComponentView.end());
        for (auto& rc : comps) {
            Component* c = rc.Get();
            if (!c || c->mDestroyCalled) continue;
            c->mDestroyCalled = true;
            if (c->mAwoken) c->OnDestroy();
            if ((c = rc.Get()))
                if (auto* s = AsScript(c)) {
                    Scheduler::Get().StopAllRoutines(s);
                    Scheduler::Get().CancelInvoke(s, nullptr);
                }
        }
    }
    // A handler may have destroyed this same object in a nested call, which then has done the
    // rest.
    if (!(go = self.Get())) return;
    // Unlinked only after the handlers, which can still see the parent, and before the free, so
    // the parent keeps no pointer to a dead child.
    if (Transform* p = go->mTransform->mParent) {
        p->RemoveChild(go->mTransform);
        go->mTransform->mParent = nullptr;
    }
    // Free the subtree as it is now (destroy handlers may have added children).
    std::vector<GameObject*>& doomed = scratch->doomed;
    go->mTransform->VisitSubtree([&](Transform* t) {
        doomed.push_back(t->GetGameObject());
        return true;
    });
    // Walked backwards so that children go before their parents: for A holding B holding C the
    // order is C, B, A.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        GameObject* o = *it;
        // The running list holds raw pointers, and scripts added by destroy handlers did not go
        // through the disable pass above.
        for (Component* c : o->mComponentView)
            if (auto* s = AsScript(c)) RemoveRunning(s);
        int32_t idx = o->mWorldIndex;
        o->mWorldIndex = -1;
        --mLiveObjects;
        mObjectsDirty = true;
        mObjects[static_cast<size_t>(idx)].reset();
    }
}

// Closes the gaps left by destroyed objects and renumbers the rest. Creation order is kept, which
// ForEachSceneObject relies on.
void World::CompactObjects() {
    if (!mObjectsDirty) return;
    size_t w = 0;
    for (size_t i = 0; i < mObjects.size(); ++i) {
        if (mObjects[i]) {
            mObjects[i]->mWorldIndex = static_cast<int32_t>(w);
            if (w != i) mObjects[w] = std::move(mObjects[i]);
            ++w;
        }
    }
    mObjects.resize(w);
    mObjectsDirty = false;
}

// Accepts a game object or one of its components and ignores other kinds. The mark goes on the
// root, so the whole hierarchy is kept.
void World::KeepAcrossLoads(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->GetGameObject();
    if (!go) return;
    Transform* root = go->mTransform;
    if (root->GetParent()) {
        Debug::LogWarning("DontDestroyOnLoad applies to root objects; keeping the root of " + go->GetName());
        root = root->GetRoot();
    }
    // Template assets keep their own handle; the kept set would make them visible to
    // ForEachSceneObject.
    if (root->GetGameObject()->mScene == kAssetScene) return;
    root->GetGameObject()->mScene = kKeptScene;
}

void World::DestroyScene(int handle) {
    for (GameObject* root : RootObjects(handle)) DestroyObjectNow(root);
    CompactObjects();
}

void World::Clear() {
    std::vector<GameObject*> roots;
    for (auto& o : mObjects)
        if (o && !o->mTransform->GetParent()) roots.push_back(o.get());
    // Handles, because the destroy handlers of one root may destroy another root further down the
    // list.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* go = r.Get()) DestroyObjectNow(go);
    // Emptied after the destruction, whose handlers may have queued more work.
    mPendingDestroy.clear();
    mPendingStart.clear();
    mBatch.clear();
    mBatchDepth = 0;
    CompactObjects();
    CompactRunning();
    Scheduler::Get().Clear();
    mActiveScene = 1;
    mCreationScene = kNoScene;
}

void World::ForEachSceneObject(const std::function<bool(GameObject*)>& visit) const {
    // Index loop: objects created while visiting are seen, destroyed ones are null.
    for (size_t i = 0; i < mObjects.size(); ++i) {
        GameObject* go = mObjects[i].get();
        if (!go) continue;
        // The root's scene decides, and inactive objects are visited too.
        int scene = RootSceneOf(go);
        if (scene == kAssetScene || scene == kNoScene) continue;
        if (!visit(go)) return;
    }
}

std::vector<GameObject*> World::RootObjects(int sceneHandle) const {
    std::vector<GameObject*> out;
    for (auto& o : mObjects)
        if (o && !o->mTransform->GetParent() && o->mScene == sceneHandle) out.push_back(o.get());
    return out;
}

}  // namespace engine
