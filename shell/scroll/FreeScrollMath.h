#pragma once
#include "engine/math/Vector2.h"

namespace engine {
class Transform;
}

namespace NORVA {

// The shared arithmetic of the free scroll views (RVScrollview and
// NVScrollview): content measuring, the spring step, keeping the pull point
// in the window, the hit point under a touch and dropping a touch.
class FreeScrollMath {
public:
    // Extent of the pieces' local positions. With no piece the extent is
    // empty: size and offset (0, 0), so that nothing downstream becomes
    // infinite.
    struct Extent {
        engine::Vector2 min{0.0f, 0.0f};
        engine::Vector2 max{0.0f, 0.0f};
        bool any = false;
        void Add(const engine::Vector2& p);
        engine::Vector2 Size() const { return any ? max - min : engine::Vector2(0.0f, 0.0f); }
        engine::Vector2 Offset() const { return any ? (min + max) * 0.5f : engine::Vector2(0.0f, 0.0f); }
    };

    // The spring's step towards `gap` for a frame of `dt` seconds at rate `k`
    // (the fraction dt * k, clamped to [0, 1]).
    static engine::Vector2 SpringStep(const engine::Vector2& gap, float dt, float k);

    // Moves the pull point of content of `size` so that it sits in a window
    // of `container` centred on the origin (each axis by itself, by the
    // smaller gap to an edge).
    static engine::Vector2 RestrictInContainer(engine::Vector2 pull, const engine::Vector2& size,
                                               const engine::Vector2& container);

    // Where the main camera's ray through the screen point meets the plane
    // of `view` (through its position, facing its forward axis), in the
    // view's local space; (0, 0) without a main camera.
    static engine::Vector2 HitLocalPosition(const engine::Transform* view, const engine::Vector2& screenPos);

    // Ends the event camera's handling of a touch: the current touch's record
    // when there is one, else that of `heldId` (made if missing) when it is
    // not `noTouch`.
    static void DropTouchRecord(int heldId, int noTouch);
};

}  // namespace NORVA
