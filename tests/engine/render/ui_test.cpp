/*
 * Draws small UI scenes through an orthographic camera into a render texture and compares single
 * pixels with colours worked out by hand. The fixture owns the target and the camera; a test makes
 * widgets through the shared helper, sets their properties, draws, and only then reads pixels,
 * because a change shows up in the target no earlier than the next draw. The camera clears to a
 * solid colour, so a pixel no widget covers has a known value. Tests that change something and
 * draw again keep the same scene, so earlier widgets remain in later pictures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "fixtures/EngineTest.h"

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Doubles as the expected value of an uncovered pixel and as the lower layer in the blend test.
// Its blue of 0.2 tells a cleared pixel from plain black.
const Color kBackground(0.0f, 0.0f, 0.2f, 1.0f);

// The tolerance of 0.01 is about two and a half steps of an 8-bit channel (1/255 is about 0.004),
// which absorbs rounding but not a wrong colour. A failure is reported at a line inside this
// helper, so the text in where is what tells the samples of a test apart.
void ExpectNear(const Color& got, const Color& want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 0.01f) << where;
    EXPECT_NEAR(got.g, want.g, 0.01f) << where;
    EXPECT_NEAR(got.b, want.b, 0.01f) << where;
    EXPECT_NEAR(got.a, want.a, 0.01f) << where;
}

// An orthographic camera looking along +z into a 64 x 48 target: one world
// unit is one pixel and world (0, 0) is the corner between pixels (31, 23) and (32, 24).
class RenderUITest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The camera is handed only a raw pointer to this target below, so the fixture keeps the
        // shared pointer for as long as a test may draw.
        mTarget = std::make_shared<engine::RenderTexture>(64, 48, 24);
        GameObject* go = GameObject::Create("UICam");
        // With the camera at z -10, widgets at z 0 lie 10 units ahead, between the near plane at
        // 0.1 and the far plane at 100.
        go->GetTransform()->SetPosition(Vector3(0, 0, -10));
        mCamera = go->AddComponent<engine::Camera>();
        mCamera->SetOrthographic(true);
        // The size is half the visible height: 24 gives 48 units over 48 pixel rows, which makes
        // one unit one pixel. A change to the target's height needs the same change here, or every
        // expected coordinate shifts.
        mCamera->SetOrthographicSize(24.0f);
        mCamera->SetNearClipPlane(0.1f);
        mCamera->SetFarClipPlane(100.0f);
        mCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        mCamera->SetBackgroundColor(kBackground);
        mCamera->SetTargetTexture(mTarget.get());
    }
    void TearDown() override {
        // The font path is static state of the renderer, and one test points it at a file that
        // does not exist. Without this reset, text tests that run afterwards would have no font.
        engine::UIRenderer::SetFontPath(engine::UIRenderer::kDefaultFontPath);
        mCamera = nullptr;
        EngineTest::TearDown();
    }
    // The position is local, so under a parent it is an offset from that parent. The widget is
    // centred on it: 20 x 10 at the origin covers world x -10..10 and y -5..5. The returned
    // pointer does not own the component, which belongs to the new game object.
    template <typename W>
    W* Widget(const char* name, Vector3 at, int w, int h, const Color& c, int depth = 0,
              engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        // The culling test clears exactly this layer's bit in the camera's mask, so the two
        // numbers must stay the same.
        go->SetLayer(5);
        go->GetTransform()->SetLocalPosition(at);
        W* widget = go->AddComponent<W>();
        widget->SetDimensions(w, h);
        widget->SetColor(c);
        widget->SetDepth(depth);
        return widget;
    }
    // Rows count upwards from the bottom of the picture. A world point (wx, wy) is the lower left
    // corner of pixel (32 + wx, 24 + wy), so a left edge at -10 begins at column 22.
    Color Px(int x, int y) { return mTarget->GetPixel(x, y); }
    void Draw() { engine::Rasterizer::DrawCamera(*mCamera); }

    std::shared_ptr<engine::RenderTexture> mTarget;
    engine::Camera* mCamera = nullptr;
};

TEST_F(RenderUITest, SpriteAndLabelAtKeyPixels) {
    Widget<engine::UISprite>("Red", Vector3(0, 0, 0), 20, 10, Color(1, 0, 0, 1));
    auto* label = Widget<engine::UILabel>("Text", Vector3(0, 14, 0), 60, 16, Color(1, 1, 1, 1), 1);
    label->SetText("HI");
    label->SetFontSize(14);
    Draw();
    // The sprite spans pixels x 22..41, y 19..28.
    ExpectNear(Px(22, 19), Color(1, 0, 0, 1), "sprite bottom-left");
    // The samples sit on the last pixel inside an edge and the first one outside it, so a shift of
    // a single pixel fails the test. The right edge is at 32 + 10 = 42, which makes column 41 the
    // last one covered.
    ExpectNear(Px(41, 28), Color(1, 0, 0, 1), "sprite top-right");
    ExpectNear(Px(32, 24), Color(1, 0, 0, 1), "sprite centre");
    ExpectNear(Px(21, 24), kBackground, "left of sprite");
    ExpectNear(Px(42, 24), kBackground, "right of sprite");
    // Row 29 is the single free row between the sprite, which ends at row 28, and the label's box,
    // which begins at row 30.
    ExpectNear(Px(32, 29), kBackground, "above sprite");
    // The label's glyphs: some fully covered white pixels inside its box, none outside it.
    int white = 0, outside = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const Color c = Px(x, y);
            // Green separates the text from everything else here: the red sprite and the
            // background both have a green of 0.
            const bool lit = c.g > 0.5f;
            // The label is 60 x 16 around (0, 14): columns 32 - 30 = 2 up to 62 and rows 38 - 8 =
            // 30 up to 46, upper ends excluded.
            const bool inBox = x >= 2 && x < 62 && y >= 30 && y < 46;
            if (lit && inBox && c.r > 0.98f && c.g > 0.98f) ++white;
            if (lit && !inBox) ++outside;
        }
    EXPECT_GT(white, 5);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderUITest, DepthOrderPanelThenWidget) {
    // Made top-first, so the order cannot come from creation.
    Widget<engine::UISprite>("Top", Vector3(0, 0, 0), 10, 10, Color(0, 1, 0, 1), 5);
    Widget<engine::UISprite>("Bottom", Vector3(0, 0, 0), 10, 10, Color(1, 0, 0, 1), 1);
    Draw();
    ExpectNear(Px(32, 24), Color(0, 1, 0, 1), "higher widget depth on top");

    // A panel of higher depth draws over a higher widget depth in a lower panel.
    GameObject* panelGo = GameObject::Create("Panel");
    panelGo->SetLayer(5);
    panelGo->AddComponent<engine::UIPanel>()->SetDepth(10);
    // A depth of -100 is far below the 5 of "Top", so this sprite can come out on top only if the
    // panels' depths are compared before the widgets' own.
    Widget<engine::UISprite>("InPanel", Vector3(0, 0, 0), 4, 4, Color(0, 0, 1, 1), -100, panelGo->GetTransform());
    Draw();
    ExpectNear(Px(32, 24), Color(0, 0, 1, 1), "panel depth first");
    // The blue child covers columns 30..33 and "Top" covers 27..36, so column 28 still shows green
    // beside the child.
    ExpectNear(Px(28, 24), Color(0, 1, 0, 1), "outside the panel's widget");
}

TEST_F(RenderUITest, PlainWidgetGroupsWithoutAPicture) {
    auto* group = Widget<engine::UIWidget>("Group", Vector3(0, 0, 0), 40, 30, Color(1, 1, 1, 1));
    Widget<engine::UISprite>("Child", Vector3(0, 0, 0), 4, 4, Color(1, 0, 0, 1), 1, group->GetTransform());
    Draw();
    ExpectNear(Px(32, 24), Color(1, 0, 0, 1), "the child draws");
    // Column 20 is inside the group's 40 x 30 area (columns 12..51) but outside the child, so a
    // group that painted its own white colour would be seen here.
    ExpectNear(Px(20, 24), kBackground, "the group itself draws nothing");
}

TEST_F(RenderUITest, AlphaBlendAndCullingMask) {
    auto* s = Widget<engine::UISprite>("Half", Vector3(0, 0, 0), 10, 10, Color(1, 1, 1, 0.5f));
    Draw();
    // Each colour channel is 0.5 * 1 + 0.5 * background: 0.5 for red and green, 0.5 + 0.1 = 0.6
    // for blue. The target's alpha is expected to stay at 1.
    ExpectNear(Px(32, 24), Color(0.5f, 0.5f, 0.6f, 1.0f), "half over background");
    // Made opaque first, so a sprite drawn in spite of the mask would appear as full white.
    s->SetAlpha(1.0f);
    mCamera->SetCullingMask(~(1 << 5));
    Draw();
    ExpectNear(Px(32, 24), kBackground, "layer not in the mask");
}

TEST_F(RenderUITest, ClippingPanelCutsWidgets) {
    GameObject* panelGo = GameObject::Create("Clip");
    panelGo->SetLayer(5);
    auto* panel = panelGo->AddComponent<engine::UIPanel>();
    panel->SetClipping(engine::UIClipping::SoftClip);
    // The vector holds the centre and then the full size, not two corners. On the target this
    // leaves columns 27..36 and rows 21..26.
    panel->SetBaseClipRegion(engine::Vector4(0, 0, 10, 6));  // x -5..5, y -3..3
    // At 30 x 30 the sprite reaches well past the region on all four sides, so the outside samples
    // below would be red without clipping.
    Widget<engine::UISprite>("Wide", Vector3(0, 0, 0), 30, 30, Color(1, 0, 0, 1), 0, panelGo->GetTransform());
    Draw();
    ExpectNear(Px(27, 21), Color(1, 0, 0, 1), "inside bottom-left");
    ExpectNear(Px(36, 26), Color(1, 0, 0, 1), "inside top-right");
    ExpectNear(Px(26, 24), kBackground, "left of the clip");
    ExpectNear(Px(37, 24), kBackground, "right of the clip");
    ExpectNear(Px(32, 27), kBackground, "above the clip");
    ExpectNear(Px(32, 20), kBackground, "below the clip");
}

TEST_F(RenderUITest, AtlasPictureAndTextureWidget) {
    // A 4 x 2 atlas: the top row red then green halves, the bottom row blue.
    auto pic = std::make_shared<engine::Texture2D>(4, 2);
    for (int x = 0; x < 4; ++x) {
        // Texture rows count from the bottom, so y 1 is the top row, while the atlas rectangle
        // further down counts from the top. Its y of 0 therefore means this row; mixing up the two
        // directions would show blue instead of green.
        pic->SetPixel(x, 1, x < 2 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
        pic->SetPixel(x, 0, Color(0, 0, 1, 1));
    }
    // The pictures are enlarged, for example 2 texels to 8 pixels across. Point filtering keeps
    // neighbouring texels from mixing, so samples near a border still have a pure colour.
    pic->SetFilterMode(engine::FilterMode::Point);
    auto atlas = std::make_shared<engine::UIAtlas>();
    engine::UISpriteData green;
    green.name = "green";
    green.x = 2;
    green.y = 0;  // measured from the top
    green.width = 2;
    green.height = 1;
    atlas->AddSprite(green);
    atlas->SetTexture(pic);
    auto* s = Widget<engine::UISprite>("S", Vector3(-10, 0, 0), 8, 8, Color::White());
    s->SetAtlas(atlas);
    s->SetSpriteName("green");
    auto* t = Widget<engine::UITexture>("T", Vector3(10, 0, 0), 8, 8, Color::White());
    // The widget receives a raw pointer, so the local shared pointer must still be alive when Draw
    // runs.
    t->SetMainTexture(pic.get(), 4, 2);
    Draw();
    ExpectNear(Px(22, 24), Color(0, 1, 0, 1), "sprite shows its rectangle");
    // The widget covers columns 38..45 and rows 20..27, with each texel 2 pixels wide and 4 high.
    // Pixel (38, 26) falls in texel (0, 1), which is red, and (41, 21) in texel (1, 0), which is
    // blue.
    ExpectNear(Px(38, 26), Color(1, 0, 0, 1), "texture top-left");
    ExpectNear(Px(41, 21), Color(0, 0, 1, 1), "texture bottom-right");
}

TEST_F(RenderUITest, MissingFontDrawsBoxesWithOneWarning) {
    // Empties the captured log first, so that the count below covers this test's own lines.
    engine::Debug::ClearCapture();
    engine::UIRenderer::SetFontPath("/nonexistent/font.ttf");
    EXPECT_FALSE(engine::UIRenderer::FontAvailable());
    auto* label = Widget<engine::UILabel>("Text", Vector3(0, 0, 0), 60, 20, Color(1, 1, 1, 1));
    label->SetText("AB 汉");
    label->SetFontSize(10);
    Draw();
    // The second draw shows that the warning is given once and not once per picture.
    Draw();
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "/nonexistent/font.ttf"), 1);
    int lit = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (Px(x, y).r > 0.9f) ++lit;
    EXPECT_GT(lit, 20);  // three box outlines
}

TEST_F(RenderUITest, ChineseTextHasGlyphs) {
    // Relies on the default font path being back in place after the missing-font test; on a
    // machine without that font the test is skipped rather than failed.
    if (!engine::UIRenderer::FontAvailable()) GTEST_SKIP() << "no font installed";
    auto* label = Widget<engine::UILabel>("Text", Vector3(0, 0, 0), 60, 24, Color(1, 1, 1, 1));
    label->SetText("公主");
    label->SetFontSize(20);
    label->SetOverflow(engine::UILabelOverflow::ClampContent);
    Draw();
    int lit = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (Px(x, y).r > 0.5f) ++lit;
    EXPECT_GT(lit, 40);
}

}  // namespace

// A filled sprite shows only its filled part: fills from an edge, and radial sweeps
// clockwise (about the centre from the top, the bottom centre from the left, the
// bottom-left corner from the left edge). Samples in the 20 x 20 sprite's unit square.
TEST_F(RenderUITest, FilledSpriteShowsOnlyItsFilledPart) {
    using engine::UIFillDirection;
    // Points are fractions of the sprite's width and height from its bottom left corner. Those in
    // shown must be red and those in hidden must be background.
    struct Case {
        UIFillDirection direction;
        float amount;
        bool invert;
        std::vector<std::pair<float, float>> shown, hidden;
    };
    // Inverting starts the fill from the opposite side: a vertical amount of 0.25 then covers
    // heights 0.75 to 1, so 0.9 is shown and 0.6 is not. For the full circle, 0.25 is the top
    // right quarter, or the top left one when inverted. Radial90 at 0.5 sweeps 45 degrees from the
    // left edge, which keeps the half above the diagonal.
    const std::vector<Case> cases = {
        {UIFillDirection::Horizontal, 0.5f, false, {{0.2f, 0.5f}}, {{0.8f, 0.5f}}},
        {UIFillDirection::Horizontal, 0.5f, true, {{0.8f, 0.5f}}, {{0.2f, 0.5f}}},
        {UIFillDirection::Vertical, 0.25f, true, {{0.5f, 0.9f}}, {{0.5f, 0.6f}, {0.5f, 0.1f}}},
        {UIFillDirection::Radial360, 0.25f, false, {{0.75f, 0.75f}}, {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}},
        {UIFillDirection::Radial360, 0.75f, false, {{0.75f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}, {{0.25f, 0.75f}}},
        {UIFillDirection::Radial360, 0.25f, true, {{0.25f, 0.75f}}, {{0.75f, 0.75f}}},
        {UIFillDirection::Radial180, 0.5f, false, {{0.2f, 0.5f}}, {{0.8f, 0.5f}}},
        {UIFillDirection::Radial90, 0.5f, false, {{0.2f, 0.8f}}, {{0.8f, 0.2f}}},
        {UIFillDirection::Radial360, 0.0f, false, {}, {{0.75f, 0.75f}, {0.25f, 0.25f}}},
    };
    auto* sprite = Widget<engine::UISprite>("Ring", Vector3(0, 0, 0), 20, 20, Color(1, 0, 0, 1));
    sprite->SetType(engine::UISpriteType::Filled);
    // The sprite spans pixels x 22..41, y 14..33.
    auto px = [&](std::pair<float, float> p) {
        return Px(22 + static_cast<int>(p.first * 20.0f), 14 + static_cast<int>(p.second * 20.0f));
    };
    for (const Case& c : cases) {
        // One sprite serves all cases, so direction, inversion and amount are all set on each pass
        // and nothing carries over from the case before.
        sprite->SetFillDirection(c.direction);
        sprite->SetInvert(c.invert);
        sprite->SetFillAmount(c.amount);
        Draw();
        const std::string where = "direction " + std::to_string(static_cast<int>(c.direction)) + " amount " +
                                  std::to_string(c.amount) + (c.invert ? " inverted" : "");
        for (const auto& p : c.shown) ExpectNear(px(p), Color(1, 0, 0, 1), where.c_str());
        for (const auto& p : c.hidden) ExpectNear(px(p), kBackground, where.c_str());
    }
    // A simple sprite ignores its fill amount.
    sprite->SetType(engine::UISpriteType::Simple);
    // The sprite still has the direction of the last case, a full circle without inversion. A fill
    // of 0.1 would reach only 36 degrees from the top, and the sample at (0.9, 0.9) lies at 45
    // degrees, so red there means the fill was ignored.
    sprite->SetFillAmount(0.1f);
    Draw();
    ExpectNear(px({0.9f, 0.9f}), Color(1, 0, 0, 1), "simple sprite");
}
