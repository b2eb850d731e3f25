/*
 * Makes chek and the buttons list reachable by name through reflection, while Start writes the
 * text "1" at error level.
 */
#include "home/buttonhandler.h"

#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(buttonhandler)

void buttonhandler::Reflect(engine::TypeBuilder<buttonhandler>& b) {
    b.Method("chek", &buttonhandler::chek);
    b.Field("buttons", &buttonhandler::buttons);
}

void buttonhandler::Start() { engine::Debug::LogError("1"); }

void buttonhandler::chek() {}

}  // namespace NORVA
