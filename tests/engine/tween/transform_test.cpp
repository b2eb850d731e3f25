/*
 * Steps a simulated player through fixed frame times and compares transforms with values worked
 * out by hand at half time and at the end. Tweens are started on the shared engine that E()
 * returns, Player frames move them on, and the transform or script is then read back. Checks along
 * the way allow a small tolerance, while end positions and scales of finished transform tweens
 * must match exactly. The path evaluator is also tested alone, without a player or an object.
 * Several tests run a table of cases and reset the player before each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenPath.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {
class TweenTransformTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    static TweenEngine& E() { return TweenEngine::Main(); }
    static Transform* NewTransform(Transform* parent = nullptr) {
        return GameObject::Create("t", parent)->GetTransform();
    }
};

// The target for member-function tweens: a plain float behind a getter and a setter, starting at 1
// so that a tween's start value shows in the numbers.
class Gauge : public Script {
    ENGINE_TYPE(Gauge, Script)
public:
    float value = 1.0f;
    float GetValue() const { return value; }
    void SetValue(float v) { value = v; }
};
ENGINE_IMPLEMENT_TYPE_EMPTY(Gauge)

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    // Each axis is checked on its own, so a failure names the component that is off.
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST_F(TweenTransformTest, MoveWorldLocalRelativeAndScale) {
    Transform* parent = NewTransform();
    // The parent is moved first, so its children start at world (10, 0, 0) with a local position
    // of zero. That gap tells world moves from local ones.
    parent->SetPosition({10, 0, 0});
    Transform* a = NewTransform(parent);
    Transform* b = NewTransform(parent);
    Transform* c = NewTransform();
    c->SetPosition({1, 1, 1});
    E().Move(a, {0, 5, 0}, 1.0f).SetEase(Ease::Linear);
    // The last argument makes the target local: b ends at local (0, 5, 0), which is world (10, 5,
    // 0), while a ends at world (0, 5, 0).
    E().Move(b, {0, 5, 0}, 1.0f, true).SetEase(Ease::Linear);
    E().MoveBy(c, {0, 2, 0}, 1.0f).SetEase(Ease::Linear);
    E().Scale(c, 3.0f, 1.0f).SetEase(Ease::Linear);
    // Two frames of 0.25 s are half of each tween. Tween a goes from x 10 to 0 and stands at 5, c
    // rises from y 1 towards 3 and stands at 2, and its scale goes from 1 to 3 and stands at 2.
    Player::StepFrames(2, 0.25f);
    ExpectNear(a->GetPosition(), {5, 2.5f, 0});
    ExpectNear(b->GetLocalPosition(), {0, 2.5f, 0});
    ExpectNear(c->GetPosition(), {1, 2, 1});
    ExpectNear(c->GetLocalScale(), {2, 2, 2});
    Player::StepFrames(2, 0.25f);
    EXPECT_EQ(a->GetPosition(), Vector3(0, 5, 0));
    EXPECT_EQ(b->GetPosition(), Vector3(10, 5, 0));
    EXPECT_EQ(c->GetPosition(), Vector3(1, 3, 1));
    EXPECT_EQ(c->GetLocalScale(), Vector3(3, 3, 3));
    // Finished tweens must leave the active count by themselves, without a Kill.
    EXPECT_EQ(E().TotalActive(), 0);
}

TEST_F(TweenTransformTest, RotationModes) {
    struct Case {
        const char* name;
        // With relative set, euler is the turn added to start; otherwise it is the orientation to
        // reach. The fields half and end are the angles expected after 0.5 s and 1 s.
        Vector3 start, euler;
        RotateMode mode;
        bool relative;
        Vector3 half, end;
    };
    // Turning from 0 to 270 shows the two modes apart: Shortest goes back by 90 and is at -45 half
    // way, FullAngle goes forward and is at 135. The relative case adds 90 to 90, passing 135 on
    // its way to 180.
    const std::vector<Case> cases = {
        {"full angle spins once", {0, 0, 0}, {0, 0, 360}, RotateMode::FullAngle, false, {0, 0, 180}, {0, 0, 0}},
        {"shortest stays put", {0, 0, 0}, {0, 0, 360}, RotateMode::Shortest, false, {0, 0, 0}, {0, 0, 0}},
        {"shortest goes the short way", {0, 0, 0}, {0, 0, 270}, RotateMode::Shortest, false, {0, 0, -45}, {0, 0, 270}},
        {"full angle goes the long way",
         {0, 0, 0},
         {0, 0, 270},
         RotateMode::FullAngle,
         false,
         {0, 0, 135},
         {0, 0, 270}},
        {"relative", {0, 90, 0}, {0, 90, 0}, RotateMode::FullAngle, true, {0, 135, 0}, {0, 180, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player::ResetAll();
        Transform* t = NewTransform();
        t->SetEulerAngles(c.start);
        E().Rotate(t, c.euler, 1.0f, c.mode).SetRelative(c.relative).SetEase(Ease::Linear);
        Player::StepFrames(2, 0.25f);
        // Rotations are compared as quaternions because one orientation has several Euler
        // readings, such as -90 and 270.
        EXPECT_EQ(t->GetRotation(), Quaternion::Euler(c.half));
        Player::StepFrames(2, 0.25f);
        EXPECT_EQ(t->GetRotation(), Quaternion::Euler(c.end));
    }

    // World rotation of a child under a turned parent, against local rotation.
    Transform* parent = NewTransform();
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    Transform* world = NewTransform(parent);
    Transform* local = NewTransform(parent);
    // Both children aim at zero angles. The world one has to cancel its parent's turn and ends at
    // identity; the local one ends aligned with the parent, so its world rotation is the parent's
    // 90 degrees.
    E().Rotate(world, {0, 0, 0}, 0.5f);
    E().Rotate(local, {0, 0, 0}, 0.5f, RotateMode::Shortest, true);
    Player::StepFrames(2, 0.25f);
    EXPECT_EQ(world->GetRotation(), Quaternion::Identity());
    EXPECT_EQ(local->GetRotation(), Quaternion::Euler(0, 90, 0));
}

TEST_F(TweenTransformTest, MoveRotateScaleTogether) {
    Transform* t = NewTransform();
    int done = 0;
    Sequence s = E().MoveRotateScale(t, {4, 0, 0}, {0, 90, 0}, {2, 2, 2}, 1.0f).OnComplete([&] { ++done; });
    Player::StepFrames(2, 0.25f);
    // One ease (the default, OutQuad: 0.75 at half time) drives all three.
    ExpectNear(t->GetPosition(), {3, 0, 0});
    EXPECT_EQ(t->GetRotation(), Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.75f));
    ExpectNear(t->GetLocalScale(), {1.75f, 1.75f, 1.75f});
    EXPECT_TRUE(E().IsTweening(t));
    // Killing with completion at half time jumps to the end values and still fires OnComplete
    // once. The count is 1 because the sequence counts as a single tween although it drives three
    // properties.
    EXPECT_EQ(E().Kill(t, true), 1);
    EXPECT_EQ(t->GetPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(t->GetRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(t->GetLocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(done, 1);
}

// Paths begin at the object's own position, here the origin, so the first segment runs from there
// to the first way-point. Check frames must be in rising order, since the frame counter only goes
// forward, and the last one must fall on the end of the duration for the final position and
// completion checks to hold.
TEST_F(TweenTransformTest, PathPassesThroughTheWayPoints) {
    struct Case {
        const char* name;
        PathOptions options;
        std::vector<Vector3> waypoints;
        float duration;
        // Expected position after each 0.25 s frame where given.
        std::vector<std::pair<int, Vector3>> checks;
    };
    PathOptions linear;
    PathOptions bySegment;
    bySegment.constantSpeed = false;
    PathOptions curveBySegment;
    curveBySegment.type = PathType::CatmullRom;
    curveBySegment.constantSpeed = false;
    // At constant speed the first path covers 4 units in 2 s, so frame 2 (0.5 s) is 1 unit along.
    // By segment, the second path spends 1 s on each part: frame 2 is half of the short one, frame
    // 6 half of the long one.
    const std::vector<Case> cases = {
        {"linear, constant speed",
         linear,
         {{2, 0, 0}, {2, 2, 0}},
         2.0f,
         {{2, {1, 0, 0}}, {4, {2, 0, 0}}, {6, {2, 1, 0}}, {8, {2, 2, 0}}}},
        // Segments of length 1 and 3 take the same time each.
        {"linear, by segment",
         bySegment,
         {{1, 0, 0}, {1, 3, 0}},
         2.0f,
         {{2, {0.5f, 0, 0}}, {4, {1, 0, 0}}, {6, {1, 1.5f, 0}}, {8, {1, 3, 0}}}},
        {"curve, by segment",
         curveBySegment,
         {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}},
         3.0f,
         {{4, {1, 1, 0}}, {8, {2, 0, 0}}, {12, {3, 1, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player::ResetAll();
        Transform* t = NewTransform();
        int done = 0;
        E().Path(t, c.waypoints, c.duration, c.options).SetEase(Ease::Linear).OnComplete([&] { ++done; });
        int frame = 0;
        for (const auto& [at, where] : c.checks) {
            while (frame < at) {
                Player::Step(0.25f);
                ++frame;
            }
            ExpectNear(t->GetPosition(), where);
        }
        EXPECT_EQ(t->GetPosition(), c.waypoints.back());
        EXPECT_EQ(done, 1);
    }

    // A constant-speed curve comes within one frame's travel of every way-point.
    Transform* t = NewTransform();
    PathOptions curve;
    curve.type = PathType::CatmullRom;
    const std::vector<Vector3> wps = {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    E().Path(t, wps, 1.0f, curve).SetEase(Ease::Linear);
    // The times at which a constant-speed curve meets its way-points aren't known beforehand, so
    // the nearest approach is tracked over all frames. The huge start value lets the first
    // distance replace it.
    std::vector<float> closest(wps.size(), 1e9f);
    for (int f = 0; f < 240; ++f) {
        Player::Step(1.0f / 240.0f);
        for (size_t i = 0; i < wps.size(); ++i)
            closest[i] = std::min(closest[i], Vector3::Distance(t->GetPosition(), wps[i]));
    }
    // The straight lines between the points add up to about 4.24 units, so one of 240 frames
    // travels roughly 0.018. The nearest sample should lie within about half of that, which leaves
    // some room below 0.015.
    for (float d : closest) EXPECT_LT(d, 0.015f);
    EXPECT_EQ(t->GetPosition(), wps.back());
}

TEST_F(TweenTransformTest, PathOrientsAlongItsDirectionAndRunsInLocalSpace) {
    Transform* parent = NewTransform();
    parent->SetPosition({0, 10, 0});
    Transform* t = NewTransform(parent);
    PathOptions opt;
    opt.local = true;
    opt.orient = true;
    // The two legs are 4 units each, run in 2 s. After 0.5 s the object is 2 units along x, at
    // world height 10 through its parent; after 1.5 s it is 2 units into the second leg and faces
    // along z.
    E().Path(t, {{4, 0, 0}, {4, 0, 4}}, 2.0f, opt).SetEase(Ease::Linear);
    Player::StepFrames(2, 0.25f);
    ExpectNear(t->GetPosition(), {2, 10, 0});
    ExpectNear(t->Forward(), {1, 0, 0});
    Player::StepFrames(4, 0.25f);
    ExpectNear(t->GetLocalPosition(), {4, 0, 2});
    ExpectNear(t->Forward(), {0, 0, 1});
}

TEST(TweenPathTest, EmptyAndDegeneratePaths) {
    TweenPath p;
    // A path that was never built still gives a value, the zero vector.
    EXPECT_EQ(p.Evaluate(0.5f, true), Vector3::Zero());
    p.Build({{1, 2, 3}}, PathType::CatmullRom);
    EXPECT_EQ(p.Evaluate(0.5f, true), Vector3(1, 2, 3));
    // The repeated point adds no length, so half of the total of 2 is 1 unit into the last
    // segment: x = 2. A parameter beyond 1 stays at the end point.
    p.Build({{1, 1, 1}, {1, 1, 1}, {3, 1, 1}}, PathType::Linear);  // a zero-length segment
    EXPECT_FLOAT_EQ(p.Length(), 2.0f);
    ExpectNear(p.Evaluate(0.5f, true), {2, 1, 1});
    EXPECT_EQ(p.Evaluate(1.5f, true), Vector3(3, 1, 1));
}

// A tween of an object's member functions (and of callables taking the
// object) reads its start when it starts, ends relative to it, and stops
// without touching the object once it is destroyed.
TEST_F(TweenTransformTest, ObjectMemberTweensFollowTheirOwner) {
    Gauge* a = GameObject::Create("a")->AddComponent<Gauge>();
    Gauge* b = GameObject::Create("b")->AddComponent<Gauge>();
    // The relative end is added to the start read at the first update. With value set to 2 below,
    // the tween runs from 2 to 4 and passes 3 after 30 frames; a start read at creation would give
    // 2 there.
    E().To(a, &Gauge::GetValue, &Gauge::SetValue, 2.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    E().To(
           b, [](Gauge* g) { return g->value; }, [](Gauge* g, float v) { g->SetValue(v); }, 5.0f, 1.0f)
        .SetEase(Ease::Linear);
    a->value = 2.0f;  // before the first update: the start is read then
    Player::StepFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(a->value, 3.0f, 1e-4f);
    EXPECT_NEAR(b->value, 3.0f, 1e-4f);
    // The owner goes half way through its tween. The 40 frames that follow outlast the remaining
    // half second, so a's tween finishes as well.
    Object::DestroyImmediate(b->GetGameObject());
    Player::StepFrames(40, 1.0f / 60.0f);
    EXPECT_NEAR(a->value, 4.0f, 1e-4f);
    EXPECT_EQ(E().TotalActive(), 0);  // b's tween ended with its owner; the sanitizers see no freed read
}
