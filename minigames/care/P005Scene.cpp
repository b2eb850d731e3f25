#include "minigames/care/P005Scene.h"

#include "engine/runtime/Debug.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(P005Scene)

void P005Scene::Reflect(engine::TypeBuilder<P005Scene>& b) { b.Method("OnClickCamera", &P005Scene::OnClickCamera); }

// Logged rather than thrown: the page bases ask for the number every few
// frames, and an exception must not cross a frame.
PageNumber P005Scene::GetPageNum() {
    if (!mNoPageReported) {
        mNoPageReported = true;
        engine::Debug::LogError(kNoPageError);
    }
    return kNoPage;
}

}  // namespace NORVA
