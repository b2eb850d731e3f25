#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct TypeInfo;
class GameObject;

// Base of everything that lives in a scene (game objects and their components).
// Each object takes a slot in a global table; a Ref holds the slot and its
// generation, so it reads as null once the object is gone.
class Object {
public:
    Object();
    virtual ~Object();
    // A copy is a new object (its own slot and id) with the same name; used by
    // Instantiate to clone components.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetTypeInfo() const = 0;

    // A component's name is its object's name.
    virtual const std::string& GetName() const;
    virtual void SetName(const std::string& name);

    uint32_t GetSlot() const { return mSlot; }
    uint32_t GetGeneration() const { return mGeneration; }
    // A process-unique id that is never reused.
    uint64_t GetInstanceID() const { return mInstanceId; }

    // Marked by Destroy; the object is still readable until the end of the frame.
    bool IsDestroyRequested() const { return mDestroyRequested; }

    // Destroy at the end of the frame (or after `delay` seconds of scaled time).
    // Destroying a component removes it from its object; destroying a game
    // object removes it with its children and components. A Transform cannot
    // be destroyed on its own.
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);
    // Keeps the root of this object's hierarchy across single scene loads.
    static void DontDestroyOnLoad(Object* obj);

    // Resolves a slot and generation to a live object, or null.
    static Object* Resolve(uint32_t slot, uint32_t generation);

protected:
    friend class World;

    std::string mObjName;
    bool mDestroyRequested = false;

private:
    uint32_t mSlot = 0;
    uint32_t mGeneration = 0;
    uint64_t mInstanceId = 0;
};

}  // namespace engine
