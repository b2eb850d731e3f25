/*
 * Publishes the started selector through the static `instance`, a later start replacing an earlier
 * one, and keeps the key last passed to setvalue in skincolor.
 */
#include "characters/characterselection.h"

#include "engine/runtime/Debug.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(characterselection)

void characterselection::Reflect(engine::TypeBuilder<characterselection>& b) {
    b.Method("setvalue", &characterselection::setvalue);
    b.Field("skincolor", &characterselection::skincolor);
}

void characterselection::Start() { instance = this; }

void characterselection::setvalue(const std::string& str) {
    engine::Debug::LogError("click");
    skincolor = str;
}

}  // namespace NORVA
