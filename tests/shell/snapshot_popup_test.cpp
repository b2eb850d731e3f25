// The photo popup on its template: frame sizing to the photo's aspect, the
// flash-then-reveal timeline, closing, and the button relay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "framework/QDScreenFade.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "shell/dialogs/NVSnapshot.h"
#include "shell/pages/PBase.h"
#include "shell/page_test_support.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using NORVA::NVSnapshot;

// Records the names relayed to it.
class RelayProbe : public engine::Script {
    // Stands in for the object a popup reports its button presses to, keeping names in order so
    // that a test can check both count and sequence.
    ENGINE_TYPE(RelayProbe, engine::Script)
public:
    RelayProbe() = default;
    void OnPhotoButton(const std::string& name) { names.push_back(name); }
    std::vector<std::string> names;
};

// The popup knows its receiver's method only as a string, so OnPhotoButton has to be registered
// under exactly that name. A name that is not found is dropped without an error, and the relay
// would then simply stay silent.
ENGINE_IMPLEMENT_TYPE(RelayProbe)
void RelayProbe::Reflect(engine::TypeBuilder<RelayProbe>& b) { b.Method("OnPhotoButton", &RelayProbe::OnPhotoButton); }

// Counts the screen fades that exist at the moment. Zero after a flash means the popup has
// released its fade instead of leaving it in the scene.
int FadeCount() { return static_cast<int>(GameObject::FindObjectsOfType<NORVA::QDScreenFade>(true).size()); }

class SnapshotPopupTest : public pagetest::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // The popup comes from the real template, so sizes and child names in these tests depend
        // on that asset. The fatal asserts below keep a test body from running when set-up fails,
        // so the tests use popup without a null check.
        GameObject* panel = NORVA::QDUtils::InstantiatePrefab(NORVA::PBase::kSnapshotTemplate, mScene.root, true);
        ASSERT_NE(panel, nullptr);
        popup = panel->GetComponent<NVSnapshot>();
        ASSERT_NE(popup, nullptr);
    }
    // ShowSnapshot gets only a raw pointer, so the tests keep the returned shared pointer in a
    // local for as long as they look at the popup's photo.
    std::shared_ptr<engine::Texture2D> Photo(int w, int h) { return std::make_shared<engine::Texture2D>(w, h); }
    // The child must exist under the frame: the result of Find is used without a check.
    GameObject* Button(const std::string& name) { return popup->GetFrame()->Find(name)->GetGameObject(); }

    NVSnapshot* popup = nullptr;
};

TEST_F(SnapshotPopupTest, CreationHidesAndMeasuresFromTemplate) {
    EXPECT_EQ(NVSnapshot::Current(), popup);
    EXPECT_FALSE(popup->GetBackdrop()->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(popup->GetBackdrop()->GetAlpha(), NVSnapshot::kHiddenBackdropAlpha);
    EXPECT_FALSE(popup->IsFrameVisible());
    // Measured from the template's photo widget at creation, before any photo is shown. This 960 x
    // 540 is the shape every later photo is compared with.
    EXPECT_EQ(popup->GetTextureMaxWidth(), 960);
    EXPECT_EQ(popup->GetTextureMaxHeight(), 540);

    // Current is cleared during the destruction itself, with no frame in between. The popup
    // pointer is dead from here on.
    engine::Object::DestroyImmediate(popup->GetGameObject());
    EXPECT_EQ(NVSnapshot::Current(), nullptr);
}

// Frame x scale is the photo's aspect divided by the template's: 1920/540 over 960/540 is 2. The
// buttons get the inverse, 0.5, so that 2 * 0.5 = 1 keeps their shape. Each photo is worked out
// afresh from the template: 480 x 540 gives 0.5 even though the frame stood at 2 before.
TEST_F(SnapshotPopupTest, FrameTakesThePhotosAspectAndButtonsKeepTheirShape) {
    struct Case {
        int w, h;
        float frameX, buttonX;
    };
    for (const Case& c : {Case{960, 540, 1.0f, 1.0f}, Case{1920, 540, 2.0f, 0.5f}, Case{480, 540, 0.5f, 2.0f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto tex = Photo(c.w, c.h);
        ASSERT_TRUE(popup->ShowSnapshot(tex.get()));
        const Vector3 frame = popup->GetFrame()->GetLocalScale();
        EXPECT_FLOAT_EQ(frame.x, c.frameX);
        EXPECT_FLOAT_EQ(frame.y, 1.0f);
        EXPECT_FLOAT_EQ(frame.z, 0.0f);
        for (const char* name : {"ButtonClose", "ButtonPhotos", "ButtonShare"}) {
            const Vector3 s = Button(name)->GetTransform()->GetLocalScale();
            EXPECT_FLOAT_EQ(s.x, c.buttonX) << name;
            EXPECT_FLOAT_EQ(s.y, 1.0f) << name;
        }
        EXPECT_EQ(popup->GetPhoto()->GetMainTexture(), tex.get());
        // The photo widget keeps its template size; the stretching comes from the frame's scale
        // alone.
        EXPECT_EQ(popup->GetPhoto()->GetWidth(), 960);
        EXPECT_EQ(popup->GetPhoto()->GetHeight(), 540);
    }
}

TEST_F(SnapshotPopupTest, PhotoAreaWithoutSizeKeepsTheFrameShape) {
    // A template whose photo widget has no size must not give an infinite scale.
    popup->GetPhoto()->GetTransform()->SetLocalScale({0.0f, 0.0f, 1.0f});
    // The original has already taken its measurements, so the zero scale shows only in a fresh
    // copy, which measures itself when it is created.
    GameObject* copy = GameObject::Instantiate(popup->GetGameObject(), mScene.root->GetTransform());
    NVSnapshot* broken = copy->GetComponent<NVSnapshot>();
    ASSERT_EQ(broken->GetTextureMaxHeight(), 0);
    auto tex = Photo(64, 32);
    ASSERT_TRUE(broken->ShowSnapshot(tex.get()));
    // A 64 x 32 photo has an aspect of 2, but with a measured height of 0 there is nothing to
    // divide by, so the frame stays at 1.
    EXPECT_FLOAT_EQ(broken->GetFrame()->GetLocalScale().x, 1.0f);
    EXPECT_FALSE(broken->ShowSnapshot(nullptr));
}

TEST_F(SnapshotPopupTest, FrameStaysHiddenUntilFlashEndsPlusDelay) {
    auto tex = Photo(960, 540);
    popup->ShowSnapshot(tex.get());
    EXPECT_TRUE(popup->IsFlashing());
    EXPECT_TRUE(popup->GetBackdrop()->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(popup->GetBackdrop()->GetAlpha(), NVSnapshot::kHiddenBackdropAlpha);

    // Stops 0.1 s short of the reveal: the flash is over and only the delay still runs. The
    // backdrop is active from the start, but stays at its hidden alpha until the frame appears.
    StepSeconds(NVSnapshot::kFlashTime + NVSnapshot::kVisibleDelay - 0.1f);
    EXPECT_FALSE(popup->IsFrameVisible());
    EXPECT_FALSE(popup->IsFlashing());
    EXPECT_EQ(FadeCount(), 0);  // the flash was released

    StepSeconds(0.2f);
    EXPECT_TRUE(popup->IsFrameVisible());
    EXPECT_FLOAT_EQ(popup->GetBackdrop()->GetAlpha(), 1.0f);
}

TEST_F(SnapshotPopupTest, CloseDuringFlashIsNotUndoneByTheReveal) {
    auto tex = Photo(960, 540);
    popup->ShowSnapshot(tex.get());
    StepSeconds(0.2f);
    // The reveal is still pending at this point. Closing has to cancel it, or the frame would come
    // back by itself within the 1.5 s stepped next.
    popup->CloseSnapshot();
    StepSeconds(1.5f);
    EXPECT_FALSE(popup->IsFrameVisible());
    EXPECT_FALSE(popup->GetBackdrop()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(FadeCount(), 0);
}

TEST_F(SnapshotPopupTest, SecondPhotoRestartsTheFlash) {
    auto first = Photo(960, 540);
    auto second = Photo(1920, 540);
    popup->ShowSnapshot(first.get());
    StepSeconds(0.4f);
    // Restarts the whole wait. At 0.9 s overall the second photo is only 0.5 s old, so the frame
    // must still be hidden; at 1.3 s it is 0.9 s old and shown, with the second photo's scale of
    // 2.
    popup->ShowSnapshot(second.get());
    StepSeconds(0.3f);
    EXPECT_LE(FadeCount(), 1);
    // The first flash would have revealed by now (0.4 + 0.1 + 0.3 s).
    StepSeconds(0.2f);
    EXPECT_FALSE(popup->IsFrameVisible());
    StepSeconds(0.4f);
    EXPECT_TRUE(popup->IsFrameVisible());
    EXPECT_FLOAT_EQ(popup->GetFrame()->GetLocalScale().x, 2.0f);

    // While visible: the next photo hides nothing but flashes again.
    popup->ShowSnapshot(first.get());
    EXPECT_TRUE(popup->IsFlashing());
    EXPECT_FLOAT_EQ(popup->GetFrame()->GetLocalScale().x, 1.0f);
}

TEST_F(SnapshotPopupTest, ButtonsCloseRelayAndSound) {
    GameObject* target = GameObject::Create("Receiver");
    RelayProbe* probe = target->AddComponent<RelayProbe>();
    popup->ButtonClickTarget = target;
    popup->ButtonClickTargetMethod = "OnPhotoButton";
    popup->ButtonClickAudioClip = "button";

    auto tex = Photo(960, 540);
    popup->ShowSnapshot(tex.get());
    StepSeconds(1.0f);
    ASSERT_TRUE(popup->IsFrameVisible());

    // Sounds are compared with this starting count rather than with zero, so records made earlier
    // do not matter.
    const int effectsBefore = NORVA::QDSound2D::EffectRecordCount();
    // Every button makes a sound and is relayed by name, but only ButtonClose also closes the
    // popup. The close press is relayed too.
    popup->HandleButton("ButtonShare");
    EXPECT_TRUE(popup->IsFrameVisible());
    popup->HandleButton("ButtonClose");
    EXPECT_FALSE(popup->IsFrameVisible());
    EXPECT_FALSE(popup->GetBackdrop()->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(popup->GetBackdrop()->GetAlpha(), NVSnapshot::kHiddenBackdropAlpha);
    EXPECT_EQ(probe->names, (std::vector<std::string>{"ButtonShare", "ButtonClose"}));
    EXPECT_EQ(NORVA::QDSound2D::EffectRecordCount(), effectsBefore + 2);

    // Without a target: only the sound; a method without receiver is no error.
    popup->ButtonClickTarget = engine::Ref<GameObject>();
    popup->HandleButton("ButtonPhotos");
    EXPECT_EQ(probe->names.size(), 2u);
    popup->ButtonClickTarget = target;
    popup->ButtonClickTargetMethod = "NoSuchMethod";
    popup->HandleButton("ButtonPhotos");
    EXPECT_EQ(probe->names.size(), 2u);
}

}  // namespace
