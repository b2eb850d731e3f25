/*
 * Simulates a liquid surface on a mesh it builds itself. Start casts rays to find the walls, lays
 * out vertices and triangles and creates the material; Update then runs four steps over the same
 * vertex arrays: rebuild after a height change, displace by ripples, age the ripples, recompute
 * normals. Presses and the AddWave methods only append to mWaves, and the next VertexStep picks
 * the ripple up.
 */
#include "components/fluid/NVFluidWave.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UICamera.h"

namespace NORVA {

using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(NVFluidWave)

void NVFluidWave::Reflect(engine::TypeBuilder<NVFluidWave>& b) {
    b.Field("MoveSpeed", &NVFluidWave::MoveSpeed);
    b.Field("MaxRange", &NVFluidWave::MaxRange);
    b.Field("Frequency", &NVFluidWave::Frequency);
    b.Field("Duration", &NVFluidWave::Duration);
    b.Field("Damping", &NVFluidWave::Damping);
    b.Field("DestoryDamping", &NVFluidWave::DestoryDamping);
    b.Field("DestoryDelay", &NVFluidWave::DestoryDelay);
    b.Field("MaxRadius", &NVFluidWave::MaxRadius);
    b.Field("Precision", &NVFluidWave::Precision);
    b.Field("PrecisionCircle", &NVFluidWave::PrecisionCircle);
    b.Field("IsDebug", &NVFluidWave::IsDebug);
    b.Field("MaxWaveCount", &NVFluidWave::MaxWaveCount);
    b.Field("EdgeLayerMask", &NVFluidWave::EdgeLayerMask);
    // Loaded through SetBaseHeight, so a loaded value also marks the surface for rebuilding.
    b.Field("BaseHeight", &NVFluidWave::mBaseHeight,
            [](NVFluidWave& f, const nlohmann::json& j) { f.SetBaseHeight(j.get<float>()); });
}

void NVFluidWave::SetBaseHeight(float h) {
    mBaseHeight = h;
    // Only marked here: the rays and the mesh update wait for HeightStep, so the height may be set
    // before Start has created the arrays.
    mBaseHeightDirty = true;
}

void NVFluidWave::SetColor(const engine::Color& c) {
    // Kept as well as applied, because before Start there is no renderer and the new material
    // takes its colour from here.
    mColor = c;
    if (engine::MeshRenderer* r = mMeshRender.Get())
        if (engine::Material* m = r->GetSharedMaterial()) m->SetColor(c);
}

void NVFluidWave::SetSmoothValue(float v) {
    mSmoothValue = v;
    if (engine::MeshRenderer* r = mMeshRender.Get())
        if (engine::Material* m = r->GetSharedMaterial()) m->SetFloat("_Smooth", v);
}

void NVFluidWave::AddWaveInLocalPosition(Vector2 pos) {
    AddWaveInLocalPosition(pos, MoveSpeed, MaxRange, Frequency, Damping, Duration, DestoryDamping, DestoryDelay);
}

void NVFluidWave::AddWaveInLocalPosition(Vector2 pos, float moveSpeed, float maxRange, float frequency, float damping,
                                         float duration, float destoryDamping, float destoryDelay) {
    // At the limit a new ripple is dropped and the running ones are left alone.
    if (static_cast<int>(mWaves.size()) >= MaxWaveCount) return;
    NVWaveInfo w;
    w.MoveSpeed = moveSpeed;
    w.MaxRange = maxRange;
    w.Frequency = frequency;
    w.Damping = damping;
    w.Duration = duration;
    w.DestoryDamping = destoryDamping;
    w.DestoryDelay = destoryDelay;
    w.Position = pos;
    mWaves.push_back(w);
}

void NVFluidWave::AddWaveInWorldPosition(const Vector3& pos) {
    AddWaveInWorldPosition(pos, MoveSpeed, MaxRange, Frequency, Damping, Duration, DestoryDamping, DestoryDelay);
}

void NVFluidWave::AddWaveInWorldPosition(const Vector3& pos, float moveSpeed, float maxRange, float frequency,
                                         float damping, float duration, float destoryDamping, float destoryDelay) {
    // Ripples live in the surface's own space, so they follow the object when it moves; the height
    // of the point is not used.
    const Vector3 local = GetTransform()->InverseTransformPoint(pos);
    AddWaveInLocalPosition(Vector2(local.x, local.z), moveSpeed, maxRange, frequency, damping, duration, destoryDamping,
                           destoryDelay);
}

// Fills mRayTests with one wall point per segment, in local space, at the height of srcPoint. The
// point must lie on the local y axis, as both callers ensure, for the rays to spread evenly: the
// targets sit on a unit circle around that axis.
void NVFluidWave::CalcEdgeRayTests(const Vector3& srcPoint) {
    engine::Transform* t = GetTransform();
    const Vector3 origin = t->TransformPoint(srcPoint);
    // The surface's own touch box is not a wall.
    engine::BoxCollider* own = mCollider.Get();
    const bool ownEnabled = own && own->IsEnabled();
    if (ownEnabled) own->SetEnabled(false);
    for (int s = 0; s < Precision; ++s) {
        // With 12 segments the step is 6.28 / 12, about 0.523 radians or 30 degrees.
        const float a = static_cast<float>(s) * 6.28f / static_cast<float>(Precision);
        const Vector3 target = t->TransformPoint(Vector3(std::cos(a), srcPoint.y, std::sin(a)));
        const Vector3 dir = (target - origin).Normalized();
        engine::RaycastHit hit;
        // Where no wall is hit, the surface ends MaxRadius away in world units.
        const Vector3 wall =
            engine::Physics::Raycast(origin, dir, hit, MaxRadius, EdgeLayerMask) ? hit.point : origin + dir * MaxRadius;
        mRayTests[static_cast<size_t>(s)] = t->InverseTransformPoint(wall);
    }
    if (ownEnabled) own->SetEnabled(true);
}

void NVFluidWave::Start() {
    // Corrected before any size is derived: a closed outline needs three segments, and the index
    // code needs at least one ring.
    if (Precision < 3 || PrecisionCircle < 1) {
        engine::Debug::LogWarning(fmt::format("NVFluidWave on '{}': {} segments and {} rings count as at least 3 and 1",
                                              GetName(), Precision, PrecisionCircle));
        Precision = std::max(3, Precision);
        PrecisionCircle = std::max(1, PrecisionCircle);
    }
    const int P = Precision;
    const int C = PrecisionCircle;
    const int E = C * P;
    // Vertex layout: 0 is the top centre, 1 to E the top rings from the inside out, E + 1 to E + P
    // the bottom ring and N - 1 the bottom centre. With P = 12 and C = 15, E is 180 and N is 194.
    const int N = E + P + 2;
    mWaveVerticeEndIndex = E;

    mMesh = std::make_shared<engine::Mesh>();
    mMesh->SetName("FluidWave");
    auto* filter = GetComponent<engine::MeshFilter>();
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (filter || renderer)
        engine::Debug::LogWarning("NVFluidWave on '" + GetName() +
                                  "': a mesh filter or renderer is already there; it is reused");
    if (!filter) filter = GetGameObject()->AddComponent<engine::MeshFilter>();
    filter->SetMesh(mMesh);
    if (!renderer) renderer = GetGameObject()->AddComponent<engine::MeshRenderer>();
    // Each surface makes its own material, so SetColor and SetSmoothValue do not recolour other
    // surfaces.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("NVShader/Fluid Wave"));
    material->SetColor(mColor);
    material->SetFloat("_Smooth", mSmoothValue);
    renderer->SetSharedMaterial(material);
    mMeshRender = renderer;

    mVertices.assign(static_cast<size_t>(N), Vector3::Zero());
    mColors.assign(static_cast<size_t>(N), engine::Color::White());
    mNormals.assign(static_cast<size_t>(N), Vector3::Up());
    mRayTests.assign(static_cast<size_t>(P), Vector3::Zero());
    // The clamp matters: a negative count cast to size_t would ask for an enormous reservation.
    mWaves.reserve(static_cast<size_t>(std::max(0, MaxWaveCount)));

    mBaseHeightDirty = true;
    // Fills the top vertices and sets up the touch box. It has to precede the next ray pass, which
    // overwrites mRayTests with the walls at floor level, so that top and bottom outlines may
    // differ.
    HeightStep();
    CalcEdgeRayTests(Vector3::Zero());
    for (int s = 0; s < P; ++s) {
        Vector3 p = mRayTests[static_cast<size_t>(s)];
        p.y = 0.0f;
        // The bottom ring is placed once; later height changes move the top vertices only.
        mVertices[static_cast<size_t>(E + s + 1)] = p;
    }
    mVertices[static_cast<size_t>(N - 1)] = Vector3::Zero();

    mIndices.clear();
    // Two fans of 3P, C - 1 ring bands of 6P and a wall of 6P add up to 6P(C + 1), which is 1152
    // for P = 12 and C = 15.
    mIndices.reserve(static_cast<size_t>(6 * P * (C + 1)));
    // Wraps the last segment to the first: with P = 12, n(11) is 0, which closes the circle.
    auto n = [P](int s) { return (s + 1) % P; };
    for (int s = 0; s < P; ++s) mIndices.insert(mIndices.end(), {0, n(s) + 1, s + 1});
    for (int k = 0; k <= C - 2; ++k) {
        for (int s = 0; s < P; ++s) {
            // For P = 12, k = 0 and s = 0 the corners are 1, 2, 13 and 14, giving triangles
            // 1-14-13 and 1-2-14. Their order matches the top fan, so that the cross products in
            // NormalStep point up.
            const int a = k * P + s + 1, b = k * P + n(s) + 1, c = (k + 1) * P + s + 1, d = (k + 1) * P + n(s) + 1;
            mIndices.insert(mIndices.end(), {a, d, c, a, b, d});
        }
    }
    // Wound the opposite way to the top fan, so the bottom faces down.
    for (int s = 0; s < P; ++s) mIndices.insert(mIndices.end(), {N - 1, E + s + 1, E + n(s) + 1});
    // T + 1 to T + P is the outermost top ring. The wall shares these vertices, so its upper edge
    // moves with the ripples.
    const int T = E - P;
    const int B = E;
    for (int s = 0; s < P; ++s)
        mIndices.insert(mIndices.end(), {B + s + 1, T + s + 1, B + n(s) + 1, T + s + 1, T + n(s) + 1, B + n(s) + 1});
    mMesh->SetVertices(mVertices);
    mMesh->SetColors(mColors);
    mMesh->SetNormals(mNormals);
    mMesh->SetTriangles(mIndices);
    mBuilt = true;
}

// Recasts the rays at the new height, because a container's walls may slope, then spaces the rings
// evenly between centre and wall. Does nothing unless the height was marked as changed.
void NVFluidWave::HeightStep() {
    if (!mBaseHeightDirty) return;
    const int P = Precision;
    const int C = PrecisionCircle;
    const Vector3 centre(0.0f, mBaseHeight, 0.0f);
    CalcEdgeRayTests(centre);
    mVertices[0] = centre;
    for (int k = 1; k <= C; ++k) {
        // Ring 3 of 15 lies at 0.2 of the way out; the last ring has f = 1 and lies on the wall.
        const float f = static_cast<float>(k) / static_cast<float>(C);
        for (int s = 0; s < P; ++s)
            mVertices[static_cast<size_t>((k - 1) * P + s + 1)] =
                centre + (mRayTests[static_cast<size_t>(s)] - centre) * f;
    }
    mMesh->CopyVertices(mVertices);
    mBaseHeightDirty = false;
    engine::BoxCollider* box = mCollider.Get();
    if (!box) box = GetComponent<engine::BoxCollider>();
    if (!box) box = GetGameObject()->AddComponent<engine::BoxCollider>();
    mCollider = box;
    float minX = mRayTests[0].x, maxX = minX, minZ = mRayTests[0].z, maxZ = minZ;
    for (const Vector3& p : mRayTests) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // The box is flat and stays at the base height, so touches meet the resting level and not the
    // ripples. Walls at x = -2 and x = 4 give a width of 6 centred on 1.
    box->SetSize(Vector3(maxX - minX, 0.0f, maxZ - minZ));
    box->SetCenter(Vector3((maxX + minX) / 2.0f, mBaseHeight, (maxZ + minZ) / 2.0f));
}

void NVFluidWave::VertexStep() {
    for (int i = 0; i <= mWaveVerticeEndIndex; ++i) {
        Vector3& v = mVertices[static_cast<size_t>(i)];
        // Each frame starts again from the base height, so ripples never accumulate in the
        // vertices. The result is held at 0, the level of the bottom, to keep the top from sinking
        // through it.
        float h = mBaseHeight;
        for (const NVWaveInfo& w : mWaves) h += w.CalcWaveDepth(Vector2(v.x, v.z));
        v.y = std::max(0.0f, h);
    }
    mMesh->CopyVertices(mVertices);
}

// Ages the ripples after the heights are drawn, so a new one is first drawn at time 0.
void NVFluidWave::WaveStep() {
    const float dt = engine::Time::DeltaTime();
    for (NVWaveInfo& w : mWaves) w.Time += dt;
    // One due ripple goes per frame: the last of them.
    for (size_t i = mWaves.size(); i-- > 0;) {
        if (mWaves[i].IsDue()) {
            mWaves.erase(mWaves.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

// Sums the cross products of the adjoining triangles at each top vertex. They are left
// unnormalised, so larger triangles weigh more. Wall and bottom vertices below the top keep the
// upward normal from Start.
void NVFluidWave::NormalStep() {
    const int E = mWaveVerticeEndIndex;
    for (int i = 0; i <= E; ++i) mNormals[static_cast<size_t>(i)] = Vector3::Zero();
    // The top fan and the rings come first in the index list.
    const size_t topIndices = static_cast<size_t>(3 * Precision + 6 * Precision * (PrecisionCircle - 1));
    for (size_t t = 0; t + 2 < topIndices && t + 2 < mIndices.size(); t += 3) {
        const int i0 = mIndices[t], i1 = mIndices[t + 1], i2 = mIndices[t + 2];
        const Vector3& v0 = mVertices[static_cast<size_t>(i0)];
        const Vector3 cross =
            Vector3::Cross(mVertices[static_cast<size_t>(i1)] - v0, mVertices[static_cast<size_t>(i2)] - v0);
        for (int i : {i0, i1, i2}) mNormals[static_cast<size_t>(i)] += cross;
    }
    for (int i = 0; i <= E; ++i) {
        Vector3& n = mNormals[static_cast<size_t>(i)];
        n = n.Normalized();
        // A zero sum has no direction, so the vertex falls back to straight up.
        if (n == Vector3::Zero()) n = Vector3::Up();
    }
    mMesh->CopyNormals(mNormals);
    if (IsDebug) engine::Debug::Log("Wave Count: " + std::to_string(mWaves.size()));
}

void NVFluidWave::Update() {
    if (!mBuilt) return;
    // The order counts: HeightStep fixes x and z for VertexStep, and NormalStep needs the heights
    // VertexStep has just written.
    HeightStep();
    VertexStep();
    WaveStep();
    NormalStep();
}

void NVFluidWave::OnPress(bool isPressed) {
    if (!isPressed) return;
    engine::Camera* cam = engine::Camera::Main();
    const engine::MouseOrTouch* touch = engine::UICamera::currentTouch;
    if (!cam || !touch) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(Vector3(touch->pos.x, touch->pos.y, 0.0f)), hit)) return;
    // The nearest hit must be this object, so anything in front of the surface blocks the touch.
    if (hit.GetGameObject() != GetGameObject()) return;
    AddWaveInWorldPosition(hit.point);
    // Raised for each press that lands, even if the ripple was dropped at the limit.
    OnTouch(this);
}

}  // namespace NORVA
