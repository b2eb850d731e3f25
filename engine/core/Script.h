#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Collider;
struct Collision;
class RenderTexture;

using RoutineId = uint64_t;

// The base of the game's components: a behaviour that receives the per-frame
// moments, scheduled calls by name and routines.
class Script : public Behaviour {
    ENGINE_TYPE(Script, Behaviour)
public:
    Script() = default;
    ~Script() override;

    // Scheduled calls of a method of this component by name (scaled time).
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Starts a routine; it runs at once up to its first wait. Routines stop
    // when this component is destroyed or its object deactivated.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    bool HasStarted() const { return mStarted; }

    // Per-frame moments, called by the frame loop.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics contacts (sent to scripts on the objects involved).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*c*/) {}
    virtual void OnCollisionStay(const Collision& /*c*/) {}
    virtual void OnCollisionExit(const Collision& /*c*/) {}
    // Camera image hook: called on scripts on a camera's object after it drew.
    virtual bool WantsRenderImage() const { return false; }
    virtual void OnRenderImage(RenderTexture* /*source*/, RenderTexture* /*destination*/) {}
    // After-render moment: called on scripts on a camera's object once the
    // camera's picture is done, with its target active for immediate drawing.
    virtual bool WantsPostRender() const { return false; }
    virtual void OnPostRender() {}

private:
    friend class World;
    bool mStarted = false;
    bool mStartQueued = false;
    int32_t mActiveIndex = -1;  // place in the world's list of running scripts
};

}  // namespace engine
