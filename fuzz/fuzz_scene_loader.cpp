// Fuzzes the scene loader: any bytes that parse as JSON are built as a scene
// of engine components and run for two frames.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    engine::Debug::SetCapture(false);
    engine::SceneLoader::Build(doc, "fuzz.json");
    engine::Player::StepFrames(2, 1.0f / 60.0f);
    engine::Player::ResetAll();
    return 0;
}
