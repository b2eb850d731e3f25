#pragma once
#include "engine/core/Script.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"

namespace NORVA {

// Steps the "_MainTex" offset and scale of a material through the cells of a
// grid, one cell per interval, row by row from the top left.
class FrameAnimation : public engine::Script {
    ENGINE_TYPE(FrameAnimation, engine::Script)
public:
    float interval = 0.1f;
    int rowCount = 1;
    int colCount = 1;
    bool isRun = false;
    engine::AssetRef<engine::Material> curMaterial;

    void Play();
    void Pause();
    void Stop();

    int FrameIndex() const { return mFrameIndex; }

protected:
    void Update() override;

private:
    float mPassTime = 0.0f;
    int mFrameIndex = 0;
    bool mWarnedNoMaterial = false;
};

}  // namespace NORVA
