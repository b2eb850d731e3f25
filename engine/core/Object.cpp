/*
 * Gives each object a slot in one global table, through which handles are checked. Construction
 * takes a slot and copies its generation; destruction empties the slot and raises the generation,
 * so older handles stop resolving. Destroy requests and keeping across loads are passed on to the
 * world.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// A free slot has a null obj but keeps its generation for the next object placed in it.
struct Slot {
    Object* obj = nullptr;
    uint32_t generation = 1;
};
struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> free;
    uint64_t nextId = 1;
};
SlotTable& Slots() {
    // Never destroyed: objects still owned by the world at exit unregister here after other statics are gone.
    static SlotTable& t = *new SlotTable;
    return t;
}
}  // namespace

Object::Object() {
    SlotTable& t = Slots();
    // Freed slots are reused, last freed first. If the object in slot 5, generation 1, dies, the
    // next may get slot 5 with generation 2, and a handle holding (5, 1) still reads as null.
    if (!t.free.empty()) {
        mSlot = t.free.back();
        t.free.pop_back();
    } else {
        mSlot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[mSlot].obj = this;
    mGeneration = t.slots[mSlot].generation;
    mInstanceId = t.nextId++;
}

// Delegating registers the copy as a new object; a pending destroy request on the source is not
// carried over.
Object::Object(const Object& other) : Object() { mObjName = other.mObjName; }

Object::~Object() {
    SlotTable& t = Slots();
    Slot& s = t.slots[mSlot];
    s.obj = nullptr;
    // A new generation invalidates every handle to this object.
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(mSlot);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    SlotTable& t = Slots();
    if (slot == 0 || slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.obj : nullptr;
}

const TypeInfo& Object::StaticType() {
    static TypeInfo info = [] {
        TypeInfo i;
        i.name = "Object";
        return i;
    }();
    return info;
}

const std::string& Object::GetName() const { return mObjName; }
void Object::SetName(const std::string& name) { mObjName = name; }

void Object::Destroy(Object* obj, float delay) {
    if (obj) World::Get().RequestDestroy(obj, delay);
}
void Object::DestroyImmediate(Object* obj) {
    if (obj) World::Get().DestroyNow(obj);
}
void Object::DontDestroyOnLoad(Object* obj) {
    if (obj) World::Get().KeepAcrossLoads(obj);
}

}  // namespace engine
