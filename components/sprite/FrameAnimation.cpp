/*
 * Plays a sprite sheet by moving a material's texture window from cell to cell. Update gathers
 * frame time until it exceeds the interval, then advances the cell index, wraps it at the grid
 * size and writes offset and scale to the material. Play, Pause and Stop only change the state
 * that the next Update reads, so the picture changes at the next step and not at the call.
 */
#include "components/sprite/FrameAnimation.h"

#include <fmt/format.h>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(FrameAnimation)

void FrameAnimation::Reflect(engine::TypeBuilder<FrameAnimation>& b) {
    b.Field("interval", &FrameAnimation::interval);
    b.Field("rowCount", &FrameAnimation::rowCount);
    b.Field("colCount", &FrameAnimation::colCount);
    b.Field("isRun", &FrameAnimation::isRun);
    // A string is loaded as an asset and an object is built in place, with the component's name
    // for messages; other JSON types clear the material.
    b.Field("curMaterial", &FrameAnimation::curMaterial, [](FrameAnimation& f, const nlohmann::json& j) {
        if (j.is_string()) f.curMaterial = engine::Material::Load(j.get<std::string>());
        else if (j.is_object())
            f.curMaterial = engine::Material::FromJson(j, "FrameAnimation on '" + f.GetName() + "'");
        else f.curMaterial = nullptr;
    });
    b.Method("Play", &FrameAnimation::Play);
    b.Method("Pause", &FrameAnimation::Pause);
    b.Method("Stop", &FrameAnimation::Stop);
}

void FrameAnimation::Play() {
    isRun = true;
    mPassTime = 0.0f;
}

// Keeps the frame index, so Play goes on from the same cell, whereas Stop makes it start over from
// index 0.
void FrameAnimation::Pause() {
    isRun = false;
    mPassTime = 0.0f;
}

void FrameAnimation::Stop() {
    isRun = false;
    mPassTime = 0.0f;
    mFrameIndex = 0;
}

void FrameAnimation::Update() {
    if (!isRun) return;
    // The stepping call adds no time of its own: with an interval of 0.1 and frames of 0.04, three
    // updates reach 0.12 and the fourth steps.
    if (!(mPassTime > interval)) {
        mPassTime += engine::Time::DeltaTime();
        return;
    }
    mPassTime = 0.0f;
    // A grid below one cell would divide by zero: such a side counts as 1.
    if (rowCount < 1 || colCount < 1) {
        engine::Debug::LogWarning(
            fmt::format("FrameAnimation on '{}': a grid of {} rows and {} columns counts as at least 1 x 1", GetName(),
                        rowCount, colCount));
        if (rowCount < 1) rowCount = 1;
        if (colCount < 1) colCount = 1;
    }
    // The product is taken in 64 bits because two large int sides could overflow.
    const long long cells = static_cast<long long>(rowCount) * colCount;
    mFrameIndex = static_cast<int>((static_cast<long long>(mFrameIndex) + 1) % cells);
    if (mFrameIndex < 0) mFrameIndex = 0;
    engine::Material* mat = curMaterial.Get();
    if (!mat) {
        if (!mWarnedNoMaterial)
            engine::Debug::LogError(fmt::format("FrameAnimation on '{}': no curMaterial to step", GetName()));
        // Logged once per component; the index keeps advancing without a material.
        mWarnedNoMaterial = true;
        return;
    }
    const float cellW = 1.0f / static_cast<float>(colCount);
    const float cellH = 1.0f / static_cast<float>(rowCount);
    // V runs upward, so the row is counted down from 1. With 2 rows and 4 columns, index 5 is
    // column 1, row 1: offset (0.25, 1 - 0.5 - 0.5 = 0).
    mat->SetTextureOffset(engine::Material::kMainTex,
                          engine::Vector2(cellW * static_cast<float>(mFrameIndex % colCount),
                                          1.0f - cellH - cellH * static_cast<float>(mFrameIndex / colCount)));
    mat->SetTextureScale(engine::Material::kMainTex, engine::Vector2(cellW, cellH));
}

}  // namespace NORVA
