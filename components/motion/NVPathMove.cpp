/*
 * Moves the object by path tweens over the WaypointPath beside it. Start looks the path up and
 * begins a pass; the tween's completion clears mMoving and begins the next pass if IsLoop is set.
 * Update starts a pass when IsLoop is switched on after the last one ended.
 */
#include "components/motion/NVPathMove.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(NVPathMove)

namespace {
constexpr const char* kEaseNames[] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};
// Only the number of names is checked. Their order must also follow the enum, since an index is
// cast straight to an ease.
static_assert(sizeof(kEaseNames) / sizeof(kEaseNames[0]) == static_cast<size_t>(engine::Ease::InOutBounce));
}  // namespace

void NVPathMove::Reflect(engine::TypeBuilder<NVPathMove>& b) {
    b.Field("IsLoop", &NVPathMove::IsLoop);
    b.Field("Duration", &NVPathMove::Duration);
    // By name ("OutSine"), or by number counting from Linear = 0.
    b.Field("Ease", &NVPathMove::Ease, [](NVPathMove& m, const nlohmann::json& j) {
        constexpr int kCount = static_cast<int>(engine::Ease::InOutBounce);  // eases after Unset
        if (j.is_number_integer()) {
            const int v = j.get<int>();
            // Adding 1 steps over Unset: the number 2 and the name "OutSine" both give the value
            // 3. Numbers out of range leave the ease as it was.
            if (v >= 0 && v < kCount) m.Ease = static_cast<engine::Ease>(v + 1);
        } else if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            for (int i = 0; i < kCount; ++i)
                if (s == kEaseNames[i]) m.Ease = static_cast<engine::Ease>(i + 1);
        }
    });
}

void NVPathMove::Start() {
    mPath = engine::Ref<WaypointPath>(GetComponent<WaypointPath>());
    StartPass();
}

void NVPathMove::StartPass() {
    WaypointPath* path = mPath.Get();
    // mMoving stays false here, so a looping object tries again on its next Update.
    if (!path || path->Waypoints.empty()) return;
    engine::PathOptions options;
    options.type = path->Type;
    options.local = path->Local;
    options.orient = true;
    // The tween may complete after this component is gone, so the callback holds a Ref and tests
    // it instead of using a raw pointer.
    engine::Ref<NVPathMove> self(this);
    engine::TweenEngine::Main()
        .Path(GetTransform(), path->Waypoints, Duration, options)
        .SetEase(Ease)
        .OnComplete([self] {
            NVPathMove* m = self.Get();
            if (!m) return;
            // This must come before StartPass, which sets the flag again; in the other order
            // Update would start a second tween over the running one.
            m->mMoving = false;
            if (m->IsLoop) m->StartPass();
        });
    mMoving = true;
}

void NVPathMove::Update() {
    if (!mMoving && IsLoop) StartPass();
}

}  // namespace NORVA
