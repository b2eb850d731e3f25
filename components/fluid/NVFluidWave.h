/*
 * Declares the surface script, its tuning values and the buffers its frame steps share. The public
 * wave values are defaults copied into a ripple when it is added, so changing them leaves running
 * ripples as they are. The CPU arrays are the working copy, and the steps push them to the mesh
 * after each change.
 */
#pragma once
#include <memory>
#include <vector>

#include "components/fluid/NVWaveInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/IUIEventHandler.h"

namespace engine {
class BoxCollider;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace NORVA {

class NVFluidWave;
using EventNotify = engine::Event<void(NVFluidWave*)>;

// A liquid surface that fills its container: rays from the centre find the
// walls, a closed polar mesh (top rings, side wall, bottom) is built to them,
// and every frame the top rises by the sum of the active ripples. A touch on
// the surface starts a ripple there.
class NVFluidWave : public engine::Script, public engine::IUIEventHandler {
    ENGINE_TYPE(NVFluidWave, engine::Script)
public:
    float MoveSpeed = 5.0f;
    float MaxRange = 1.0f;
    float Frequency = 3.0f;
    float Duration = 1.0f;
    float Damping = 0.1f;
    // Amplitude lost per second after Duration: by default 1 - (t - 1) * 0.5 reaches 0 at t = 3,
    // well before removal.
    float DestoryDamping = 0.5f;
    // Counted from the end of Duration, so a default ripple becomes due at 1 + 6 = 7 seconds.
    float DestoryDelay = 6.0f;
    float MaxRadius = 10.0f;
    // Segments around the centre. This and PrecisionCircle must not change after Start, which
    // sizes the arrays from them.
    int Precision = 12;
    int PrecisionCircle = 15;
    bool IsDebug = false;
    int MaxWaveCount = 10;
    // All bits set, so by default walls on every layer count.
    int EdgeLayerMask = ~0;

    EventNotify OnTouch;

    float BaseHeight() const { return mBaseHeight; }
    void SetBaseHeight(float h);
    void SetColor(const engine::Color& c);
    void SetSmoothValue(float v);

    void AddWaveInLocalPosition(engine::Vector2 pos);
    void AddWaveInLocalPosition(engine::Vector2 pos, float moveSpeed, float maxRange, float frequency, float damping,
                                float duration, float destoryDamping, float destoryDelay);
    void AddWaveInWorldPosition(const engine::Vector3& pos);
    void AddWaveInWorldPosition(const engine::Vector3& pos, float moveSpeed, float maxRange, float frequency,
                                float damping, float duration, float destoryDamping, float destoryDelay);

    void OnPress(bool isPressed) override;

    int WaveCount() const { return static_cast<int>(mWaves.size()); }
    // Needs 0 <= i < WaveCount(); the reference does not outlive a change to the list.
    const NVWaveInfo& WaveAt(int i) const { return mWaves[static_cast<size_t>(i)]; }
    // Null until Start; the surface keeps shared ownership.
    engine::Mesh* GetMesh() const { return mMesh.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void CalcEdgeRayTests(const engine::Vector3& srcPoint);
    void HeightStep();
    void VertexStep();
    void WaveStep();
    void NormalStep();

    float mBaseHeight = 1.0f;
    engine::Color mColor = engine::Color(0.1f, 0.8f, 1.0f, 0.9f);
    float mSmoothValue = 5.0f;
    std::shared_ptr<engine::Mesh> mMesh;
    engine::Ref<engine::MeshRenderer> mMeshRender;
    std::vector<engine::Vector3> mVertices;
    std::vector<engine::Color> mColors;
    std::vector<engine::Vector3> mNormals;
    std::vector<int> mIndices;
    // Last top vertex; the frame steps leave the vertices after it in place.
    int mWaveVerticeEndIndex = 0;
    std::vector<engine::Vector3> mRayTests;
    std::vector<NVWaveInfo> mWaves;
    bool mBaseHeightDirty = false;
    engine::Ref<engine::BoxCollider> mCollider;
    // Set at the end of Start; Update does nothing before that.
    bool mBuilt = false;
};

}  // namespace NORVA
