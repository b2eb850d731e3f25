/*
 * Opens part of a list of cloned entries by switching the box collider on each entry's fourth
 * child. All clones are closed first, then a number worked out from dayTime and the clone count is
 * opened from child 0 upwards.
 */
#include "home/GetChildProperties.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(GetChildProperties)

void GetChildProperties::Reflect(engine::TypeBuilder<GetChildProperties>& b) {
    b.Method("CheckChildren", &GetChildProperties::CheckChildren);
    b.Field("dayTime", &GetChildProperties::dayTime);
    b.Field("mychildcount", &GetChildProperties::mychildcount);
}

// The name has to match the one registered in Reflect.
void GetChildProperties::Start() { Invoke("CheckChildren", 1.0f); }

// A child without a fourth child, or a fourth child without a box collider,
// is left alone.
void GetChildProperties::SetFourthChildCollider(int childIndex, bool enabled) {
    engine::Transform* t = GetTransform();
    if (childIndex < 0 || childIndex >= t->GetChildCount()) return;
    engine::Transform* child = t->GetChild(childIndex);
    if (child->GetChildCount() < 4) return;
    auto* collider = child->GetChild(3)->GetGameObject()->GetComponent<engine::BoxCollider>();
    if (collider) collider->SetEnabled(enabled);
}

void GetChildProperties::CheckChildren() {
    engine::Transform* t = GetTransform();
    const int children = t->GetChildCount();
    for (int i = 0; i < children; ++i) {
        if (t->GetChild(i)->GetGameObject()->GetName().find("Clone") == std::string::npos) continue;
        ++mychildcount;
        SetFourthChildCollider(i, false);
    }
    int enable = 0;
    if (dayTime >= 1 && dayTime <= 7) {
        // The division drops the remainder: 23 clones on day 3 give 4 * 3 = 12, and day 7 gives
        // 28, capped at 23. Fewer than 5 clones open none.
        if (mychildcount >= 5) enable = std::min(mychildcount, (mychildcount / 5) * dayTime);
    } else {
        // Outside days 1 to 7 the share is the full count.
        enable = mychildcount;
    }
    for (int i = 0; i < enable; ++i) SetFourthChildCollider(i, true);
}

}  // namespace NORVA
