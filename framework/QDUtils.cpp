/*
 * Searches, creates and reparents scene objects, tests screen points against colliders, converts
 * units, parses vectors from text and answers small number and geometry questions. Each helper
 * finishes within its call, and the shorter overloads forward to the fuller ones: prefab creation
 * ends in AddChild, and the hit tests end in the version that fills a hit record. Bad input mostly
 * yields a neutral result (null, false, zero or the value unchanged) rather than an exception.
 * Three things outlive a call: the installed spring rebinder, the buffer of ray hits and the sine
 * table.
 */
#include "framework/QDUtils.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UIRoot.h"
#include "framework/capture/QDCapture.h"
#include "framework/QDNGUITools.h"
#include "engine/runtime/Player.h"

namespace NORVA {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// ---- Lookup and creation ---------------------------------------------------

GameObject* QDUtils::FindGameObjectByName(const GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (Transform* child : parent->GetTransform()->Children()) {
        GameObject* go = child->GetGameObject();
        if (go->GetName() == name) return go;
    }
    return nullptr;
}

// The search goes depth first below the direct children, so a nearer match can lose: with children
// A and B, a match at A/C/X is returned before one at B/X.
GameObject* QDUtils::FindGameObjectByNameInAllChildren(const GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    if (GameObject* direct = FindGameObjectByName(parent, name)) return direct;
    for (Transform* child : parent->GetTransform()->Children())
        if (GameObject* found = FindGameObjectByNameInAllChildren(child->GetGameObject(), name)) return found;
    return nullptr;
}

GameObject* QDUtils::InstantiatePrefab(const std::string& prefabFullpath) {
    return engine::Resources::InstantiateTemplate(prefabFullpath, nullptr);
}

GameObject* QDUtils::InstantiatePrefab(const std::string& prefabFullpath, GameObject* parent, bool layerFollowParent) {
    GameObject* instance = InstantiatePrefab(prefabFullpath);
    if (!instance) return nullptr;
    // With a null parent, AddChild logs an error and still returns the instance, which then stays
    // at the scene root for the caller to deal with.
    return AddChild(parent, instance, layerFollowParent);
}

GameObject* QDUtils::AddChild(GameObject* parent, GameObject* child, bool layerFollowParent) {
    if (!child) return nullptr;
    if (!parent) {
        engine::Debug::LogError("AddChild: the parent of " + child->GetName() + " is null");
        return child;
    }
    if (layerFollowParent) child->SetLayer(parent->GetLayer());
    Transform* t = child->GetTransform();
    t->SetParent(parent->GetTransform(), false);
    // The local pose is reset after the parenting, so these values are relative to the new parent.
    t->SetLocalScale(Vector3::One());
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalPosition(Vector3::Zero());
    return child;
}

namespace {
// A static inside a function is made on first use, so another module may install its rebinder
// during static initialisation, whatever the order.
QDUtils::SpringRebinder& Rebinder() {
    static QDUtils::SpringRebinder s_rebinder;
    return s_rebinder;
}

// Null entries are skipped, and the first of several targets with the same name wins.
Transform* FindByName(const std::vector<Transform*>& targets, const std::string& name) {
    for (Transform* t : targets)
        if (t && t->GetName() == name) return t;
    return nullptr;
}
}  // namespace

// Replaces the rebinder installed before; an empty function turns the spring step of Skin2Skeleton
// off.
void QDUtils::SetSpringRebinder(SpringRebinder rebinder) { Rebinder() = std::move(rebinder); }

engine::SkinnedMeshRenderer* QDUtils::Skin2Skeleton(GameObject* newSkinObject,
                                                    const std::vector<Transform*>& targetBones) {
    if (!newSkinObject) return nullptr;
    auto* r = newSkinObject->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!r) {
        engine::Debug::LogError("Skin2Skeleton: no skinned mesh renderer in " + newSkinObject->GetName());
        return nullptr;
    }
    GameObject* rendererObject = r->GetGameObject();
    const bool onSkinObject = rendererObject == newSkinObject;
    if (!onSkinObject) rendererObject->GetTransform()->SetParent(newSkinObject->GetTransform()->GetParent());

    std::vector<Transform*> bones;
    for (Transform* bone : r->GetBones()) {
        if (!bone) continue;
        if (Transform* target = FindByName(targetBones, bone->GetName())) bones.push_back(target);
    }
    r->SetBones(bones);
    if (Transform* root = r->GetRootBone())
        if (Transform* target = FindByName(targetBones, root->GetName())) r->SetRootBone(target);

    // Called once the renderer has its new bones and before the skin object is destroyed.
    if (Rebinder()) Rebinder()(rendererObject, targetBones);

    // The renderer's object survives, having been moved out; a renderer on the
    // skin object itself would die with it, so that object is kept.
    if (!onSkinObject) engine::Object::Destroy(newSkinObject);
    return r;
}

// ---- Hit tests -------------------------------------------------------------

namespace {
// Only the very same object counts; a collider on a child of `go` is no match.
bool ColliderBelongsTo(const engine::Collider* c, const GameObject* go) { return c && go && c->GetGameObject() == go; }
}  // namespace

bool QDUtils::IsScreenPointHitGameObject(const Vector3& screenPt, const GameObject* go, const engine::Camera* camera,
                                         engine::RaycastHit& hitInfo, bool rayCastAll) {
    if (!camera) return false;
    engine::Ray ray = camera->ScreenPointToRay(screenPt);
    if (rayCastAll) {
        // Touch handlers call this every frame: reuse one buffer.
        static std::vector<engine::RaycastHit> s_hits;
        int n = engine::Physics::RaycastNonAlloc(ray, s_hits);
        // The returned count bounds the loop, not the size of the reused buffer.
        for (int i = 0; i < n; ++i) {
            if (ColliderBelongsTo(s_hits[static_cast<size_t>(i)].collider, go)) {
                hitInfo = s_hits[static_cast<size_t>(i)];
                return true;
            }
        }
        return false;
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit)) return false;
    // Filled with the nearest hit even when it belongs to another object and the result is false.
    // In the all-hits branch above, `hitInfo` changes only on a match.
    hitInfo = hit;
    return ColliderBelongsTo(hit.collider, go);
}

bool QDUtils::IsScreenPointHitGameObject(const Vector3& screenPt, const GameObject* go, const engine::Camera* camera,
                                         bool rayCastAll) {
    engine::RaycastHit hit;
    return IsScreenPointHitGameObject(screenPt, go, camera, hit, rayCastAll);
}

bool QDUtils::IsScreenPointHitGameObject(const Vector3& screenPt, const GameObject* go, bool rayCastAll) {
    return IsScreenPointHitGameObject(screenPt, go, engine::Camera::Main(), rayCastAll);
}

// ---- Units -------------------------------------------------------------------

namespace {
constexpr float kReferenceDpi = 160.0f;
}

// Scales by the screen's dpi over 160: at 320 dpi, 10 dp become 20 pixels. A dpi of 0 gives no
// usable scale, so the value is returned as it is.
Vector2 QDUtils::Dp2Pixel(const Vector2& dp) {
    float dpi = engine::Screen::Dpi();
    if (dpi == 0.0f) return dp;
    return dp * (dpi / kReferenceDpi);
}

Vector3 QDUtils::Dp2Pixel(const Vector3& dp) {
    float dpi = engine::Screen::Dpi();
    if (dpi == 0.0f) return dp;
    return dp * (dpi / kReferenceDpi);
}

// The inverse of Dp2Pixel: at 320 dpi, 20 pixels become 10 dp. Here the test for 0 also prevents a
// division by zero.
float QDUtils::Pixel2Dp(float pixel) {
    float dpi = engine::Screen::Dpi();
    if (dpi == 0.0f) return pixel;
    return pixel * (kReferenceDpi / dpi);
}

namespace {
// The UI root's units per pixel; false (with a log line naming the caller) without a root.
bool UIRootAdjustment(const char* caller, float& adjustment) {
    engine::UIRoot* root = QDNGUITools::GetActiveUIRoot();
    if (!root) {
        engine::Debug::Log(std::string(caller) + ": not found UIRoot.");
        return false;
    }
    adjustment = root->pixelSizeAdjustment();
    return true;
}
}  // namespace

// With an adjustment of 0.5, 200 pixels become 100 units. Without a UI root the value comes back
// unchanged.
float QDUtils::Pixel2Ngui(float pixel) {
    float adj = 1.0f;
    return UIRootAdjustment("Pixel2Ngui", adj) ? pixel * adj : pixel;
}

Vector2 QDUtils::Pixel2Ngui(const Vector2& pixel) {
    float adj = 1.0f;
    return UIRootAdjustment("Pixel2Ngui", adj) ? pixel * adj : pixel;
}

Vector3 QDUtils::Pixel2Ngui(const Vector3& pixel) {
    float adj = 1.0f;
    return UIRootAdjustment("Pixel2Ngui", adj) ? pixel * adj : pixel;
}

float QDUtils::Ngui2Pixel(float n) {
    float adj = 1.0f;
    // The adjustment is tested only after a root has supplied it; a zero one would be a divisor
    // below, so the value is returned unconverted.
    if (!UIRootAdjustment("Ngui2Pixel", adj) || adj == 0.0f) return n;
    return n / adj;
}

Vector2 QDUtils::Ngui2Pixel(const Vector2& n) {
    float adj = 1.0f;
    if (!UIRootAdjustment("Ngui2Pixel", adj) || adj == 0.0f) return n;
    return n / adj;
}

// ---- Texts and numbers ---------------------------------------------------------

namespace {
// A float as the whole text (surrounding blanks allowed); 0 when it does not parse.
float ParseFloatOrZero(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus, so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return 0.0f;
    float v = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number: "1.5x" gives 0, not 1.5. The finite test is needed because
    // from_chars also reads "inf" and "nan".
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return 0.0f;
    return v;
}

// Characters [from, to) of `s`, empty when the range is empty or outside.
std::string_view Slice(const std::string& s, size_t from, size_t to) {
    if (to > s.size()) to = s.size();
    if (from >= to) return {};
    return std::string_view(s).substr(from, to - from);
}
}  // namespace

// The first and last characters are dropped without being checked. For "(3,-4)" the comma is at 2,
// so x is read from [1, 2) and y from [3, 5), giving (3, -4). Without brackets, "3,4" leaves two
// empty parts and gives (0, 0).
Vector2 QDUtils::ParsePositionString(const std::string& str) {
    size_t c = str.find(',');
    if (c == std::string::npos || c < 1) return Vector2::Zero();
    float x = ParseFloatOrZero(Slice(str, 1, c));
    float y = ParseFloatOrZero(Slice(str, c + 1, str.size() - 1));
    return {x, y};
}

// For "(1, 2, 3)" the commas are at 2 and 5, so the parts are [1, 2), [4, 5) and [7, 8). The blank
// after each comma is required: "(1,2,3)" leaves y and z empty and gives (1, 0, 0).
Vector3 QDUtils::ParseVector3String(const std::string& str) {
    size_t c1 = str.find(',');
    if (c1 == std::string::npos) return Vector3::Zero();
    size_t c2 = str.find(',', c1 + 1);
    if (c2 == std::string::npos) return Vector3::Zero();
    float x = ParseFloatOrZero(Slice(str, 1, c1));
    float y = ParseFloatOrZero(Slice(str, c1 + 2, c2));
    float z = ParseFloatOrZero(Slice(str, c2 + 2, str.size() - 1));
    return {x, y, z};
}

int QDUtils::RandomInt(int count) {
    if (count < 1) return 0;
    return engine::Random::RangeInt(0, count);
}

const std::array<float, 360>& QDUtils::SinValues() {
    static const std::array<float, 360> s_sin_values = [] {
        std::array<float, 360> t{};
        const double degToRad = 3.14159265358979323846 / 180.0;
        for (int k = 0; k < 360; ++k) {
            // Five decimals, midpoints to even.
            double v = std::nearbyint(std::sin(k * degToRad) * 100000.0) / 100000.0;
            // Negative zero compares equal to 0.0, so this stores it as plain zero.
            t[static_cast<size_t>(k)] = static_cast<float>(v == 0.0 ? 0.0 : v);
        }
        return t;
    }();
    return s_sin_values;
}

float QDUtils::HighPerformanceSin(float angle) {
    // fmod of an infinity is NaN, and converting NaN to int is undefined, so such angles stop
    // here.
    if (!std::isfinite(angle)) return 0.0f;
    // The fraction is cut off, not rounded, and the remainder is taken before the conversion to
    // int so that large angles fit. The index stays within -359 to 359: 725.9 becomes 5, and -90.7
    // becomes -90, which reads -table[90] = -1.
    double r = std::fmod(std::trunc(static_cast<double>(angle)), 360.0);  // keeps the sign of the angle
    int k = static_cast<int>(r);
    const auto& table = SinValues();
    return k >= 0 ? table[static_cast<size_t>(k)] : -table[static_cast<size_t>(-k)];
}

// ---- 2D geometry -----------------------------------------------------------------

bool QDUtils::ClosestPointOnLine(const Vector2& linePt1, const Vector2& linePt2, const Vector2& point,
                                 Vector2& retPoint, float& d) {
    // Projects the point onto the segment's unit axis, `t` being the distance from linePt1. For
    // (0,0)-(10,0) and point (3,4), t is 3, giving (3,0), distance 4 and true. For (13,4), t is
    // past the end, giving the endpoint (10,0), distance 5 and false. Both outputs are set either
    // way.
    Vector2 seg = linePt2 - linePt1;
    float length = seg.Magnitude();
    Vector2 axis = seg.Normalized();  // zero for a segment of no length
    Vector2 rel = point - linePt1;
    float t = Vector2::Dot(rel, axis);
    if (length > 0.0f && t > 0.0f && t <= length) {
        retPoint = linePt1 + axis * t;
        // The cross product with a unit vector is the perpendicular distance.
        d = std::fabs(rel.x * axis.y - rel.y * axis.x);
        return true;
    }
    float d1 = Vector2::Distance(point, linePt1);
    float d2 = Vector2::Distance(point, linePt2);
    // Also reached when t is exactly 0, which yields linePt1 but returns false. A tie goes to
    // linePt2.
    if (d1 < d2) {
        retPoint = linePt1;
        d = d1;
    } else {
        retPoint = linePt2;
        d = d2;
    }
    return false;
}

// Counts the edges crossed to the left of the point; an odd count means inside. In the square
// (0,0), (4,0), (4,4), (0,4), point (2,2) has one crossing, at x = 0, while (5,2) has two and is
// outside.
bool QDUtils::IsPointInPoly(const Vector2& testPoint, const std::vector<Vector2>& poly) {
    bool inside = false;
    const size_t n = poly.size();
    // `j` trails `i` and starts at the last vertex, so the closing edge is included. For an empty
    // polygon n - 1 wraps round, but the loop never runs and the result is false.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[j];
        // One strict comparison per end counts a vertex level with the point once where the
        // outline passes through it, and skips horizontal edges, so the division below never has a
        // zero divisor.
        if ((a.y > testPoint.y) != (b.y > testPoint.y)) {
            float xAt = a.x + (testPoint.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (xAt < testPoint.x) inside = !inside;
        }
    }
    return inside;
}

// ---- Per-frame steps ---------------------------------------------------------------

// The capture helpers' per-frame watermark step; it has nothing to do while
// no capture is waiting for its watermark.
void QDUtils::LateUpdateAppendWatermark() { QDCapture::LateUpdateAppendWatermark(); }

// The bridge's listeners, stored callback and host are class statics that no object's destruction
// clears, so the player is given a handler that resets them.
ENGINE_ON_LINK(QDUtils) {
    engine::Player::AddResetHandler([] { QDUtils::ResetNativeState(); });
}

}  // namespace NORVA
