/*
 * Builds objects from a transform and an ordered component list, copies whole hierarchies, works
 * out whether an object is active, and delivers messages by method name. New objects come from the
 * world's CreateObject, and later components pass through Attach, which sets their owner before
 * the world is told. Searches and messages rest on ActiveInHierarchy, which climbs the parents up
 * to the root. Message targets are gathered as Ref handles before the first handler runs, so
 * handlers are free to change the hierarchy.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ScratchStack.h"
#include "engine/core/Script.h"
#include "engine/runtime/Debug.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE_EMPTY(GameObject)

GameObject::GameObject(const std::string& name) {
    mObjName = name;
    // Room for the transform and a few components, so that adding them does not regrow the list.
    mComponentView.reserve(4);
    // The transform does not pass through Attach: its owner is set by hand, the world gets no
    // attach notice from here, and it starts out marked as awoken. Being pushed first is what
    // gives it the front place in the list.
    auto t = std::make_unique<Transform>();
    mTransform = t.get();
    t->mGameObject = this;
    t->mAwoken = true;
    mComponentView.push_back(t.release());
}

GameObject::~GameObject() {
    // Components go in reverse order; the transform (first) last.
    while (!mComponentView.empty()) {
        Component* c = mComponentView.back();
        // Taken off the list before the delete, so the list never holds a component whose
        // destructor is running.
        mComponentView.pop_back();
        delete c;
    }
}

// Copies depth first: the object's own settings, then its components, then each child by recursion
// with the new transform as parent. Only the top object gets a new name; children keep theirs.
GameObject* GameObject::CloneTree(const GameObject* src, Transform* parent, const std::string& name) {
    GameObject* dst = World::Get().CreateObject(name, parent);
    // Set before any component is attached, so the components of an inactive original join a copy
    // that is already inactive.
    dst->SetActive(src->ActiveSelf());
    dst->SetLayer(src->GetLayer());
    dst->SetTag(src->GetTag());
    const Transform* st = src->GetTransform();
    Transform* dt = dst->GetTransform();
    // Local values are copied, so each child keeps its place relative to its copied parent.
    dt->SetLocalPosition(st->GetLocalPosition());
    dt->SetLocalRotation(st->GetLocalRotation());
    dt->SetLocalScale(st->GetLocalScale());
    for (Component* c : src->GetAllComponents()) {
        // The constructor already made the copy's transform and its values were set above; cloning
        // it would add a second one.
        if (c == st) continue;
        const TypeInfo& type = c->GetTypeInfo();
        // A component whose type yields no clone is left out, and the rest of the copy goes on.
        if (Component* copy = type.Clone(*c)) dst->Attach(std::unique_ptr<Component>(copy));
    }
    for (Transform* child : st->Children()) {
        GameObject* cg = child->GetGameObject();
        CloneTree(cg, dt, cg->GetName());
    }
    return dst;
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Debug::LogError("Instantiate: the object to instantiate is null");
        return nullptr;
    }
    World& world = World::Get();
    // Clones wake together once the whole copy exists.
    world.BeginAwakeBatch();
    GameObject* copy = CloneTree(original, parent, original->GetName() + "(Clone)");
    // The copied local values are relative to the new parent: an unparented original at (1,0,0)
    // put under an unrotated, unscaled parent at (5,0,0) would stand at (6,0,0), and this moves it
    // back to (1,0,0). Only position and rotation are restored; the local scale stays as copied.
    // It comes before the batch ends, so that components wake in their final place.
    if (parent && worldPositionStays)
        copy->GetTransform()->SetPositionAndRotation(original->GetTransform()->GetPosition(),
                                                     original->GetTransform()->GetRotation());
    world.EndAwakeBatch();
    return copy;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return World::Get().CreateObject(name, parent);
}

// The first step tests this object itself, the later ones its ancestors, so one inactive ancestor
// is enough for false. The walk leaves `root` at the topmost object, the one whose mScene counts.
bool GameObject::ActiveInHierarchy() const {
    const GameObject* root = this;
    for (const Transform* t = mTransform; t; t = t->GetParent()) {
        root = t->GetGameObject();
        if (!root->mActiveSelf) return false;
    }
    // Template assets are never active.
    return root->mScene != World::kAssetScene;
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    // A root counts as having an active parent. Below an inactive ancestor only the flag changes,
    // as the object's effective state stays off either way. The asset scene needs its own test
    // because a root has no parent whose ActiveInHierarchy would rule it out.
    bool parentActive = !mTransform->GetParent() || mTransform->GetParent()->GetGameObject()->ActiveInHierarchy();
    bool inAssets = World::Get().RootSceneOf(this) == World::kAssetScene;
    // Stored before the world is told, so that ActiveInHierarchy already gives the new answer
    // during the notification.
    mActiveSelf = active;
    if (parentActive && !inAssets) World::Get().OnHierarchyActivationChanged(this, active);
}

void GameObject::SetLayer(int layer) {
    if (layer == mLayer) return;
    mLayer = layer;
    World::Get().NoteStructureChange();
}

int GameObject::GetSceneHandle() const { return World::Get().RootSceneOf(this); }
bool GameObject::IsKeptAcrossLoads() const { return GetSceneHandle() == World::kKeptScene; }

// The unique_ptr keeps ownership until the list has taken the pointer, so a push_back that throws
// leaks nothing. Owner and list entry are in place before the world is notified, since code
// reached from there may look up either.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->mGameObject = this;
    mComponentView.push_back(raw);
    c.release();  // owned by the list now
    World::Get().NoteStructureChange();
    World::Get().OnComponentAttached(raw);
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Debug::LogError("AddComponent: the type " + type.name + " cannot be created");
        return nullptr;
    }
    return Attach(std::unique_ptr<Component>(type.create()));
}

// Matches derived types too: asking for a base type gives the first component, in the order added,
// that is of that type or derives from it. An unregistered name gives null without an error.
Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    const TypeInfo* t = TypeRegistry::Find(typeName);
    if (!t) return nullptr;
    for (Component* c : mComponentView)
        if (c->GetTypeInfo().IsA(*t)) return c;
    return nullptr;
}

namespace {
// Handles of the components or objects a message goes to, taken before any
// handler runs: a handler may add or remove components and objects.
ScratchStack<Ref<Component>>& ComponentTargets() {
    static ScratchStack<Ref<Component>> s;
    return s;
}
ScratchStack<Ref<GameObject>>& ObjectTargets() {
    static ScratchStack<Ref<GameObject>> s;
    return s;
}

void NoReceiver(const char* kind, std::string_view method) {
    Debug::LogError(std::string(kind) + " " + std::string(method) + " has no receiver!");
}
}  // namespace

// Returns whether some component accepted the call. It does not test whether the object is active;
// the callers do.
bool GameObject::CallOnComponents(std::string_view method, const Variant& arg) {
    bool any = false;
    auto targets = ComponentTargets().Take();
    targets->assign(mComponentView.begin(), mComponentView.end());
    for (auto& r : *targets) {
        // A component destroyed by an earlier handler reads as null and is skipped, while one
        // added by a handler misses this message. The |= keeps calling after the first success,
        // where || would stop there.
        if (Component* c = r.Get()) any |= c->CallMethod(method, arg);
    }
    return any;
}

void GameObject::SendMessage(std::string_view method, const Variant& arg, SendMessageOptions opt) {
    // An inactive object runs no handler and counts as having no receiver, so RequireReceiver logs
    // an error for it.
    bool any = ActiveInHierarchy() && CallOnComponents(method, arg);
    if (!any && opt == SendMessageOptions::RequireReceiver) NoReceiver("SendMessage", method);
}

void GameObject::BroadcastMessage(std::string_view method, const Variant& arg, SendMessageOptions opt) {
    bool any = false;
    auto objs = ObjectTargets().Take();
    // Activity is judged here, before any handler runs: an object that a handler switches off
    // still gets the message, and only destroyed ones drop out.
    mTransform->VisitSubtree([&](Transform* t) {
        if (!t->GetGameObject()->ActiveInHierarchy()) return false;
        objs->emplace_back(t->GetGameObject());
        return true;
    });
    for (auto& r : *objs)
        if (GameObject* go = r.Get()) any |= go->CallOnComponents(method, arg);
    if (!any && opt == SendMessageOptions::RequireReceiver) NoReceiver("BroadcastMessage", method);
}

void GameObject::SendMessageUpwards(std::string_view method, const Variant& arg, SendMessageOptions opt) {
    bool any = false;
    auto objs = ObjectTargets().Take();
    // The chain is fixed first, so a handler that changes a parent does not change who comes next.
    // Activity is tested at delivery instead: if the parent is off but the grandparent is on, the
    // grandparent still gets the message.
    for (Transform* t = mTransform; t; t = t->GetParent()) objs->emplace_back(t->GetGameObject());
    for (auto& r : *objs)
        if (GameObject* go = r.Get(); go && go->ActiveInHierarchy()) any |= go->CallOnComponents(method, arg);
    if (!any && opt == SendMessageOptions::RequireReceiver) NoReceiver("SendMessageUpwards", method);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    bool isPath = nameOrPath.find('/') != std::string::npos;
    GameObject* found = nullptr;
    if (isPath) {
        // "/a/b/c" gives the root name "a" and the rest "b/c"; "/a" leaves the rest empty, and the
        // root itself is the result. Any slash makes the text a path, so an object with a slash in
        // its name is not found by that name.
        std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        World::Get().ForEachSceneObject([&](GameObject* go) {
            // Returning true moves on to the next object, so when several roots share the name,
            // each is tried until the rest of the path resolves to an active object.
            if (go->mTransform->GetParent() || go->GetName() != rootName || !go->ActiveInHierarchy()) return true;
            Transform* t = rest.empty() ? go->mTransform : go->mTransform->Find(rest);
            if (t && t->GetGameObject()->ActiveInHierarchy()) {
                found = t->GetGameObject();
                return false;
            }
            return true;
        });
        return found;
    }
    // A plain name matches at any depth; among equals, the first in the world's visiting order
    // wins.
    World::Get().ForEachSceneObject([&](GameObject* go) {
        if (go->GetName() == nameOrPath && go->ActiveInHierarchy()) {
            found = go;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    World::Get().ForEachSceneObject([&](GameObject* go) {
        if (go->mTag == tag && go->ActiveInHierarchy()) out.push_back(go);
        return true;
    });
    return out;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    World::Get().ForEachSceneObject([&](GameObject* go) {
        if (go->mTag == tag && go->ActiveInHierarchy()) {
            found = go;
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace engine
