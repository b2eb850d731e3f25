/*
 * Looks up a string key in the text table and writes the result into the label on the same object,
 * at start and again on each Reset.
 */
#include "shell/widgets/LabelAdapter.h"

#include "engine/runtime/Debug.h"
#include "engine/ui/UILabel.h"
#include "framework/StringsTemplate.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(LabelAdapter)

void LabelAdapter::Reflect(engine::TypeBuilder<LabelAdapter>& b) {
    b.Field("stringKey", &LabelAdapter::stringKey);
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    b.Method("Reset", static_cast<void (LabelAdapter::*)()>(&LabelAdapter::Reset));
}

void LabelAdapter::Start() { Reset(); }

void LabelAdapter::Reset(const std::string& newStringKey) {
    // The new key stays stored even if the lookup fails, so a later plain Reset tries it again.
    stringKey = newStringKey;
    Reset();
}

void LabelAdapter::Reset() {
    engine::UILabel* label = GetComponent<engine::UILabel>();
    if (!label || stringKey.empty()) return;
    engine::Debug::Log("LabelAdapter key:" + stringKey);
    const StringsTemplate* row = StringsTemplate::Tem(stringKey);
    if (!row) {
        engine::Debug::LogWarning("LabelAdapter: no text for the key " + stringKey);
        return;
    }
    label->SetText(row->text);
}

}  // namespace NORVA
