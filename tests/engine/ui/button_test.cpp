// Buttons: click lists called by method name, UIButton::current, data form,
// the enabled switch and the state colours.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "fixtures/ui_fixture.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {

class UiBtnTarget : public Script {
    ENGINE_TYPE(UiBtnTarget, Script)
public:
    int clicks = 0;
    // Stored during the call because UIButton::current is cleared again once the click list has
    // run.
    UIButton* currentDuringClick = nullptr;
    void OnClickPlay() {
        ++clicks;
        currentDuringClick = UIButton::current.Get();
    }
};
// Click lists find the method through this name, so it must match the string the tests pass to Add
// and write in the data.
void UiBtnTarget::Reflect(TypeBuilder<UiBtnTarget>& b) { b.Method("OnClickPlay", &UiBtnTarget::OnClickPlay); }
ENGINE_IMPLEMENT_TYPE(UiBtnTarget)

class UIButtonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = uitest::BuildUIScene();
        UIWidget* w = uitest::AddTouchWidget(scene.root, "PlayBtn", {0, 0}, 200, 100, 1);
        button = w->GetGameObject()->AddComponent<UIButton>();
        // The name matters: the data entries below look up their target by the path "Page".
        targetGo = GameObject::Create("Page");
        target = targetGo->AddComponent<UiBtnTarget>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    // The point is the middle of the screen, where the button lies. The 30 frames afterwards keep
    // two taps from counting as a double click.
    void TapButton() {
        uitest::Tap(0, {667, 375});
        uitest::Step(30);
    }

    uitest::UIScene scene;
    UIButton* button = nullptr;
    GameObject* targetGo = nullptr;
    UiBtnTarget* target = nullptr;
};

TEST_F(UIButtonTest, ClickListCallsTheMethodByNameWithCurrentSet) {
    EventDelegate::Add(button->onClick, target, "OnClickPlay");
    // Adding the same target and method again must not make a second entry, or one tap would count
    // two clicks.
    EventDelegate::Add(button->onClick, target, "OnClickPlay");  // listed once
    int lambdaCalls = 0;
    EventDelegate::Add(button->onClick, [&] { ++lambdaCalls; });
    TapButton();
    EXPECT_EQ(target->clicks, 1);
    EXPECT_EQ(target->currentDuringClick, button);
    EXPECT_EQ(lambdaCalls, 1);
    EXPECT_EQ(UIButton::current.Get(), nullptr) << "cleared after the click list";

    // Only the named entry goes; the lambda stays in the list, so its count rises to 2 while
    // clicks stays at 1.
    EXPECT_TRUE(EventDelegate::Remove(button->onClick, target, "OnClickPlay"));
    TapButton();
    EXPECT_EQ(target->clicks, 1);
    EXPECT_EQ(lambdaCalls, 2);
}

TEST_F(UIButtonTest, ClickListFromData) {
    const FieldEntry* field = UIButton::StaticType().FindField("onClick");
    ASSERT_NE(field, nullptr);
    // Three ways to name the target: a path with a component type, a path alone, where the
    // component that registered the method is found, and an encoded reference to the component
    // itself. The data is a list with one entry.
    struct Case {
        const char* what;
        nlohmann::json data;
    } cases[] = {
        {"path and type", {{{"target", "Page"}, {"component", "UiBtnTarget"}, {"method", "OnClickPlay"}}}},
        {"path, first lister", {{{"target", "Page"}, {"method", "OnClickPlay"}}}},
        {"scene reference", {{{"target", sceneref::Encode(target)}, {"method", "OnClickPlay"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        target->clicks = 0;
        field->set(button, c.data);
        // Setting the field replaces the list. If it appended, the entries of earlier cases would
        // remain and the size would grow.
        ASSERT_EQ(button->onClick.size(), 1u);
        TapButton();
        EXPECT_EQ(target->clicks, 1);
        EXPECT_EQ(target->currentDuringClick, button);
    }

    // A method the target does not list is reported, not fatal.
    Debug::ClearCapture();
    // The wrong name must give one warning in total over setting the field and tapping.
    field->set(button, nlohmann::json::array({{{"target", "Page"}, {"component", "UiBtnTarget"}, {"method", "Nope"}}}));
    TapButton();
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "Nope"), 1);
    // An entry without a method is dropped.
    field->set(button, nlohmann::json::array({{{"target", "Page"}}}));
    EXPECT_TRUE(button->onClick.empty());
}

TEST_F(UIButtonTest, DisabledButtonIgnoresClicksAndDropsItsCollider) {
    EventDelegate::Add(button->onClick, target, "OnClickPlay");
    button->SetIsEnabled(false);
    // With its collider off, the button no longer takes part in hit tests; enabling it again must
    // bring the collider back, or the last tap would miss.
    EXPECT_FALSE(button->GetComponent<BoxCollider>()->IsEnabled());
    TapButton();
    EXPECT_EQ(target->clicks, 0);
    button->SetIsEnabled(true);
    TapButton();
    EXPECT_EQ(target->clicks, 1);
}

TEST_F(UIButtonTest, PressedColourReplacesRgbAndKeepsAlpha) {
    UIWidget* w = button->GetComponent<UIWidget>();
    // The widget's alpha differs from that of both button colours, so the checks show that
    // pressing and releasing change red, green and blue while the 0.5 stays.
    w->SetColor(Color(1, 1, 1, 0.5f));
    button->SetDefaultColor(Color(1, 1, 1, 1));
    button->SetPressedColor(Color(0.2f, 0.3f, 0.4f, 1));
    uitest::TouchDown(0, {667, 375});
    EXPECT_EQ(w->GetColor(), Color(0.2f, 0.3f, 0.4f, 0.5f));
    uitest::TouchUp(0, {667, 375});
    EXPECT_EQ(w->GetColor(), Color(1, 1, 1, 0.5f));
}

}  // namespace
