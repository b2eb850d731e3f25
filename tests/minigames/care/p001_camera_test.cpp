// The camera of the princess dress-up page frames the body part the open tab
// dresses, in a 1 s move.
#include "tests/minigames/care/p001_test_support.h"

namespace p001test {
namespace {

class P001CameraTest : public P001Test {
protected:
    static engine::Vector3 MarkerOf(const std::string& name) {
        return engine::GameObject::Find("Art/" + name)->GetTransform()->GetLocalPosition();
    }
    static engine::Vector3 CameraPosition() {
        return engine::GameObject::Find("Art/Main Camera")->GetTransform()->GetPosition();
    }
};

TEST_F(P001CameraTest, EachTabMovesTheCameraToItsMarkerInOneSecond) {
    OpenScene();
    const engine::Vector3 normal = Page()->GetCameraNormal();
    ASSERT_EQ(Page()->GetCameraUp(), MarkerOf("Camera_01"));
    ASSERT_EQ(Page()->GetCameraDown(), MarkerOf("Camera_02"));
    ASSERT_NE(normal, MarkerOf("Camera_01"));
    struct Case {
        const char* tab;
        engine::Vector3 target;
    };
    // From a different framing each time, so that every move is seen.
    for (const Case c : {Case{"Crown", MarkerOf("Camera_01")}, Case{"Shoes", MarkerOf("Camera_02")},
                         Case{"Dress", normal}, Case{"Makeup", MarkerOf("Camera_01")}, Case{"Hair", normal}}) {
        SCOPED_TRACE(c.tab);
        List()->SetItemType(c.tab);
        ASSERT_EQ(List()->GetCurItemType(), c.tab);
        Seconds(0.5f);
        EXPECT_GT((CameraPosition() - c.target).Magnitude(), 0.01f);
        Seconds(0.55f);
        EXPECT_LT((CameraPosition() - c.target).Magnitude(), 1e-3f);
    }
}

}  // namespace
}  // namespace p001test
