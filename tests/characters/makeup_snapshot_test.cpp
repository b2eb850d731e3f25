/*
 * Exercises how painted make-up becomes picture files, and how a role's outfit is written to and
 * read back from a named snapshot folder. The fixture points the persistent data path at a
 * temporary folder: pictures lie directly in it, while a snapshot has its own subfolder with a
 * role.plist and copied pictures. Paint travels from a mesh's RVCanvas through SavePaint and then
 * SaveMakeUp to PNG files. SaveRolePList gathers the worn keys and those pictures, and
 * LoadRolePList shows them on a figure without changing its recorded keys. The last test drives
 * PropertyList alone, without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RoleTestData.h"
#include "characters/PrinceRole.h"
#include "characters/PrincessRole.h"
#include "characters/RoleSnapshot.h"
#include "components/paint/RVCanvas.h"
#include "engine/platform/PropertyList.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "fixtures/TempFolder.h"
#include "framework/GameUtils.h"
#include "framework/progress/GameProgressData.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Debug;
using engine::GameObject;
using engine::LogLevel;
using engine::PListValue;
using engine::PropertyList;
using NORVA::GameProgressData;
using NORVA::GameUtils;
using NORVA::PrinceRole;
using NORVA::PrincessRole;
using NORVA::RoleSnapshot;
using NORVA::RVCanvas;
using namespace roletest;

namespace {

// Paint meshes, whose names are also the stems of their picture files: eyeline_R is kept as
// eyeline_R.png. The lipstick mesh has no sides and serves both lip slots.
const std::vector<std::string> kMeshes = {"eyeline_R", "eyeline_L", "eyeshadow_R", "eyeshadow_L",
                                          "blusher_R", "blusher_L", "lipstick"};

// Keeps log capture on from SetUp onwards, so a test can count messages; a test that needs an
// exact count clears the capture again just before the calls it measures.
class MakeupSnapshotTest : public RoleTest {
protected:
    // The base set-up runs first. The persistent path has to be in place before a role saves or
    // loads, or the files would go somewhere other than the folder the path helpers below look in.
    void SetUp() override {
        RoleTest::SetUp();
        engine::Application::SetPersistentDataPath(mPersistent.Path());
        Debug::SetCapture(true);
        Debug::ClearCapture();
    }
    fs::path Persistent(const std::string& file) const { return mPersistent.Path() / file; }
    // Builds a path and creates nothing: Snapshot("look") is the folder "look" inside the
    // snapshots folder of the persistent path.
    fs::path Snapshot(const std::string& name) const {
        return mPersistent.Path() / RoleSnapshot::kSnapshotsFolder / name;
    }
    // The mesh has to exist under the role, because the child is dereferenced without a check.
    static RVCanvas* CanvasOf(PrincessRole* p, const std::string& mesh) {
        return Child(p->GetGameObject(), mesh)->GetComponent<RVCanvas>();
    }
    // The picture is four pixels wide, and a later test uses that width to tell that a loaded
    // picture has replaced the mesh's former texture.
    static void WritePicture(const fs::path& file, const Color& c) {
        engine::Texture2D t(4, 4);
        t.Fill(c);
        TempFolder::Write(file, t.EncodeToPNG());
    }
    // Keeps the entry order, so comparing the result with a list checks the order of the keys as
    // well as their presence.
    static std::vector<std::string> Keys(const PListValue& dict) {
        std::vector<std::string> out;
        for (const auto& [k, v] : dict.entries) out.push_back(k);
        return out;
    }
    // gtest builds a new fixture object for each test, so this member is constructed before SetUp
    // hands its path to the application.
    TempFolder mPersistent{"makeup_persistent"};
};

TEST_F(MakeupSnapshotTest, PaintedEyelineIsBakedAndSavedForBothSides) {
    PrincessRole* p = PrincessRole::Create(nullptr);
    ASSERT_NE(p, nullptr);
    p->SavePaint("Eyeline");  // before InitMakeUp: nothing
    p->InitMakeUp();
    const auto& elements = p->GetMakeUpElements();
    // Asserted rather than expected, because indexes 0 to 4 are read from here on.
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[4].first, PrincessRole::E_DressUpType::Lipgloss);
    EXPECT_EQ(elements[4].second.at(0), elements[3].second.at(0));  // one shared element
    // The pointers must be equal: the canvas has to work on the very material the renderer draws
    // with, or paint would land on a copy that is not shown.
    for (const auto& [slot, list] : elements)
        for (const auto& e : list)
            EXPECT_EQ(e->target->GetComponent<RVCanvas>()->GetCanvasMaterial(),
                      e->target->GetComponent<engine::Renderer>()->GetMaterial());

    // Paint only the right eyeline: a full red stroke layer.
    CanvasOf(p, "eyeline_R")->GetRenderTexture()->Clear(false, true, Color(1.0f, 0.0f, 0.0f, 1.0f));
    p->SavePaint("Necklace");  // a slot without elements
    p->SavePaint("Nothing");
    EXPECT_FALSE(elements[0].second[0]->isSaved);
    // SavePaint must leave the active render target as it found it; otherwise whatever is drawn
    // next would go into the wrong texture.
    engine::RenderTexture* before = engine::RenderTexture::Active();
    p->SavePaint("Eyeline");
    EXPECT_EQ(engine::RenderTexture::Active(), before);
    // One slot name saves both sides, even though only the right one was painted. Eyeshadow, the
    // next entry, stays unsaved, which is why SaveMakeUp writes no eyeshadow_R.png.
    EXPECT_TRUE(elements[0].second[0]->isSaved);
    EXPECT_TRUE(elements[0].second[1]->isSaved);
    EXPECT_FALSE(elements[1].second[0]->isSaved);
    EXPECT_TRUE(p->SaveMakeUp());

    // Read back from disk, so the checks cover the written files and not just the textures in
    // memory.
    auto right = GameUtils::GetTexture(Persistent("eyeline_R.png").string());
    auto left = GameUtils::GetTexture(Persistent("eyeline_L.png").string());
    ASSERT_TRUE(right && left);
    // Sized like the mesh's main texture; the strokes cover the right side only.
    const engine::Texture* rightMain =
        elements[0].second[0]->target->GetComponent<engine::Renderer>()->GetMaterial()->GetMainTexture();
    EXPECT_EQ(right->GetWidth(), rightMain->GetWidth());
    // The stroke layer is opaque and covers the whole canvas, so the base texture cannot show
    // through and an exact colour can be compared at whichever pixel is picked.
    EXPECT_EQ(right->GetPixel(1, 1), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NE(left->GetPixel(1, 1), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(fs::exists(Persistent("eyeshadow_R.png")));
}

TEST_F(MakeupSnapshotTest, SnapshotListsWornKeysAndCopiedPicturesInOrder) {
    PrincessRole* p = PrincessRole::Create(nullptr);
    p->PutonDress("Dress", "Dress_01", false);
    ASSERT_TRUE(p->SaveRolePList("look"));
    auto dict = PropertyList::ReadFile(Snapshot("look") / "role.plist");
    ASSERT_TRUE(dict);
    // The expected list follows the rule being tested: RoleKey first, then slots 1 to 19 in enum
    // order, leaving out painted slots and empty ones. Glove, slot 15, is empty in the default
    // outfit and so gets no entry.
    std::vector<std::string> expected = {"RoleKey"};
    for (int i = 1; i < 20; ++i) {
        const auto slot = static_cast<PrincessRole::E_DressUpType>(i);
        if (!PrincessRole::IsPaintedSlot(slot) && !p->QueryDress(slot).empty())
            expected.push_back(PrincessRole::ConversionDressUpToString(slot));
    }
    EXPECT_EQ(Keys(*dict), expected);
    EXPECT_EQ(dict->entries[0].second.text, "1001");
    // Starts as false so that a missing Dress entry fails the test just as a wrong key does.
    bool sawDress = false;
    for (const auto& [k, v] : dict->entries)
        if (k == "Dress") sawDress = v.text == "Dress_01";
    EXPECT_TRUE(sawDress);

    // With the lipstick picture it is listed and copied for both lip slots.
    WritePicture(Persistent("lipstick.png"), Color(0.8f, 0.1f, 0.3f, 1.0f));
    // Saving under a name already in use replaces the earlier list, so the file has to be read
    // again.
    ASSERT_TRUE(p->SaveRolePList("look"));
    dict = PropertyList::ReadFile(Snapshot("look") / "role.plist");
    ASSERT_TRUE(dict);
    // Counted so that the loop cannot pass by finding neither key. The two lip slots share one
    // mesh: each lists the single item "lipstick", without the file ending, while one picture file
    // is copied.
    int lipLists = 0;
    for (const auto& [k, v] : dict->entries)
        if (k == "Lipstick" || k == "Lipgloss") {
            ++lipLists;
            ASSERT_EQ(v.kind, PListValue::Kind::Array);
            ASSERT_EQ(v.items.size(), 1u);
            EXPECT_EQ(v.items[0].text, "lipstick");
        }
    EXPECT_EQ(lipLists, 2);
    EXPECT_TRUE(fs::exists(Snapshot("look") / "lipstick.png"));

    // A fresh figure loads it: the picture on the lip surface, strokes cleared,
    // the current keys and the store untouched.
    GameObject::DestroyImmediate(p->GetGameObject());
    PrincessRole* fresh = PrincessRole::Create(nullptr);
    fresh->InitMakeUp();
    RVCanvas* lips = CanvasOf(fresh, "lipstick");
    // A full blue layer over the lips; if the load left the strokes in place, the blue channel
    // checked below would stay high.
    lips->GetRenderTexture()->Clear(false, true, Color(0.0f, 0.0f, 1.0f, 1.0f));
    // The stored key and the worn key are two separate values, and the load has to leave both as
    // they are although it changes what is shown.
    const std::string savedDress = GameProgressData::Instance()->QueryDress("1001", "Dress");
    const std::string wornDress = fresh->QueryDress("Dress");
    ASSERT_TRUE(fresh->LoadRolePList("look"));
    const engine::Texture* main = lips->GetCanvasMaterial()->GetMainTexture();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetWidth(), 4);
    // An 8-bit colour channel moves in steps of 1/255, about 0.004, so a tolerance of 0.01 allows
    // for rounding in the PNG.
    EXPECT_NEAR(main->GetTexel(1, 1).r, 0.8f, 0.01f);
    EXPECT_LT(lips->GetRenderTexture()->GetPixel(2, 2).b, 0.5f);  // strokes cleared
    EXPECT_EQ(fresh->QueryDress("Dress"), wornDress);
    EXPECT_EQ(GameProgressData::Instance()->QueryDress("1001", "Dress"), savedDress);
    // Reports the text of each captured error instead of a count, so a failure says what went
    // wrong.
    for (const auto& e : Debug::Captured())
        if (e.level == LogLevel::Error) ADD_FAILURE() << e.text;
}

TEST_F(MakeupSnapshotTest, PrinceSnapshotHoldsItsSevenSlotsAndLoadsBack) {
    PrinceRole* prince = PrinceRole::Create(nullptr);
    ASSERT_TRUE(prince->SaveRolePList("prince"));
    auto dict = PropertyList::ReadFile(Snapshot("prince") / "role.plist");
    ASSERT_TRUE(dict);
    // Chest is listed even though a new prince hides the "neck" part, because the prince answers
    // with the default key Chest01 for that slot.
    EXPECT_EQ(Keys(*dict), (std::vector<std::string>{"RoleKey", "Hair_M", "Shirt", "Chest", "Coat", "Trousers",
                                                     "Shoes_M", "Skin_M"}));
    // RoleKey takes index 0, so index 5 is the fifth slot, Trousers.
    EXPECT_EQ(dict->entries[5].second.text, "Trousers01");

    // Loading wears "Chest01" (shows "neck") without recording it.
    TempFolder::Write(Snapshot("chest") / "role.plist", PropertyList::Write([] {
                          PListValue d = PListValue::Dict();
                          d.Add("RoleKey", PListValue::String("1002"));
                          // "Nope" is no slot, and Coat holds an array where a single key belongs.
                          // Each is skipped with one warning, giving the two counted below, and
                          // the Chest entry after them still loads.
                          d.Add("Nope", PListValue::String("x"));
                          d.Add("Coat", PListValue::Array());
                          d.Add("Chest", PListValue::String("Chest01"));
                          return d;
                      }()));
    // Checked first, so that the load is what makes the part visible.
    EXPECT_FALSE(Child(prince->GetGameObject(), "neck")->ActiveSelf());
    ASSERT_TRUE(prince->LoadRolePList("chest"));
    EXPECT_TRUE(Child(prince->GetGameObject(), "neck")->ActiveSelf());
    // The skipped Coat entry leaves the coat already worn in place.
    EXPECT_TRUE(Child(prince->GetGameObject(), "coat_01")->ActiveSelf());
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "skipping the entry"), 2);
    // The stored key is still the empty one that creating the prince left behind. The "<unset>"
    // fallback tells an empty key from an absent one.
    EXPECT_EQ(engine::PlayerPrefs::GetString(GameProgressData::ConnectDressKey("1002", "Chest"), "<unset>"), "");
    EXPECT_TRUE(prince->DeleteRolePList("chest"));
    EXPECT_FALSE(fs::exists(Snapshot("chest")));
}

TEST_F(MakeupSnapshotTest, UnsafeNamesAndFilesAreRefused) {
    PrincessRole* p = PrincessRole::Create(nullptr);
    p->InitMakeUp();
    const std::string snapshots = (mPersistent.Path() / RoleSnapshot::kSnapshotsFolder).string();
    // The names cover a step to the parent, a subfolder, nothing, the folder itself, an absolute
    // path and an embedded zero byte. The last needs its explicit length of 3, since a plain
    // literal would end after "a".
    for (const std::string& name : {std::string("../x"), std::string("a/b"), std::string(""), std::string("."),
                                    snapshots, std::string("a\0b", 3)}) {
        // Cleared for each name, so the count is exactly three: one refusal each from save, load
        // and delete.
        Debug::ClearCapture();
        EXPECT_FALSE(p->SaveRolePList(name)) << name;
        EXPECT_FALSE(p->LoadRolePList(name)) << name;
        EXPECT_FALSE(p->DeleteRolePList(name)) << name;
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "refusing the snapshot name"), 3) << name;
    }
    // These are the places where "../x" and "a/b" would have ended up.
    EXPECT_FALSE(fs::exists(mPersistent.Path() / "x"));
    EXPECT_FALSE(fs::exists(mPersistent.Path() / RoleSnapshot::kSnapshotsFolder / "a"));

    // Picture names that are no paint mesh never become file names.
    WritePicture(mPersistent.Path() / "evil.png", Color(0.0f, 1.0f, 0.0f, 1.0f));
    PListValue d = PListValue::Dict();
    d.Add("RoleKey", PListValue::String("1001"));
    // The first item would lead from the folder "bad" back to the picture just written. That file
    // exists, so it is the name that is refused, not a missing picture. The second item is a plain
    // name but belongs to no mesh.
    d.Add("Lipstick", PListValue::Array({PListValue::String("../../evil"), PListValue::String("evil")}));
    d.Add("Unknown", PListValue::String("x"));
    d.Add("Dress", PListValue::Array());
    TempFolder::Write(Snapshot("bad") / "role.plist", PropertyList::Write(d));
    const engine::Texture* lipsBefore = CanvasOf(p, "lipstick")->GetCanvasMaterial()->GetMainTexture();
    Debug::ClearCapture();
    // Bad entries do not fail the load. The four warnings are the two picture names, the unknown
    // slot, and the array given for Dress.
    EXPECT_TRUE(p->LoadRolePList("bad"));
    EXPECT_EQ(CanvasOf(p, "lipstick")->GetCanvasMaterial()->GetMainTexture(), lipsBefore);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "skipping"), 4);

    // A cut-off file, or one with an entity, changes nothing.
    const std::string text = PropertyList::Write(d);
    TempFolder::Write(Snapshot("cut") / "role.plist", text.substr(0, text.size() / 2));
    // Taken after the load of "bad" and compared once both refused files have been tried.
    const std::string worn = p->QueryDress("Dress");
    EXPECT_FALSE(p->LoadRolePList("cut"));
    TempFolder::Write(Snapshot("ent") / "role.plist",
                      "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e SYSTEM \"/etc/passwd\">]>"
                      "<plist><dict><key>Dress</key><string>&e;</string></dict></plist>");
    EXPECT_FALSE(p->LoadRolePList("ent"));
    EXPECT_EQ(p->QueryDress("Dress"), worn);

    // Deleting a missing snapshot is fine; deleting never follows a link.
    EXPECT_TRUE(p->DeleteRolePList("missing"));
    // Lies outside the snapshots folder and is reached only through the link made below. Deleting
    // must remove the link itself and leave the file behind it.
    const fs::path outside = mPersistent.Path() / "keep";
    TempFolder::Write(outside / "file.txt", std::string("keep"));
    fs::create_directories(Snapshot("linked"));
    fs::create_directory_symlink(outside, Snapshot("linked") / "link");
    EXPECT_TRUE(p->DeleteRolePList("linked"));
    EXPECT_FALSE(fs::exists(Snapshot("linked")));
    EXPECT_TRUE(fs::exists(outside / "file.txt"));
}

TEST_F(MakeupSnapshotTest, ClearDressSaveForgetsKeysAndPicturesButKeepsTheLook) {
    PrincessRole* p = PrincessRole::Create(nullptr);
    p->PutonDress("Hair", "Hair_02", false);
    for (const std::string& m : kMeshes) WritePicture(Persistent(m + ".png"), Color::White());
    // HasKey adds 1 for each key present. The total of 19 shows that slots nobody dressed have a
    // stored key too, holding an empty value.
    int keys = 0;
    for (int i = 1; i < 20; ++i)
        keys += engine::PlayerPrefs::HasKey(GameProgressData::ConnectDressKey(
            "1001", PrincessRole::ConversionDressUpToString(static_cast<PrincessRole::E_DressUpType>(i))));
    EXPECT_EQ(keys, 19);
    const std::string hair = p->QueryDress("Hair");
    p->ClearDressSave("1001");
    for (int i = 1; i < 20; ++i)
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(GameProgressData::ConnectDressKey(
            "1001", PrincessRole::ConversionDressUpToString(static_cast<PrincessRole::E_DressUpType>(i)))));
    // The same key that ConnectDressKey builds for role 1001 and slot Hair, spelled out.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("[Role1001_DressHair]"));
    for (const std::string& m : kMeshes) EXPECT_FALSE(fs::exists(Persistent(m + ".png"))) << m;
    // Clearing touches the store and the pictures; the figure goes on wearing and reporting its
    // hair.
    EXPECT_EQ(p->QueryDress("Hair"), hair);
}

TEST(PropertyListTest, WritesAndReadsTheStandardForm) {
    PListValue d = PListValue::Dict();
    // Holds the characters that XML has to escape, so the text survives only if writing and
    // parsing agree on the escapes. The empty string in the next entry must likewise come back as
    // an item and not vanish.
    d.Add("RoleKey", PListValue::String("a<&>b"));
    d.Add("List", PListValue::Array({PListValue::String("x"), PListValue::String("")}));
    const std::string text = PropertyList::Write(d);
    EXPECT_NE(text.find("<key>RoleKey</key>"), std::string::npos);
    auto back = PropertyList::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->entries[0].second.text, "a<&>b");
    EXPECT_EQ(back->entries[1].second.items.size(), 2u);
    // The standard document-type line and comments are read; numbers are Other.
    auto doc = PropertyList::Parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" "
        "\"http://example.invalid/p.dtd\">\n<!-- c --><plist version=\"1.0\"><dict><key>n</key><integer>3</integer>"
        "<key>s</key><string>&#65;&amp;</string></dict></plist>");
    ASSERT_TRUE(doc);
    // A value of an unsupported type keeps its entry, so the entry after it is still found at
    // index 1.
    EXPECT_EQ(doc->entries[0].second.kind, PListValue::Kind::Other);
    // The reference &#65; is the character with code 65, "A", and &amp; is the ampersand.
    EXPECT_EQ(doc->entries[1].second.text, "A&");
    // In order: empty text, a root left open, a key without a value, a wrong root element, an
    // undeclared entity, and text after the end of the document.
    for (const char* bad : {"", "<plist>", "<plist><dict><key>a</key></dict></plist>", "<dict></dict>",
                            "<plist><string>&x;</string></plist>", "<plist><string>a</string></plist>junk"})
        EXPECT_FALSE(PropertyList::Parse(bad)) << bad;
    std::string deep = "<plist>";
    // A hundred arrays are opened and none closed; the parser has to come back with a refusal
    // however deep the nesting goes.
    for (int i = 0; i < 100; ++i) deep += "<array>";
    EXPECT_FALSE(PropertyList::Parse(deep));
    // One byte over the size limit.
    EXPECT_FALSE(PropertyList::Parse(std::string(PropertyList::kMaxFileSize + 1, ' ')));
}

}  // namespace
