/*
 * Works in two steps: Delay is read when the scheduled DoDestroy runs, so a change made before
 * that moment still counts.
 */
#include "components/effects/QDAutoDestroy.h"

#include "engine/core/GameObject.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(QDAutoDestroy)

void QDAutoDestroy::Reflect(engine::TypeBuilder<QDAutoDestroy>& b) {
    b.Method("DoDestroy", &QDAutoDestroy::DoDestroy);
    b.Field("Delay", &QDAutoDestroy::Delay);
}

void QDAutoDestroy::Start() { Invoke("DoDestroy", 0.01f); }

void QDAutoDestroy::DoDestroy() { engine::Object::Destroy(GetGameObject(), Delay); }

}  // namespace NORVA
