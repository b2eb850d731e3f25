#pragma once
#include <functional>

namespace engine {
class GameObject;
}

namespace NORVA {

// An older pair of show and hide scale tweens for any scene object, on the
// legacy tween engine.
class QDAction {
public:
    enum class DialogAnimationType : int { Scale = 0, ScaleEaseBack = 1 };
    using OnActionDialogCompleteDelegate = std::function<void(engine::GameObject* go)>;

    QDAction() = delete;

    // Grows `go` from 0.3 of its current scale back to it (and activates it);
    // the callback runs when the tween ends. An unknown type starts no tween.
    static void ActionShowDialog(engine::GameObject* go, DialogAnimationType type,
                                 OnActionDialogCompleteDelegate onCompleteCallback = {});
    // Shrinks `go` to 0.1 of its current scale, then deactivates it and runs
    // the callback. An unknown type does nothing at all.
    static void ActionHideDialog(engine::GameObject* go, DialogAnimationType type,
                                 OnActionDialogCompleteDelegate onCompleteCallback = {});
};

}  // namespace NORVA
