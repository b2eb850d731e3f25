/*
 * Registers the shared test components with the engine; OnNotice is bound by name.
 */
#include "AppTestTypes.h"

namespace apptest {

ENGINE_IMPLEMENT_TYPE_EMPTY(CountingApp)

ENGINE_IMPLEMENT_TYPE(NoticeReceiver)
void NoticeReceiver::Reflect(engine::TypeBuilder<NoticeReceiver>& b) {
    b.Method("OnNotice", &NoticeReceiver::OnNotice);
}

}  // namespace apptest
