// The timed input script of the game executable: parsing, reports of bad
// lines, and feeding events to Input at their frame.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"

#include "fixtures/ui_fixture.h"

#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/InputScript.h"
#include "tests/engine/scene/test_util.h"

using namespace engine;

namespace {

// Adds nothing to SceneFixture. Each test parses text into an InputScript. The tests that play
// events through Input call FeedUntil with the coming frame's time and then Step, in that order,
// since Step runs the frame in which the fed events are seen.
class InputScriptTest : public scenetest::SceneFixture {};

TEST_F(InputScriptTest, ParsesEventsAndReportsBadLinesByNumber) {
    InputScript script;
    const int bad = script.Parse(
        "# a comment line\n"
        "0.5 tap 100 200\n"
        "0.25 key escape   # trailing comment\n"
        "1 tap @UI Root/Play Button\n"
        "\n"
        "2 down 1 10 20\n"
        "2 move 1 15 25\n"
        "2.5 up 1 15 25\n"
        "3 key 27\n"
        "3 key Menu\n"
        "oops tap 1 2\n"     // line 11: bad time
        "4 tap 1\n"          // line 12: missing y
        "4 jump 1 2\n"       // line 13: unknown event
        "4 key nosuchkey\n"  // line 14
        "-1 key a\n"         // line 15: negative time
        "4 down x 1 2\n"     // line 16
        "4 tap @\n",         // line 17
        "script.txt");
    // Parse returns the number of refused lines: 11 to 17 make 7. The two comments and the empty
    // line do not count as bad, and a bad line does not stop the parsing of the rest.
    EXPECT_EQ(bad, 7);
    for (int line : {11, 12, 13, 14, 15, 16, 17})
        EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "script.txt:" + std::to_string(line) + ":"), 1) << line;
    const auto& ev = script.Events();
    ASSERT_EQ(ev.size(), 8u);
    using K = InputScript::Event::Kind;
    // Sorted by time; the order of the file within one time.
    EXPECT_EQ(ev[0].kind, K::Key);
    EXPECT_EQ(ev[0].key, KeyCode::Escape);
    EXPECT_EQ(ev[1].kind, K::TapPixel);
    EXPECT_EQ(ev[1].position, Vector2(100, 200));
    EXPECT_EQ(ev[2].kind, K::TapObject);
    // The whole rest of the line after '@' is the object path, so the space in it does not split
    // the name.
    EXPECT_EQ(ev[2].object, "UI Root/Play Button");
    EXPECT_EQ(ev[3].kind, K::Down);
    EXPECT_EQ(ev[4].kind, K::Move);
    EXPECT_EQ(ev[5].kind, K::Up);
    EXPECT_EQ(ev[5].fingerId, 1);
    EXPECT_EQ(ev[6].key, KeyCode::Escape);
    EXPECT_EQ(ev[7].key, KeyCode::Menu);
    EXPECT_EQ(ev[7].line, 10);
}

TEST_F(InputScriptTest, ShotsAreNamedPicturesAndUnsafeNamesAreRefused) {
    InputScript script;
    std::string text =
        "1 shot after-twigs\n"
        "2 shot ../outside\n"  // line 2
        "2 shot a/b\n"         // line 3
        "2 shot a\\b\n"        // line 4
        "2 shot\n"             // line 5
        "2 shot two words\n"   // line 6
        "2 shot nul";          // line 7, with a NUL below
    text += '\0';
    text += "x\n3 shot dried\n";
    EXPECT_EQ(script.Parse(text, "s.txt"), 6);
    for (int line : {2, 3, 4, 5, 6, 7})
        EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "s.txt:" + std::to_string(line) + ":"), 1) << line;
    std::vector<std::string> taken;
    // An event at exactly the given time is due. It is used up even with no handler set, so the
    // handler set below does not get after-twigs later.
    script.FeedUntil(1.0);  // no handler: reported, nothing taken
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "no picture is taken for 'shot after-twigs'"), 1);
    script.SetShotHandler([&](const std::string& name) { taken.push_back(name); });
    script.FeedUntil(5.0);
    // Both FeedUntil calls together cover both good events, and the handler sees just the one that
    // came due after it was set.
    EXPECT_EQ(taken, (std::vector<std::string>{"dried"}));
}

TEST_F(InputScriptTest, KeyNames) {
    // Names match in upper or lower case, as "BACK" and "Z" show. A bare number is a decimal key
    // code and not a digit key: "8" is Backspace, while the digit keys are named like "alpha7".
    const std::pair<const char*, KeyCode> cases[] = {
        {"escape", KeyCode::Escape}, {"BACK", KeyCode::Escape}, {"menu", KeyCode::Menu},
        {"space", KeyCode::Space},   {"a", KeyCode::A},         {"Z", KeyCode::Z},
        {"alpha7", KeyCode::Alpha7}, {"319", KeyCode::Menu},    {"8", KeyCode::Backspace},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(InputScript::ParseKey(name), key) << name;
    // No key comes back for an empty name, a hexadecimal or negative number, a number out of
    // range, or a name with extra letters after a known one.
    for (const char* name : {"", "0x1b", "-5", "99999", "escapes"}) EXPECT_FALSE(InputScript::ParseKey(name)) << name;
}

TEST_F(InputScriptTest, EventsReachInputInTheFrameOfTheirTime) {
    GameObject* target = GameObject::Create("Target");
    target->GetTransform()->SetPosition(Vector3(40, 60, 0));  // no camera: the position is taken as pixels
    InputScript script;
    script.Parse("0.05 key space\n0.1 tap @Target\n0.1 tap @Nobody\n");
    // -1 stands for "not seen", so an event that does not arrive fails the frame checks below.
    int spaceFrame = -1, beganFrame = -1, endedFrame = -1;
    Vector2 tapAt;
    for (int frame = 1; frame <= 12; ++frame) {
        // Frame n is fed up to n * kDt before it runs, so an event lands in the first frame whose
        // time reaches it.
        script.FeedUntil(frame * static_cast<double>(kDt));
        Step();
        if (Input::GetKeyDown(KeyCode::Space)) spaceFrame = frame;
        for (const Touch& t : Input::Touches()) {
            // The comma keeps both assignments under the one condition.
            if (t.phase == TouchPhase::Began) beganFrame = frame, tapAt = t.position;
            if (t.phase == TouchPhase::Ended) endedFrame = frame;
        }
    }
    EXPECT_EQ(spaceFrame, 3);  // 3/60 = 0.05
    // 6/60 = 0.1, the time of the tap in the script.
    EXPECT_EQ(beganFrame, 6);
    EXPECT_EQ(endedFrame, 7);  // the up of a tap lands one frame after its down
    EXPECT_EQ(tapAt, Vector2(40, 60));
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "no active object named 'Nobody'"), 1);
    // The tap on the missing object is used up with its one warning and not tried again in later
    // frames.
    EXPECT_EQ(script.Remaining(), 0u);
}

// A quiet tap taps an object that is there and skips one that is not (or is
// inactive) without a warning; it needs an object name.
TEST_F(InputScriptTest, QuietTapsSkipMissingObjectsSilently) {
    GameObject* target = GameObject::Create("Node");
    target->GetTransform()->SetPosition(Vector3(30, 70, 0));
    GameObject::Create("Hidden")->SetActive(false);
    InputScript script;
    EXPECT_EQ(script.Parse("0.05 tap? @Nobody\n0.05 tap? @Hidden\n0.1 tap? @Node\n1 tap? 10 20\n", "q.txt"), 1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "q.txt:4:"), 1);
    int began = 0;
    Vector2 tapAt;
    for (int frame = 1; frame <= 12; ++frame) {
        script.FeedUntil(frame * static_cast<double>(kDt));
        Step();
        for (const Touch& t : Input::Touches())
            if (t.phase == TouchPhase::Began) ++began, tapAt = t.position;
    }
    // Hidden exists but is inactive, and Nobody does not exist. Either of them producing a touch
    // would raise this count above 1.
    EXPECT_EQ(began, 1);
    EXPECT_EQ(tapAt, Vector2(30, 70));
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "no active object named"), 0);
}

TEST_F(InputScriptTest, ObjectsAreTappedThroughTheCameraThatDrawsTheirLayer) {
    uitest::UIScene ui = uitest::BuildUIScene();
    GameObject* mainCam = GameObject::Create("Main Camera");
    mainCam->SetTag("MainCamera");
    mainCam->GetTransform()->SetPosition(Vector3(0, 1, -10));
    // Mask 1 sets bit 0 alone, so this camera draws layer 0. The prop below is on layer 3, bit
    // value 8, and falls outside the mask.
    mainCam->AddComponent<Camera>()->SetCullingMask(1);
    GameObject* button = GameObject::Create("Button", ui.root->GetTransform());
    button->SetLayer(uitest::kUILayer);
    button->GetTransform()->SetLocalPosition(Vector3(100, 50, 0));
    // Both sides must give the same pixel: the position the script would tap and the one the UI
    // fixture works out for the button.
    EXPECT_EQ(InputScript::ScreenPositionOf(button), uitest::ScreenOf(ui, button));
    // An object on a layer no camera draws goes through the main camera.
    GameObject* prop = GameObject::Create("Prop");
    prop->SetLayer(3);
    const Vector3 through = mainCam->GetComponent<Camera>()->WorldToScreenPoint(prop->GetTransform()->GetPosition());
    // The third component of the projected point is dropped, since a tap has just x and y.
    EXPECT_EQ(InputScript::ScreenPositionOf(prop), Vector2(through.x, through.y));
}

}  // namespace
