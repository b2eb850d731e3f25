// The bundled stand-in art: worn items show where their slot is, every named
// sprite has a picture, every resource the item table names exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RoleTestData.h"
#include "characters/DressupTemplate.h"
#include "characters/HorseRole.h"
#include "characters/PrincessRole.h"
#include "characters/RoleUtils.h"
#include "characters/ScrollItemTemplate.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRenderer.h"
#include "framework/QDUtils.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::Vector3;
using namespace roletest;

namespace {

// Size of the picture in pixels. Capture lists pixels row by row, so pixel (x, y) sits at y * kW +
// x, and the pixel counts the tests expect depend on this size.
constexpr int kW = 480, kH = 270;

// The role tests' set-up, on the bundled data instead of their own.
class StandinTest : public RoleTest {
protected:
    // The base set-up runs first and the data folder is set after it, so the bundled folder is the
    // one in force when a test begins.
    void SetUp() override {
        RoleTest::SetUp();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
    }

    // A camera looking along +z from `at`, as the dress-up pages' cameras do.
    void MakeCamera(const Vector3& at) {
        // The camera is given a bare pointer to this texture, so the fixture keeps the texture in
        // a member for as long as the test draws.
        mTarget = std::make_unique<engine::RenderTexture>(kW, kH, 24);
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform()->SetPosition(at);
        mCamera = go->AddComponent<engine::Camera>();
        mCamera->SetFieldOfView(45.0f);
        mCamera->SetNearClipPlane(0.3f);
        mCamera->SetFarClipPlane(100.0f);
        mCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        mCamera->SetBackgroundColor(Color(0.9f, 0.9f, 1.0f, 1.0f));
        mCamera->SetTargetTexture(mTarget.get());
    }
    // Draws the camera at once, without stepping a frame, and copies the target out, so a later
    // capture can't alter an earlier one.
    std::vector<Color> Capture() {
        engine::Rasterizer::DrawCamera(*mCamera);
        std::vector<Color> out;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) out.push_back(mTarget->GetPixel(x, y));
        return out;
    }
    // The screen box (pixels) of a model-space box of the object.
    struct Box {
        float x0, y0, x1, y1;
        // The low edges belong to the box and the high ones don't, so a box of {0, 0, kW, kH}
        // holds exactly the pixels of the picture.
        bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    };
    // Projects the eight corners and takes their bounds on screen. This keeps the box right for a
    // turned model, whose depth may run across the picture, and for corners at different distances
    // from the camera.
    Box ScreenBox(GameObject* model, const Vector3& lo, const Vector3& hi) const {
        const engine::Matrix4x4& m = model->GetTransform()->LocalToWorldMatrix();
        // Starts inside out, so the first corner replaces all four edges.
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (int i = 0; i < 8; ++i) {
            // Each bit of i picks one axis: i = 5, binary 101, gives hi.x, lo.y, hi.z.
            const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const Vector3 s = mCamera->WorldToScreenPoint(m.MultiplyPoint3x4(corner));
            b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
        }
        return b;
    }
    // How many pixels changed inside and outside the box.
    static std::pair<int, int> Changed(const std::vector<Color>& a, const std::vector<Color>& b, const Box& box) {
        int inside = 0, outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Color& p = a[static_cast<size_t>(y * kW + x)];
                const Color& q = b[static_cast<size_t>(y * kW + x)];
                // Sums the differences of red, green and blue and leaves out alpha. A sum below
                // 0.05, about 13 steps of 255, counts as no change.
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 0.05f) continue;
                (box.Contains(x, y) ? inside : outside)++;
            }
        return {inside, outside};
    }

    // One item to try on. The box is in model space, so it needs no adjusting when a test turns
    // the model.
    struct WearCase {
        const char* slot;
        const char* key;
        Vector3 lo, hi;  // where the slot is, in the model's space (with a margin)
    };
    // Puts on each item in turn: the picture changes inside its slot's box and
    // nowhere else of note.
    template <typename Role, size_t N>
    void ExpectEachChangesOnlyItsSlot(GameObject* model, Role* role, const WearCase (&cases)[N]) {
        // Items stay on from one round to the next. The "before" picture is therefore taken afresh
        // each time, so that only the newest item counts as a change, and the order of the cases
        // decides what is already worn.
        for (const WearCase& c : cases) {
            const std::vector<Color> before = Capture();
            role->PutonDress(c.slot, c.key, false);
            Steps(2);
            const std::vector<Color> after = Capture();
            const auto [inside, outside] = Changed(before, after, ScreenBox(model, c.lo, c.hi));
            // More than 20 changed pixels show that the item is really drawn, while up to 2 strays
            // outside the box are let pass. The expectations don't stop the loop, so one bad item
            // still leaves the others tested.
            EXPECT_GT(inside, 20) << c.key;
            EXPECT_LE(outside, 2) << c.key;
        }
    }

    std::unique_ptr<engine::RenderTexture> mTarget;
    engine::Camera* mCamera = nullptr;
};

TEST_F(StandinTest, WearingAPrincessItemChangesThePictureWhereItsSlotIs) {
    MakeCamera({0.0f, 1.2f, -6.0f});
    GameObject* model = NORVA::QDUtils::InstantiatePrefab("Entities/Character/Prefab/princess_01");
    ASSERT_NE(model, nullptr);
    auto* role = model->AddComponent<NORVA::PrincessRole>();
    Steps(2);
    const WearCase cases[] = {
        {"Dress", "Dress_05", {-0.5f, 0.1f, -0.1f}, {0.5f, 1.52f, 0.1f}},
        {"Hair", "Hair_04", {-0.3f, 1.05f, -0.1f}, {0.3f, 2.02f, 0.1f}},
        {"Crown", "Crown_03", {-0.15f, 1.9f, -0.1f}, {0.15f, 2.07f, 0.1f}},
        {"Shoes", "Shoes_07", {-0.2f, 0.0f, -0.1f}, {0.2f, 0.2f, 0.1f}},
        {"Necklace", "Necklace_02", {-0.15f, 1.27f, -0.1f}, {0.15f, 1.5f, 0.1f}},
    };
    ExpectEachChangesOnlyItsSlot(model, role, cases);
}

TEST_F(StandinTest, WearingAHorseItemChangesThePictureWhereItsSlotIs) {
    MakeCamera({0.0f, 1.6f, -8.0f});
    GameObject* model = NORVA::QDUtils::InstantiatePrefab("Entities/Character/Prefab/horse");
    ASSERT_NE(model, nullptr);
    // The turn lays the model's z axis along the picture's width. The mane's box, at z 0.45 to
    // 1.5, falls right of the middle and the tail's, at z -1.45 to -1.0, left of it.
    model->GetTransform()->SetEulerAngles({0.0f, 90.0f, 0.0f});  // side on, head to the right
    auto* role = model->AddComponent<NORVA::HorseRole>();
    Steps(2);
    const WearCase cases[] = {
        {"HorseCoat", "Horsecoat_05", {-0.5f, 1.55f, -0.5f}, {0.5f, 2.15f, 0.55f}},
        {"Mane", "Horsemane_04", {-0.2f, 1.95f, 0.45f}, {0.2f, 3.1f, 1.5f}},
        {"Horsetail", "Horsetail_03", {-0.2f, 0.6f, -1.45f}, {0.2f, 1.9f, -1.0f}},
        {"Leg", "Horseleg_02", {-0.4f, 0.0f, -0.85f}, {0.4f, 0.6f, 0.85f}},
    };
    ExpectEachChangesOnlyItsSlot(model, role, cases);
}

// Every UISprite of every scene and template, as (atlas, sprite name).
std::set<std::pair<std::string, std::string>> SpriteRefs() {
    // A set, so a sprite used in many places is looked up once.
    std::set<std::pair<std::string, std::string>> refs;
    // A std::function because the lambda calls itself by name, which a plain auto lambda can't do.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            // Missing keys read as empty text. A sprite without a name is skipped, but one without
            // an atlas is kept with an empty atlas so that the test can report it.
            if (j.value("type", "") == "UISprite" && !j.value("spriteName", "").empty())
                refs.insert({j.value("atlas", ""), j.value("spriteName", "")});
            for (const auto& [k, v] : j.items()) walk(v);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v);
        }
    };
    for (const auto& e : fs::recursive_directory_iterator(GAME_DATA_DIR))
        if (e.path().extension() == ".json") {
            std::ifstream in(e.path());
            // With exceptions off, text that doesn't parse gives a discarded value, neither object
            // nor array, so the walk takes nothing from it.
            walk(nlohmann::json::parse(in, nullptr, false));
        }
    return refs;
}

// True as soon as one pixel of the sprite's rectangle is more than half opaque. A missing atlas,
// sprite or texture gives false, as does a fully transparent rectangle.
bool HasPicture(const std::string& atlasPath, const std::string& sprite) {
    engine::UIAtlasPtr atlas = engine::UIAtlas::Load(atlasPath);
    const engine::UISpriteData* s = atlas ? atlas->GetSprite(sprite) : nullptr;
    auto picture = atlas ? atlas->GetTexture() : nullptr;
    if (!s || !picture) return false;
    // The sprite's rectangle counts rows from the top and the texture from the bottom, hence the
    // flip: in a texture 256 high, sprite row 0 is read at 255.
    for (int y = s->y; y < s->y + s->height; ++y)
        for (int x = s->x; x < s->x + s->width; ++x)
            if (picture->GetPixel(x, picture->GetHeight() - 1 - y).a > 0.5f) return true;
    return false;
}

TEST_F(StandinTest, EverySpriteNamedByTheDataOrTheItemTableHasAPicture) {
    int checked = 0;
    for (const auto& [atlas, sprite] : SpriteRefs()) {
        EXPECT_FALSE(atlas.empty()) << "the sprite " << sprite << " names no atlas";
        if (!atlas.empty()) {
            EXPECT_TRUE(HasPicture(atlas, sprite)) << atlas << ": " << sprite;
        }
        ++checked;
    }
    // Guards against a walk that finds little or nothing, which would otherwise pass without
    // checking anything.
    EXPECT_GT(checked, 40);
    // The item cells take their icons from the item table.
    for (const NORVA::ScrollItemTemplate& row : NORVA::ScrollItemTemplate::Dic())
        if (!row.Icon.empty()) {
            // The table gives just a sprite name, so the atlas is fixed here.
            EXPECT_TRUE(HasPicture("UI/ItemList/Atlas/ItemList", row.Icon)) << row.key;
        }
}

TEST_F(StandinTest, EveryResourceTheItemTableNamesExists) {
    const fs::path res = fs::path(GAME_DATA_DIR) / "resources";
    // The table's paths carry no extension; the caller adds the one that suits the kind of
    // resource.
    const auto exists = [&](const std::string& path, const char* ext) { return fs::exists(res / (path + ext)); };
    for (const NORVA::DressupTemplate& row : NORVA::DressupTemplate::Dic()) {
        // One field may list several resources separated by commas. Each name is taken by value
        // because makeup names are rewritten below.
        for (std::string name : NORVA::RoleUtils::Split(row.ResName, ',')) {
            if (name.empty()) continue;
            // Makes the short name a full path, so that the prefix tests below sort it like the
            // rest: "eyes_a" becomes "Entities/Character/Materials/eyes_a".
            if (row.Type == "Makeup")  // short names: the eyes a material, the rest pictures
                name = std::string("Entities/Character/") + (name.rfind("eyes_", 0) == 0 ? "Materials/" : "Texture/") +
                       name;
            // The two narrower prefixes must be tested before plain "Entities/", which also
            // matches them and would look for a .json file.
            if (name.rfind("Entities/Character/Materials/", 0) == 0) {
                EXPECT_NE(engine::Material::Load(name), nullptr) << row.key << ": " << name;
            } else if (name.rfind("Entities/Character/Texture/", 0) == 0) {
                EXPECT_TRUE(exists(name, ".png")) << row.key << ": " << name;
            } else if (name.rfind("Entities/", 0) == 0) {
                EXPECT_TRUE(exists(name, ".json")) << row.key << ": " << name;
            } else if (row.Type == "Dress" || row.Type == "Necklace") {
                // A dress or necklace may be given by its bare name, which is then looked for
                // among the character prefabs.
                EXPECT_TRUE(exists("Entities/Character/Prefab/" + name, ".json")) << row.key << ": " << name;
            }
        }
        for (const std::string& effect : NORVA::RoleUtils::Split(row.EffectName, ',')) {
            if (!effect.empty()) {
                EXPECT_TRUE(exists(effect, ".json")) << row.key << ": " << effect;
            }
        }
    }
}

TEST_F(StandinTest, TheRaceCountdownShowsOneCountAfterAnother) {
    engine::UIRenderer::RegisterModule();
    MakeCamera({0.0f, 0.0f, -10.0f});
    mCamera->SetOrthographic(true);
    // The orthographic size is half the height in view: 135 gives 270 units over 270 pixels, so
    // the 300 by 140 label fits in the picture.
    mCamera->SetOrthographicSize(kH / 2.0f);  // one unit a pixel
    GameObject* go = GameObject::Create("Countdown");
    auto* label = go->AddComponent<engine::UILabel>();
    // The test sets no text after this, so the later "2" and "GO!" must come from the animation.
    label->SetText("3");
    label->SetFontSize(96);
    label->SetDimensions(300, 140);
    go->AddComponent<engine::Animator>()->SetController("Entities/RaceScene/Animator/Countdown");
    // The waits add up: the label is read at about 0.5, 1.5 and 2.7 seconds.
    StepSeconds(0.5f);
    const std::string first = label->GetText();
    const std::vector<Color> atHalf = Capture();
    StepSeconds(1.0f);
    const std::string second = label->GetText();
    const std::vector<Color> atOneAndHalf = Capture();
    EXPECT_EQ(first, "3");
    EXPECT_EQ(second, "2");
    // The box is the whole picture, so every changed pixel counts as inside. This shows that the
    // new count is drawn and not merely stored in the label.
    const auto [inside, outside] = Changed(atHalf, atOneAndHalf, {0, 0, kW, kH});
    EXPECT_GT(inside, 50);
    StepSeconds(1.2f);
    EXPECT_EQ(label->GetText(), "GO!");
}

}  // namespace
