// The corner menu: layout from the corner, opening and closing, clicks, the
// music button, removing buttons, Current; and the game's wrapper with its
// dim mask and click dispatch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "fixtures/AudioTestData.h"
#include "fixtures/ui_fixture.h"
#include "framework/native/INativeHost.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "shell/menus/NVPopupMenu.h"
#include "shell/menus/PopupMenu.h"
#include "fixtures/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using NORVA::NVPopupMenu;
using json = nlohmann::json;

constexpr float kDt = 1.0f / 60.0f;

// Adding 0.5 rounds to the nearest frame: 0.3 s is 18 frames even if the division comes out
// slightly below 18, where plain truncation would give 17.
void StepSeconds(float s) {
    for (int i = 0, n = static_cast<int>(s / kDt + 0.5f); i < n; ++i) engine::Player::Step(kDt);
}

// Records the menu's notifications and the clicked button's name.
class ClickProbe : public engine::Component {
    // The type has to be reflected because the menu reaches OnMenu through the method name in
    // ClickTargetMethod, not through a pointer.
    ENGINE_TYPE(ClickProbe, engine::Component)
public:
    // Reads UIButton::current at the time of the call, so it records which button the menu says
    // was clicked. A missing button gives "none", and a null menu adds the prefix "null:", so
    // either one shows up in the comparison.
    void OnMenu(NVPopupMenu* menu) {
        const engine::UIButton* b = engine::UIButton::current.Get();
        clicks.push_back((menu ? "" : "null:") + (b ? b->GetGameObject()->GetName() : std::string("none")));
    }
    std::vector<std::string> clicks;
};

ENGINE_IMPLEMENT_TYPE(ClickProbe)
void ClickProbe::Reflect(engine::TypeBuilder<ClickProbe>& b) { b.Method("OnMenu", &ClickProbe::OnMenu); }

// The sprite sizes feed the layout numbers expected below: 80 x 60 is the normal button, and the
// 81 x 81 "big" one tests an odd size.
const char* kAtlas = R"({"name": "MenuTest", "sprites": [
  {"name": "main", "width": 80, "height": 60}, {"name": "big", "width": 81, "height": 81},
  {"name": "opened", "width": 80, "height": 60},
  {"name": "r1", "width": 80, "height": 60}, {"name": "r2", "width": 80, "height": 60},
  {"name": "c1", "width": 80, "height": 60}, {"name": "c2", "width": 80, "height": 60},
  {"name": "c3", "width": 80, "height": 60}, {"name": "ho1", "width": 80, "height": 60},
  {"name": "vo1", "width": 80, "height": 60}, {"name": "vo2", "width": 80, "height": 60},
  {"name": "mg", "width": 80, "height": 60}, {"name": "music", "width": 80, "height": 60},
  {"name": "music_off", "width": 80, "height": 60}, {"name": "none", "width": 2, "height": 2}]})";

// Builds menus from JSON in a small UI scene and sends their notifications to a probe. The atlas
// file must be written before a menu is made, because the menu loads it while it is being built.
class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Preferences are kept in memory, so a test neither reads nor changes stored ones.
        engine::PlayerPrefs::OpenInMemory();
        mData.Write("resources/UI/Test/MenuAtlas.json", kAtlas);
        mScene = uitest::BuildUIScene();
        mProbeGo = GameObject::Create("Probe");
        mProbe = mProbeGo->AddComponent<ClickProbe>();
    }

    // A menu object with an anchor at `side` and the given menu settings.
    NVPopupMenu* MakeMenu(const std::string& side, json settings) {
        settings["type"] = "NVPopupMenu";
        if (!settings.contains("ButtonAtlas")) settings["ButtonAtlas"] = "UI/Test/MenuAtlas";
        if (!settings.contains("ButtonMain")) settings["ButtonMain"] = "main";
        const json doc = {{"object",
                           {{"name", "Menu"},
                            {"layer", uitest::kUILayer},
                            {"components", json::array({json{{"type", "UIAnchor"}, {"side", side}}, settings})}}}};
        GameObject* go = engine::SceneLoader::BuildTemplate(doc, "menu test", mScene.root->GetTransform());
        NVPopupMenu* menu = go ? go->GetComponent<NVPopupMenu>() : nullptr;
        // The target is set after the build, so a notification sent while the menu is being built
        // would not reach the probe.
        if (menu) {
            menu->ClickTarget = mProbeGo;
            menu->ClickTargetMethod = "OnMenu";
        }
        return menu;
    }

    // A missing object gives a position far outside any layout, so the comparison fails with a
    // message instead of crashing.
    static Vector3 Pos(GameObject* go) { return go ? go->GetTransform()->GetLocalPosition() : Vector3(1e9f, 0, 0); }
    // Accepts a null parent and a path with slashes, such as "HorizontalOutSide/ho1", and returns
    // null when nothing matches.
    static GameObject* Child(GameObject* parent, const std::string& name) {
        engine::Transform* t = parent ? parent->GetTransform()->Find(name) : nullptr;
        return t ? t->GetGameObject() : nullptr;
    }
    // Calls the button's handler directly, without pointer input or hit testing. The object must
    // exist and carry a UIButton, since neither is checked.
    static void Click(GameObject* button) { button->GetComponent<engine::UIButton>()->OnClick(); }

    audiotest::AudioTestData mData;
    uitest::UIScene mScene;
    GameObject* mProbeGo = nullptr;
    ClickProbe* mProbe = nullptr;
};

// Compares exact positions in three states: just built, opened and closed again. Buttons start at
// the main button and move away from the corner. One step is the main sprite's size plus a spacing
// of 10 unless "ButtonSpace" says otherwise, so from the top right r1 opens at -41 - 90 = -131 and
// r2 at -41 - 180 = -221.
TEST_F(MenuTest, LayoutFromTheCorner) {
    // Outside buttons have a closed place of their own, one step or more from the main button, and
    // slide further out to make room for the row. In the top right, ho1 goes from -131 to -41 - 3
    // * 90 = -311, past r1 and r2.
    struct Expect {
        std::string path;  // under the menu
        Vector3 closed, open;
    };
    struct Case {
        std::string name, side;
        json settings;
        // Expected centre of the main button: half its size plus 1 from the corner, so 80 / 2 + 1
        // = 41 and 60 / 2 + 1 = 31. The odd size 81 also gives 41, because the half is cut to 40.
        Vector3 origin;
        std::vector<Expect> buttons;
    };
    // "ButtonPosOffset" widens the steps of the inner rows only: r1 moves 80 + 10 + 5 = 95 to -136
    // and c1 moves 60 + 10 + 7 = 77 to 108, while vo1 and vo2 keep steps of 70. With the "big"
    // main sprite the step is 81 + 10 = 91, although c1 to c3 are only 60 high. "Top" gives no
    // direction, so nothing moves.
    const std::vector<Case> cases = {
        {"top right",
         "TopRight",
         {{"ButtonHorizontal", {"r1", "r2"}}, {"ButtonHorizontalOutSide", {"ho1"}}},
         {-41, -31, 0},
         {{"r1", {-41, -31, 0}, {-131, -31, 0}},
          {"r2", {-41, -31, 0}, {-221, -31, 0}},
          {"HorizontalOutSide/ho1", {-131, -31, 0}, {-311, -31, 0}}}},
        {"bottom left, odd size",
         "BottomLeft",
         {{"ButtonMain", "big"}, {"ButtonVertical", {"c1", "c2", "c3"}}, {"ButtonMoreGame", "mg"}},
         {41, 41, 0},
         {{"c1", {41, 41, 0}, {41, 132, 0}},
          {"c2", {41, 41, 0}, {41, 223, 0}},
          {"c3", {41, 41, 0}, {41, 314, 0}},
          {"mg", {41, 132, 0}, {41, 405, 0}}}},
        {"bottom right with step offset",
         "BottomRight",
         {{"ButtonHorizontal", {"r1"}},
          {"ButtonVertical", {"c1"}},
          {"ButtonVerticalOutSide", {"vo1", "vo2"}},
          {"ButtonPosOffset", {5, 7}}},
         {-41, 31, 0},
         {{"r1", {-41, 31, 0}, {-136, 31, 0}},
          {"c1", {-41, 31, 0}, {-41, 108, 0}},
          {"VerticalOutSide/vo1", {-41, 101, 0}, {-41, 171, 0}},
          {"VerticalOutSide/vo2", {-41, 171, 0}, {-41, 241, 0}}}},
        {"top left at a set position",
         "TopLeft",
         {{"ButtonPosition", {100, -100}},
          {"ButtonHorizontal", {"r1"}},
          {"ButtonVertical", {"c1"}},
          {"ButtonSpace", 0}},
         {100, -100, 0},
         {{"r1", {100, -100, 0}, {180, -100, 0}}, {"c1", {100, -100, 0}, {100, -160, 0}}}},
        {"non-corner side does not move",
         "Top",
         {{"ButtonHorizontal", {"r1"}}, {"ButtonHorizontalOutSide", {"ho1"}}},
         {41, 31, 0},
         {{"r1", {41, 31, 0}, {41, 31, 0}}, {"HorizontalOutSide/ho1", {41, 31, 0}, {41, 31, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NVPopupMenu* menu = MakeMenu(c.side, c.settings);
        ASSERT_NE(menu, nullptr);
        GameObject* go = menu->GetGameObject();
        EXPECT_EQ(Pos(menu->GetMainButton()), c.origin);
        // No frame has been stepped yet: the closed layout must be in place as soon as the menu is
        // built.
        for (const Expect& e : c.buttons) EXPECT_EQ(Pos(Child(go, e.path)), e.closed) << e.path;
        // The false argument asks for no click notification; the empty list at the end of the test
        // depends on it.
        menu->OpenMenu(false);
        EXPECT_TRUE(menu->IsOpened());
        // 0.3 s is enough for the slide to finish. Equality is exact, so the buttons must land on
        // their targets and not merely come near them.
        StepSeconds(0.3f);
        for (const Expect& e : c.buttons) EXPECT_EQ(Pos(Child(go, e.path)), e.open) << e.path;
        menu->CloseMenu(false);
        StepSeconds(0.3f);
        for (const Expect& e : c.buttons) {
            EXPECT_EQ(Pos(Child(go, e.path)), e.closed) << e.path;
            // Row buttons are switched off once they are hidden behind the main button. Outside
            // buttons, recognised here by the slash in their path, and the "mg" button stay
            // visible and active while the menu is closed.
            const bool outside = e.path.find('/') != std::string::npos || e.path == "mg";
            EXPECT_EQ(Child(go, e.path)->ActiveSelf(), outside) << e.path;
        }
        // Removes the menu at once, so that the next case starts without it.
        engine::Object::DestroyImmediate(go);
    }
    EXPECT_TRUE(mProbe->clicks.empty());  // no click callbacks asked for
}

// An empty main sprite and a missing atlas each leave the menu object without children, even
// though a row button was asked for in the first case.
TEST_F(MenuTest, BuildsNothingWithoutAtlasOrMainSprite) {
    NVPopupMenu* a = MakeMenu("TopRight", {{"ButtonMain", ""}, {"ButtonHorizontal", {"r1"}}});
    EXPECT_EQ(a->GetMainButton(), nullptr);
    EXPECT_EQ(a->GetGameObject()->GetTransform()->GetChildCount(), 0);
    NVPopupMenu* b = MakeMenu("TopRight", {{"ButtonAtlas", "UI/Test/Missing"}});
    EXPECT_EQ(b->GetGameObject()->GetTransform()->GetChildCount(), 0);
    b->ToggleMenu(true);  // still safe
    // The opened state is kept apart from the buttons, so it still changes when there are none to
    // move.
    EXPECT_TRUE(b->IsOpened());
}

// No time passes between the clicks in the first half, so state, events, sprites and notification
// must change in the click itself and not at the end of the slide.
TEST_F(MenuTest, MainButtonTogglesWithEventsSpriteSwapAndNotification) {
    NVPopupMenu* menu = MakeMenu("TopRight", {{"ButtonHorizontal", {"r1"}}, {"ButtonMainOpened", "opened"}});
    std::vector<std::string> events;
    menu->OnOpenMenu.Add([&] { events.push_back("open"); });
    menu->OnCloseMenu.Add([&] { events.push_back("close"); });
    GameObject* main = menu->GetMainButton();
    // The main button holds one child for each sprite, named after the sprite, and only the one
    // for the current state is active.
    GameObject* closedSprite = Child(main, "main");
    GameObject* openedSprite = Child(main, "opened");
    ASSERT_NE(openedSprite, nullptr);
    EXPECT_FALSE(openedSprite->ActiveSelf());

    Click(main);
    EXPECT_TRUE(menu->IsOpened());
    EXPECT_EQ(events, std::vector<std::string>{"open"});  // at the start of the slide
    EXPECT_TRUE(openedSprite->ActiveSelf());
    EXPECT_FALSE(closedSprite->ActiveSelf());
    // The button's tween target has to follow the swap, or the press effect would be applied to
    // the hidden sprite.
    EXPECT_EQ(main->GetComponent<engine::UIButton>()->GetTweenTarget(), openedSprite);
    EXPECT_EQ(mProbe->clicks, std::vector<std::string>{"main"});
    // The current button is set only for the length of the click. A value left behind would make
    // later notifications name the wrong button.
    EXPECT_EQ(engine::UIButton::current.Get(), nullptr);

    // This click arrives while the menu is still sliding open, and the menu turns round at once.
    Click(main);
    EXPECT_FALSE(menu->IsOpened());
    EXPECT_EQ(events, (std::vector<std::string>{"open", "close"}));
    EXPECT_TRUE(closedSprite->ActiveSelf());

    // A row button notifies the target under its own name; the menu stays open.
    menu->OpenMenu(false);
    StepSeconds(0.3f);
    Click(Child(menu->GetGameObject(), "r1"));
    EXPECT_TRUE(menu->IsOpened());
    // Two "main" entries come from the two clicks. OpenMenu(false) in between added none.
    EXPECT_EQ(mProbe->clicks, (std::vector<std::string>{"main", "main", "r1"}));
}

// The music button carries both sprites and shows the one that fits the mute state, whether the
// state changes through its own click or from elsewhere.
TEST_F(MenuTest, MusicButtonFollowsMuteState) {
    NVPopupMenu* menu =
        MakeMenu("BottomLeft",
                 {{"ButtonVertical", {"c1", "music"}}, {"ButtonMusic", "music"}, {"ButtonMusicMute", "music_off"}});
    GameObject* music = Child(menu->GetGameObject(), "music");
    // Button and normal sprite are both called "music", so the sprite has to be looked up below
    // the button and not below the menu.
    GameObject* normal = Child(music, "music");
    GameObject* muted = Child(music, "music_off");
    ASSERT_NE(muted, nullptr);
    EXPECT_TRUE(normal->ActiveSelf());
    EXPECT_FALSE(muted->ActiveSelf());
    menu->OpenMenu(false);
    StepSeconds(0.3f);
    Click(music);
    EXPECT_TRUE(NORVA::QDSound2D::GetMute());
    EXPECT_FALSE(normal->ActiveSelf());
    EXPECT_TRUE(muted->ActiveSelf());
    // Switching the sound does not replace the usual notification, and the menu stays open.
    EXPECT_EQ(mProbe->clicks, std::vector<std::string>{"music"});
    EXPECT_TRUE(menu->IsOpened());
    NORVA::QDSound2D::SetMute(false);  // from elsewhere: the button follows
    EXPECT_TRUE(normal->ActiveSelf());

    // A destroyed menu no longer listens.
    engine::Object::DestroyImmediate(menu->GetGameObject());
    // A handler left behind would now act on destroyed sprites. The second call also leaves the
    // shared mute state off.
    NORVA::QDSound2D::SetMute(true);
    NORVA::QDSound2D::SetMute(false);
}

// Removing a button from an open menu first closes it. The button is gone once the slide is over,
// and the next opening uses the freed slot.
TEST_F(MenuTest, RemoveButtonClosesAndRespacesWithoutGap) {
    NVPopupMenu* menu =
        MakeMenu("TopRight", {{"ButtonHorizontal", {"r1", "r2"}}, {"ButtonHorizontalOutSide", {"ho1"}}});
    GameObject* go = menu->GetGameObject();
    menu->OpenMenu(false);
    StepSeconds(0.3f);
    menu->RemoveButton("r1");
    EXPECT_FALSE(menu->IsOpened());
    EXPECT_EQ(mProbe->clicks, std::vector<std::string>{"main"});  // closed with a notification
    StepSeconds(0.3f);
    EXPECT_EQ(Child(go, "r1"), nullptr);
    menu->OpenMenu(false);
    StepSeconds(0.3f);
    // r2 takes the place r1 had, -41 - 90 = -131, and ho1 follows at -41 - 2 * 90 = -221. With r1
    // still there they would stand at -221 and -311.
    EXPECT_EQ(Pos(Child(go, "r2")), Vector3(-131, -31, 0));
    EXPECT_EQ(Pos(Child(go, "HorizontalOutSide/ho1")), Vector3(-221, -31, 0));

    // The bare sprite name is enough, although the button sits below the "HorizontalOutSide"
    // object.
    menu->RemoveButton("ho1");
    StepSeconds(0.1f);
    EXPECT_EQ(Child(go, "HorizontalOutSide/ho1"), nullptr);
    const size_t before = mProbe->clicks.size();
    // Removing from an open menu sends a notification, so the unchanged count shows that a closed
    // menu sends none.
    menu->RemoveButton("nothing");  // closed already: nothing at all
    EXPECT_EQ(mProbe->clicks.size(), before);
}

// Destroying the older menu must not clear Current, which already points to the newer one. Once
// the newer one is gone too, Current is null.
TEST_F(MenuTest, CurrentIsTheNewestMenuStillAlive) {
    NVPopupMenu* first = MakeMenu("TopRight", {});
    EXPECT_EQ(NVPopupMenu::Current(), first);
    NVPopupMenu* second = MakeMenu("TopRight", {});
    engine::Object::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(NVPopupMenu::Current(), second);
    engine::Object::DestroyImmediate(second->GetGameObject());
    EXPECT_EQ(NVPopupMenu::Current(), nullptr);
}

// ---- The game's wrapper, from the game's own template --------------------------

// The clip of the key "Common:button", missing from the test data: each start logs it.
constexpr const char* kButtonClip = "not found audio clip button";

// Answers the more-games query and records one-way requests.
class FakeHost : public NORVA::INativeHost {
public:
    // Only one-way requests are recorded. The query below leaves no entry, so tests can expect an
    // empty list even though the wrapper asks about more games.
    void CallAction_Void(int action, const std::string&) override { requests.push_back(action); }
    std::string CallAction_Retstr(int action, const std::string&) override {
        return action == NORVA::QDUtils::_ACTION_RETSTR_GET_MOREGAME_ENABLED ? moreGames : std::string();
    }
    std::string moreGames;
    std::vector<int> requests;
};

// Runs the menu tests' fixture with the game's own template, a fake native host and a sound
// component. Events raised by the wrapper are collected as words in the order they arrive.
class PopupMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The host must be in place before the template is created, because the wrapper asks it
        // about the more-games button when it starts.
        NORVA::QDUtils::SetNativeHost(&mHost);
        NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
        GameObject::Create("_NVLibraryHost_")->AddComponent<NORVA::QDSound2D>();
        // Copies the real template and atlas into the test's data folder. The tests below
        // therefore depend on the button names and sprites in the bundled files.
        for (const char* file : {"UI/Base/Prefabs/PopupMenu.json", "UI/Base/Atlas/PopupMenu.json"}) {
            const std::filesystem::path src = std::filesystem::path(GAME_DATA_DIR) / "resources" / file;
            std::ifstream in(src, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            mData.Write(std::string("resources/") + file, ss.str());
        }
        GameObject* go =
            engine::Resources::InstantiateTemplate(NORVA::PopupMenu::kTemplatePath, mScene.root->GetTransform());
        ASSERT_NE(go, nullptr);
        mMenu = go->GetComponent<NVPopupMenu>();
        mWrapper = go->GetComponent<NORVA::PopupMenu>();
        ASSERT_NE(mMenu, nullptr);
        ASSERT_NE(mWrapper, nullptr);
        // The handlers are added and the log is cleared only after this frame, so whatever happens
        // at start-up does not count in the tests.
        engine::Player::Step(kDt);  // the wrapper's first frame
        mWrapper->OnMenuOpen.Add([this] { mEvents.push_back("open"); });
        mWrapper->OnMenuClose.Add([this] { mEvents.push_back("close"); });
        mWrapper->OnClickGoHome.Add([this] { mEvents.push_back("home"); });
        mWrapper->OnClickTakePhoto.Add([this] { mEvents.push_back("photo"); });
        engine::Debug::SetCapture(true);
        engine::Debug::ClearCapture();
    }
    void TearDown() override {
        // The menu objects are torn down first, while the host they may still call is attached.
        // The host is a member of this fixture, so it must be detached before the fixture ends.
        MenuTest::TearDown();
        NORVA::QDUtils::SetNativeHost(nullptr);
    }

    FakeHost mHost;
    NVPopupMenu* mMenu = nullptr;
    NORVA::PopupMenu* mWrapper = nullptr;
    std::vector<std::string> mEvents;
};

// Follows the mask through one opening and closing. Its object and its touch handling are switched
// on at once with the click, but switched off only when the fade-out has ended.
TEST_F(PopupMenuTest, MaskDimsWhileOpenAndClosesOnTouch) {
    EXPECT_EQ(NVPopupMenu::Current(), mMenu);
    NORVA::DragObject* mask = mWrapper->GetMask();
    ASSERT_NE(mask, nullptr);
    engine::UISprite* sprite = mWrapper->GetMaskSprite();
    EXPECT_EQ(sprite->GetGameObject()->GetName(), "Mask");
    EXPECT_EQ(sprite->GetDepth(), 450);
    EXPECT_EQ(sprite->GetGameObject()->GetTransform()->GetLocalScale(), Vector3(2999, 2999, 1));
    EXPECT_FALSE(sprite->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(mask->IsEnabled());

    Click(mMenu->GetMainButton());
    EXPECT_EQ(mEvents, std::vector<std::string>{"open"});
    EXPECT_TRUE(sprite->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(mask->IsEnabled());
    EXPECT_EQ(engine::Debug::CountContaining(kButtonClip), 1);  // main sprite "but_menu_open"
    StepSeconds(0.35f);
    // The mask is only dimmed: it stops at an alpha of 0.3, which must be reached within 0.35 s.
    EXPECT_NEAR(sprite->GetColor().a, 0.3f, 1e-4f);

    engine::Debug::ClearCapture();
    // Stands in for a touch on the dimmed area by raising the mask's event directly. The menu
    // closes in the same call, with its event and one more button sound.
    EXPECT_TRUE(mask->OnTouchBegin.Invoke(mask));
    EXPECT_FALSE(mMenu->IsOpened());
    EXPECT_EQ(mEvents, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(engine::Debug::CountContaining(kButtonClip), 1);
    // The mask is still there 0.2 s after closing and gone at 0.35 s, so its fade-out ends between
    // those two times.
    StepSeconds(0.2f);
    EXPECT_TRUE(sprite->GetGameObject()->ActiveSelf());
    StepSeconds(0.15f);
    EXPECT_FALSE(sprite->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(mask->IsEnabled());
}

// The wrapper decides what to do from the name of the clicked button alone. The first half uses
// real buttons of the template, the second sets the current button by hand.
TEST_F(PopupMenuTest, ClickDispatchByButtonName) {
    mMenu->OpenMenu(false);
    StepSeconds(0.3f);
    // Opening the menu has already recorded "open", which is not part of what is checked here.
    mEvents.clear();
    Click(Child(mMenu->GetGameObject(), "but_take_photo"));

    // Taking a photo raises its event without the button sound; going home, just below, has both.
    EXPECT_EQ(engine::Debug::CountContaining(kButtonClip), 0);
    Click(Child(mMenu->GetGameObject(), "but_home"));
    EXPECT_EQ(engine::Debug::CountContaining(kButtonClip), 1);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"photo", "home"}));
    EXPECT_TRUE(mMenu->IsOpened());

    // Names the template does not carry, dispatched the same way.
    struct Case {
        std::string name;
        int sounds;
        std::vector<int> requests;
        int here;
    };
    // The leaderboard button sends one request to the host, "but_info" only logs a line,
    // "but_mic_o" only plays the sound, and an unknown name does nothing.
    const Case cases[] = {
        {"but_gamecenter", 1, {NORVA::QDUtils::_ACTION_VOID_GAMECENTER_SHOW_LEADERBOARD}, 0},
        {"but_info", 0, {}, 1},
        {"but_mic_o", 1, {}, 0},
        {"something_else", 0, {}, 0},
    };
    for (const Case& c : cases) {
        engine::Debug::ClearCapture();
        mHost.requests.clear();
        GameObject* go = GameObject::Create(c.name);
        // The new object serves only to carry the name. The wrapper finds it through
        // UIButton::current, which a real click would have set.
        engine::UIButton::current = go->AddComponent<engine::UIButton>();
        mWrapper->OnPopupMenuClick(mMenu);
        // Cleared by hand, since no click is running that would do it.
        engine::UIButton::current = engine::Ref<engine::UIButton>();
        EXPECT_EQ(engine::Debug::CountContaining(kButtonClip), c.sounds) << c.name;
        EXPECT_EQ(mHost.requests, c.requests) << c.name;
        int here = 0;
        for (const auto& e : engine::Debug::Captured()) here += e.text == "here" ? 1 : 0;
        EXPECT_EQ(here, c.here) << c.name;
    }
    // Still the two events from before the loop: none of the four names raised a further one.
    EXPECT_EQ(mEvents.size(), 2u);
}

// The host gives its default answer here. The button stays, and starting the wrapper sends no
// one-way request.
TEST_F(PopupMenuTest, MoreGamesButtonKeptWhileEnabled) {
    EXPECT_NE(mMenu->GetMoreGameButton(), nullptr);
    EXPECT_TRUE(mHost.requests.empty());
}

class PopupMenuNoMoreGamesTest : public PopupMenuTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, which creates the menu and steps its first frame; a later
        // change would come after the wrapper's query.
        mHost.moreGames = "0";
        PopupMenuTest::SetUp();
    }
};

TEST_F(PopupMenuNoMoreGamesTest, MoreGamesButtonRemovedWhenDisabled) {
    // One more frame lets the removal finish before the button is looked for.
    engine::Player::Step(kDt);
    EXPECT_EQ(mMenu->GetMoreGameButton(), nullptr);
    EXPECT_EQ(Child(mMenu->GetGameObject(), "but_mgame"), nullptr);
    // The button is taken out of a closed menu, so the menu must not end up open.
    EXPECT_FALSE(mMenu->IsOpened());
}

}  // namespace
