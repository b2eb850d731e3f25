/*
 * Walks the object's subtree and writes one render queue value into the shared materials of the
 * renderers found there. Adjust is reached both from a zero-delay call made in Start and from
 * Update, and it disables the component to end the per-frame calls.
 */
#include "components/effects/RenderQueueAdjust.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RenderQueueAdjust)

void RenderQueueAdjust::Reflect(engine::TypeBuilder<RenderQueueAdjust>& b) {
    b.Field("RenderQueue", &RenderQueueAdjust::RenderQueue);
    b.Field("IsMultiMat", &RenderQueueAdjust::IsMultiMat);
    b.Method("Adjust", &RenderQueueAdjust::Adjust);
}

void RenderQueueAdjust::Start() { Invoke("Adjust", 0.0f); }

void RenderQueueAdjust::Adjust() {
    SetRenderQueue(GetGameObject());
    SetEnabled(false);
}

// Objects without a renderer are passed through, so renderers deeper in the tree are still
// reached. Null objects and empty material slots are skipped.
void RenderQueueAdjust::SetRenderQueue(engine::GameObject* go) const {
    if (!go) return;
    if (engine::Renderer* r = go->GetComponent<engine::Renderer>()) {
        if (IsMultiMat) {
            for (engine::Material* m : r->GetSharedMaterials())
                if (m) m->SetRenderQueue(RenderQueue);
        } else if (engine::Material* m = r->GetSharedMaterial()) {
            m->SetRenderQueue(RenderQueue);
        }
    }
    engine::Transform* t = go->GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) SetRenderQueue(t->GetChild(i)->GetGameObject());
}

}  // namespace NORVA
