// The canvas UI: rectangles placed by anchors, pivot, position and size,
// scaled from the reference resolution; drawing over the cameras' picture;
// clicks to the front-most graphic's button; taps on canvas objects by name.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/scene/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "fixtures/EngineTest.h"

namespace canvastest {

using namespace engine;

// Counts the clicks it is sent by name.
class ClickCounter : public Script {
    // Clicks reach this class through a method name held as a string, so the type needs reflection
    // data as well as the plain C++ method.
    ENGINE_TYPE(ClickCounter, Script)
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};
// Reflect publishes OnClick under its string name. The click test passes that same string to
// EventDelegate::Add, so the two spellings have to stay equal.
ENGINE_IMPLEMENT_TYPE(ClickCounter)
void ClickCounter::Reflect(TypeBuilder<ClickCounter>& b) { b.Method("OnClick", &ClickCounter::OnClick); }

namespace {

// Gives each test a 1334 x 750 screen and one canvas at scale 2. Positions and sizes go in as
// canvas units, while screen rectangles, taps and pixel reads are in pixels, so expected numbers
// are mostly twice the inputs.
class CanvasTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1334, 750);
        mCanvas = GameObject::Create("Canvas");
        auto* c = mCanvas->AddComponent<Canvas>();
        c->referenceResolution = Vector2(667.0f, 375.0f);  // the screen is twice as large
        // Matches the height alone: 750 / 375 = 2. The width gives 1334 / 667 = 2 as well, so the
        // scale does not hinge on this choice here.
        c->matchWidthOrHeight = 1.0f;
        mCanvas->AddComponent<RectTransform>();
    }
    // Creates a child of `parent`, or of the fixture's canvas when `parent` is null. With equal
    // anchors `size` is the size itself; with stretched anchors it is added to the anchored span.
    // Inside the fixture this name hides the engine's rectangle type, which is why the tests write
    // engine::Rect.
    RectTransform* Rect(const char* name, GameObject* parent, Vector2 amin, Vector2 amax, Vector2 pos, Vector2 size,
                        Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = GameObject::Create(name, (parent ? parent : mCanvas)->GetTransform());
        auto* r = go->AddComponent<RectTransform>();
        r->anchorMin = amin;
        r->anchorMax = amax;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        r->pivot = pivot;
        return r;
    }
    // Presses and releases in separate frames, so the UI sees both states. The second step handles
    // the release before the caller checks its counter. Different points for `down` and `up` make
    // a press that ends elsewhere.
    static void Tap(const Vector2& down, const Vector2& up) {
        Input::TouchDown(0, down);
        Player::Step(1.0f / 60.0f);
        Input::TouchUp(0, up);
        Player::Step(1.0f / 60.0f);
    }
    GameObject* mCanvas = nullptr;
};

TEST_F(CanvasTest, RectanglesFollowAnchorsPivotAndTheCanvasScale) {
    EXPECT_FLOAT_EQ(mCanvas->GetComponent<Canvas>()->GetScaleFactor(), 2.0f);
    struct Case {
        Vector2 amin, amax, pos, size, pivot;
        engine::Rect expected;  // in screen pixels
    };
    // Pixel position of the pivot is the anchor point plus twice the position. Second case: the
    // top left anchor (0, 750) plus (20, -40) gives (20, 710), and a top pivot with height 100
    // puts the bottom at 610. Third case, stretched: the width is 1334 - 40 = 1294, centred, so 20
    // pixels remain on each side.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}, {567, 325, 200, 100}},
        {{0, 1}, {0, 1}, {10, -20}, {100, 50}, {0, 1}, {20, 610, 200, 100}},
        {{0, 0}, {1, 1}, {0, 0}, {-20, -10}, {0.5f, 0.5f}, {20, 10, 1294, 730}},
        {{1, 0}, {1, 0}, {-5, 5}, {40, 40}, {1, 0}, {1244, 10, 80, 80}},
    };
    for (const Case& c : cases) {
        const engine::Rect r = Rect("R", nullptr, c.amin, c.amax, c.pos, c.size, c.pivot)->GetScreenRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
    // A child is placed in its parent's rectangle; local scale scales about the pivot.
    RectTransform* parent = Rect("Parent", nullptr, {0, 0}, {0, 0}, {100, 100}, {100, 100}, {0, 0});
    // The parent covers 200 to 400 pixels on both axes, so this child's anchor and pivot meet at
    // (400, 400).
    RectTransform* child = Rect("Child", parent->GetGameObject(), {1, 1}, {1, 1}, {0, 0}, {20, 20}, {1, 1});
    child->GetTransform()->SetLocalScale(Vector3(2, 2, 1));
    // 20 units doubled by the canvas and again by the local scale make 80 pixels. The top right
    // pivot stays at 400, so the rectangle grows down and left to 320. GetSize shows just one of
    // the two doublings.
    EXPECT_EQ(child->GetScreenRect(), (engine::Rect{320, 320, 80, 80}));
    EXPECT_EQ(child->GetSize(), Vector2(40, 40));
}

TEST_F(CanvasTest, AGridLaysItsChildrenOutRowByRowFromTheTopLeft) {
    // 300 x 200 units at the corner are 600 x 400 pixels, so the first row hangs from y = 400.
    RectTransform* grid = Rect("Grid", nullptr, {0, 0}, {0, 0}, {0, 0}, {300, 200}, {0, 0});
    auto* g = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = Vector2(100, 50);
    g->spacing = Vector2(10, 5);
    RectTransform* cells[4];
    // The offset of 7 and the size of 1 are deliberately unlike the cell size: the grid has to
    // override both for the checks below to hold.
    for (auto*& c : cells) c = Rect("Cell", grid->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {7, 7}, {1, 1});
    // The top edge at 400 less a cell height of 100 leaves y = 300. The next column starts at (100
    // + 10) * 2 = 220.
    EXPECT_EQ(cells[0]->GetScreenRect(), (engine::Rect{0, 300, 200, 100}));
    EXPECT_EQ(cells[1]->GetScreenRect(), (engine::Rect{220, 300, 200, 100}));
    // Two columns take 100 + 10 + 100 = 210 units and a third would need 320, so it wraps. The
    // second row lies at 300 - 10 - 100 = 190.
    EXPECT_EQ(cells[2]->GetScreenRect(), (engine::Rect{0, 190, 200, 100}));  // two columns fit 300 units
    // An inactive child gives up its slot, and the next cell moves into the first place without a
    // frame being stepped.
    cells[0]->GetGameObject()->SetActive(false);
    EXPECT_EQ(cells[1]->GetScreenRect(), (engine::Rect{0, 300, 200, 100}));
}

TEST_F(CanvasTest, AClickGoesToTheFrontMostGraphicsButton) {
    // Centred on (667, 375) and covering x 567 to 767 and y 325 to 425 in pixels, so a tap at (10,
    // 10) misses it.
    RectTransform* r = Rect("Play", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    auto* counter = r->GetGameObject()->AddComponent<ClickCounter>();
    r->GetGameObject()->AddComponent<Image>();
    auto* button = r->GetGameObject()->AddComponent<Button>();
    EventDelegate::Add(button->onClick, counter, "OnClick");
    // Stretched over the whole button and drawn in front of its image. The press therefore hits
    // the text, and the click has to find the Button on the parent object.
    RectTransform* label = Rect("Label", r->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label->GetGameObject()->AddComponent<Text>()->SetText("PLAY");

    Tap({667, 375}, {667, 375});  // on its label: the label's button
    EXPECT_EQ(counter->clicks, 1);
    Tap({667, 375}, {10, 10});  // released elsewhere
    Tap({10, 10}, {667, 375});  // pressed elsewhere
    EXPECT_EQ(counter->clicks, 1);
    // The count stays at 1 while the button is not interactable, though the tap lands on it.
    button->interactable = false;
    Tap({667, 375}, {667, 375});
    EXPECT_EQ(counter->clicks, 1);
    button->interactable = true;

    // A picture drawn over it takes the press; one that is no raycast target does not.
    RectTransform* cover = Rect("Cover", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The cover is a later child of the canvas, so it lies in front. It has no button, and the
    // press does not fall through to the one behind.
    auto* image = cover->GetGameObject()->AddComponent<Image>();
    Tap({667, 375}, {667, 375});
    EXPECT_EQ(counter->clicks, 1);
    image->raycastTarget = false;
    Tap({667, 375}, {667, 375});
    EXPECT_EQ(counter->clicks, 2);
    // A tap by name lands on the rectangle's centre.
    EXPECT_EQ(InputScript::ScreenPositionOf(r->GetGameObject()), Vector2(667, 375));
}

TEST_F(CanvasTest, ImagesAndTextsAreDrawnOverTheScreenInHierarchyOrder) {
    RectTransform* back = Rect("Back", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
    back->GetGameObject()->AddComponent<Image>()->color = Color::Red();
    // Added after the red picture and sharing its corner, so hierarchy order alone decides that
    // blue lies on top.
    RectTransform* bar = Rect("Bar", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0});
    auto* fill = bar->GetGameObject()->AddComponent<Image>();
    fill->color = Color::Blue();
    fill->type = Image::Type::Filled;
    // Amounts above 1 are clamped, as the next check shows.
    fill->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 1.0f);
    // A quarter of the bar's 200 pixels is 50, so x = 20 is inside the fill and x = 80 is beyond
    // it.
    fill->SetFillAmount(0.25f);
    // In pixels this spans x 600 to 1000 and y 600 to 720, the same area the counting loop scans.
    RectTransform* words = Rect("Words", nullptr, {0, 0}, {0, 0}, {300, 300}, {200, 60}, {0, 0});
    auto* text = words->GetGameObject()->AddComponent<Text>();
    text->SetText("HELLO");
    text->fontSize = 30;

    RenderTexture& screen = RenderTexture::ScreenBuffer();
    screen.Clear(true, true, Color::Black());
    Rasterizer::DrawAll();
    EXPECT_EQ(screen.GetPixel(20, 20), Color::Blue());     // the filled quarter of the bar
    EXPECT_EQ(screen.GetPixel(80, 20), Color::Red());      // past the fill: the picture below
    EXPECT_EQ(screen.GetPixel(250, 250), Color::Black());  // outside both
    // Counts bright pixels instead of comparing a picture, because glyph shapes depend on whether
    // a font is present.
    int lit = 0;
    for (int y = 600; y < 720; ++y)
        for (int x = 600; x < 1000; ++x) lit += screen.GetPixel(x, y).r > 0.5f ? 1 : 0;
    EXPECT_GT(lit, 50);  // the text's glyphs (or boxes without a font)
    mCanvas->SetActive(false);
    // Without this second clear the blue from the first drawing would still be there, and the
    // check could not tell that the inactive canvas drew nothing.
    screen.Clear(true, true, Color::Black());
    Rasterizer::DrawAll();
    EXPECT_EQ(screen.GetPixel(20, 20), Color::Black());
}

TEST_F(CanvasTest, RootCanvasesComeBySortingOrderThenTheOrderTheyWereEnabledIn) {
    // The sorting order is set after AddComponent, so RootCanvases has to go by the current value
    // and not by the one at creation.
    auto canvas = [](const char* name, int order, Transform* parent = nullptr) {
        auto* c = GameObject::Create(name, parent)->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    };
    // Ties with "Same" at order 0 and comes before it because SetUp enabled it earlier.
    Canvas* first = mCanvas->GetComponent<Canvas>();
    Canvas* late = canvas("Late", 1);
    Canvas* early = canvas("Early", -1);
    Canvas* same = canvas("Same", 0);
    // Its order of -5 would put it first among these if it were a root, but it sits below another
    // canvas and is left out.
    canvas("Nested", -5, late->GetTransform());
    Canvas* off = canvas("Off", -9);
    // A disabled canvas is not listed either, whatever its order.
    off->SetEnabled(false);
    EXPECT_EQ(Canvas::RootCanvases(), (std::vector<Canvas*>{early, first, same, late}));
    // Drawn back to front in that order: the later canvas covers the earlier one.
    for (Canvas* c : {early, late}) {
        GameObject* go = c->GetGameObject();
        // These canvases do not get the fixture's reference resolution, so the pixel tested below
        // is close to the corner that both patches share.
        go->AddComponent<RectTransform>();
        RectTransform* r = Rect("Patch", go, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
        r->GetGameObject()->AddComponent<Image>()->color = c == early ? Color::Red() : Color::Green();
    }
    RenderTexture& screen = RenderTexture::ScreenBuffer();
    screen.Clear(true, true, Color::Black());
    Rasterizer::DrawAll();
    EXPECT_EQ(screen.GetPixel(20, 20), Color::Green());
}

}  // namespace
}  // namespace canvastest
