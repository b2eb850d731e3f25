// Fuzzes the input-script reader and feeds every event it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::SetCapture(false);
    engine::InputScript script;
    // The bytes carry no terminating zero, so the length goes along with the pointer.
    script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    script.FeedUntil(engine::InputScript::kMaxTime);
    // Inputs run one after another in the same process; resetting keeps one from affecting the
    // next.
    engine::Player::ResetAll();
    return 0;
}
