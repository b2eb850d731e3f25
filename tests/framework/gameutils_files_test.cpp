/*
 * Checks the GameUtils helpers that store data on disk: textures as PNG files and structs as XML,
 * by bare name under the persistent-data folder or, for textures, also by full path. The fixture
 * points that folder at a new temp directory for each test and removes it afterwards. Saddle and
 * Stable are sample records whose XmlFields visitor serves both saving and loading. Failures are
 * checked through return values and through the captured error log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "framework/GameUtils.h"
#include "fixtures/EngineTest.h"

namespace fs = std::filesystem;
using NORVA::GameUtils;

namespace {

// Happy is 2 rather than 1, so the round trip also covers values that are not consecutive.
enum class Mood { Calm = 0, Happy = 2 };

// XmlTypeName gives the root element and XmlFields the child elements in order. The defaulted
// comparison lets a record, or a vector of them, be compared as a whole.
struct Saddle {
    std::string colour;
    int size = 0;
    static const char* XmlTypeName() { return "Saddle"; }
    // The visitor gets a name and a reference to the field, so one list can both write the value
    // out and fill it in.
    template <typename V>
    void XmlFields(V& v) {
        v("colour", colour);
        v("size", size);
    }
    bool operator==(const Saddle&) const = default;
};

// Holds a field of each kind the round trip covers, from plain numbers to a nested record and a
// list of records. It has no comparison operator, so the test compares it field by field.
struct Stable {
    std::string name;
    int coins = 0;
    long long seconds = 0;
    unsigned tickets = 0;
    bool open = false;
    float speed = 0.0f;
    double weight = 0.0;
    Mood mood = Mood::Calm;
    engine::Vector3 gate;
    std::vector<int> stalls;
    std::vector<std::string> horses;
    std::vector<bool> fed;
    Saddle saddle;
    std::vector<Saddle> spares;
    static const char* XmlTypeName() { return "Stable"; }
    // A field added to Stable must be listed here too, or it comes back with its default value.
    template <typename V>
    void XmlFields(V& v) {
        v("name", name);
        v("coins", coins);
        v("seconds", seconds);
        v("tickets", tickets);
        v("open", open);
        v("speed", speed);
        v("weight", weight);
        v("mood", mood);
        v("gate", gate);
        v("stalls", stalls);
        v("horses", horses);
        v("fed", fed);
        v("saddle", saddle);
        v("spares", spares);
    }
};

class GameUtilsFilesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The path is a global setting, so the old one is kept for TearDown to put back.
        mPrevious = engine::Application::PersistentDataPath();
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for tests within one process.
        mDir = fs::temp_directory_path() /
               ("gameutils_files_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        engine::Application::SetPersistentDataPath(mDir);
    }
    void TearDown() override {
        engine::Application::SetPersistentDataPath(mPrevious);
        // With an error_code, a file system failure is not thrown, so the base TearDown still runs
        // if the folder cannot be removed.
        std::error_code ec;
        fs::remove_all(mDir, ec);
        EngineTest::TearDown();
    }
    static int Errors(const char* needle) { return engine::Debug::CountContaining(engine::LogLevel::Error, needle); }
    // The uneven 3 x 2 size would show a swap of width and height, and the half-transparent pixel
    // shows that alpha is stored.
    static engine::Texture2D Checker() {
        engine::Texture2D t(3, 2);
        t.SetPixel(0, 0, engine::Color(1, 0, 0, 1));
        t.SetPixel(2, 1, engine::Color(0, 0, 1, 0.5f));
        t.SetPixel(1, 1, engine::Color(0, 1, 0, 1));
        return t;
    }

    fs::path mDir;
    fs::path mPrevious;
};

TEST_F(GameUtilsFilesTest, PngRoundTripByNameAndSprite) {
    const engine::Texture2D original = Checker();
    ASSERT_TRUE(GameUtils::SaveTextureToPersistent(&original, "horse_photo"));
    EXPECT_TRUE(fs::is_regular_file(mDir / "horse_photo.png"));

    auto loaded = GameUtils::GetTextureFrom("horse_photo");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetWidth(), 3);
    EXPECT_EQ(loaded->GetHeight(), 2);
    // Compared as Color32 bytes: alpha 0.5 is 127.5 of 255, so a float comparison could fail on
    // rounding alone.
    EXPECT_EQ(loaded->GetPixels32(), original.GetPixels32());

    auto sprite = GameUtils::GetSprite("horse_photo");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetRect().width, 3.0f);
    EXPECT_EQ(sprite->GetRect().height, 2.0f);
    EXPECT_EQ(sprite->GetPivot(), engine::Vector2(0.5f, 0.5f));

    // Saving again replaces the file.
    engine::Texture2D small(1, 1);
    ASSERT_TRUE(GameUtils::SaveTextureToPersistent(&small, "horse_photo"));
    EXPECT_EQ(GameUtils::GetTextureFrom("horse_photo")->GetWidth(), 1);

    EXPECT_TRUE(GameUtils::RemoveTextureToPersistent("horse_photo"));
    // A missing file is an ordinary result: the second removal returns false and both loads give
    // null, with no error logged.
    EXPECT_FALSE(GameUtils::RemoveTextureToPersistent("horse_photo"));
    EXPECT_EQ(GameUtils::GetTextureFrom("horse_photo"), nullptr);
    EXPECT_EQ(GameUtils::GetSprite("horse_photo"), nullptr);
    EXPECT_EQ(Errors(""), 0);
}

TEST_F(GameUtilsFilesTest, FullPathForms) {
    const engine::Texture2D original = Checker();
    const std::string path = (mDir / "full.png").string();
    EXPECT_FALSE(GameUtils::SaveTexture(nullptr, path));
    ASSERT_TRUE(GameUtils::SaveTexture(&original, path));
    ASSERT_NE(GameUtils::GetTexture(path), nullptr);
    EXPECT_TRUE(GameUtils::RemoveTexture(path));
    EXPECT_FALSE(GameUtils::RemoveTexture(path));
    EXPECT_EQ(GameUtils::GetTexture(path), nullptr);

    // A folder is not a picture, and a folder that is missing cannot be written.
    EXPECT_FALSE(GameUtils::RemoveTexture(mDir.string()));
    EXPECT_TRUE(fs::is_directory(mDir));
    EXPECT_FALSE(GameUtils::SaveTexture(&original, (mDir / "missing" / "x.png").string()));
    // Two saves failed above, the null texture and the missing folder, but only one of them logs
    // an error naming SaveTexture.
    EXPECT_EQ(Errors("SaveTexture"), 1);
}

TEST_F(GameUtilsFilesTest, CorruptPngIsNoTexture) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(mDir / "broken.png") << "not a png";
    EXPECT_EQ(GameUtils::GetTextureFrom("broken"), nullptr);
    EXPECT_GE(Errors("broken.png"), 1);
}

// Names are joined to the persistent folder, so the by-name calls must refuse a name that leads
// out of it or into a subfolder. A double dot is enough for a refusal, even inside a plain name
// such as a..b.
TEST_F(GameUtilsFilesTest, UnsafeNamesAreRefused) {
    const engine::Texture2D texture = Checker();
    // With a real file at sub/inner.png, a refusal comes from the name check and not from a
    // missing file. The remove calls must leave that file in place.
    fs::create_directories(mDir / "sub");
    std::ofstream(mDir / "sub" / "inner.png") << "x";
    const Saddle saddle{"red", 2};
    for (const char* name : {"../escape", "sub/inner", "sub\\inner", "..", "a..b", "/tmp/abs"}) {
        // Cleared for each name, so the count below covers just its six calls, one refusal for
        // each.
        engine::Debug::ClearCapture();
        EXPECT_FALSE(GameUtils::SaveTextureToPersistent(&texture, name)) << name;
        EXPECT_EQ(GameUtils::GetTextureFrom(name), nullptr) << name;
        EXPECT_FALSE(GameUtils::RemoveTextureToPersistent(name)) << name;
        EXPECT_EQ(GameUtils::GetSprite(name), nullptr) << name;
        EXPECT_FALSE(GameUtils::SaveToXml(name, saddle)) << name;
        EXPECT_FALSE(GameUtils::LoadFromXml<Saddle>(name).has_value()) << name;
        EXPECT_EQ(Errors("refusing the file name"), 6) << name;
    }
    EXPECT_TRUE(fs::exists(mDir / "sub" / "inner.png"));
    EXPECT_FALSE(fs::exists(mDir.parent_path() / "escape.png"));

    // Without a persistent folder nothing is written anywhere.
    engine::Application::SetPersistentDataPath({});
    // mDir still holds the temp path, so TearDown can remove the folder although the setting is
    // now empty.
    EXPECT_FALSE(GameUtils::SaveTextureToPersistent(&texture, "photo"));
    EXPECT_EQ(Errors("no persistent-data folder"), 1);
}

TEST_F(GameUtilsFilesTest, XmlRoundTrip) {
    Stable s;
    // Mixes markup signs, quotes, a tab, a CR LF pair, which XML parsers normally turn into a
    // single LF, and trailing blanks that trimming would remove. All must come back unchanged.
    s.name = "Rose & <Lily> \"Stable\"\ttab\r\nline  ";
    s.coins = -42;
    // 2^40 does not fit in 32 bits, and the 4000000000 below is above INT_MAX, so reading either
    // through an int would fail.
    s.seconds = 1LL << 40;
    s.tickets = 4000000000u;
    s.open = true;
    // 0.1f and one third come back exactly only if enough digits are written: up to 9 for a float
    // and 17 for a double.
    s.speed = 0.1f;
    s.weight = 1.0 / 3.0;
    s.mood = Mood::Happy;
    s.gate = {1.5f, -2.0f, 3.25f};
    s.stalls = {3, 0, 5};
    // The empty string must stay an element of its own, or the list would come back with two
    // entries instead of three.
    s.horses = {"Star", "", "马"};
    // A vector<bool> hands out proxy objects instead of bool references, so generic code that
    // fills lists element by element needs a separate path for it.
    s.fed = {true, false};
    s.saddle = {"blue", 3};
    s.spares = {{"red", 1}, {"gold", 2}};

    ASSERT_TRUE(GameUtils::SaveToXml("stable", s));
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Log, (mDir / "stable.xml").string()), 1);
    std::optional<Stable> back = GameUtils::LoadFromXml<Stable>("stable");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, s.name);
    EXPECT_EQ(back->coins, s.coins);
    EXPECT_EQ(back->seconds, s.seconds);
    EXPECT_EQ(back->tickets, s.tickets);
    EXPECT_EQ(back->open, s.open);
    EXPECT_EQ(back->speed, s.speed);
    EXPECT_EQ(back->weight, s.weight);
    EXPECT_EQ(back->mood, s.mood);
    EXPECT_EQ(back->gate, s.gate);
    EXPECT_EQ(back->stalls, s.stalls);
    EXPECT_EQ(back->horses, s.horses);
    EXPECT_EQ(back->fed, s.fed);
    EXPECT_EQ(back->saddle, s.saddle);
    EXPECT_EQ(back->spares, s.spares);

    // Pins the exact layout: declaration, root from XmlTypeName, two-space indent, fields in
    // XmlFields order and a final newline.
    const std::string text = GameUtils::Serializer(s.saddle);
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Saddle>\n  <colour>blue</colour>\n  <size>3</size>\n</Saddle>\n");
}

TEST_F(GameUtilsFilesTest, XmlMissingNullAndUnreadable) {
    // A file that does not exist gives an empty optional and no error, unlike the unreadable files
    // below, which log one each.
    EXPECT_FALSE(GameUtils::LoadFromXml<Saddle>("nothing").has_value());
    EXPECT_EQ(Errors(""), 0);
    // The type cannot be deduced from nullptr, so it is spelled out. A null object must not leave
    // a file behind.
    EXPECT_FALSE(GameUtils::SaveToXml<Saddle>("nothing", nullptr));
    EXPECT_FALSE(fs::exists(mDir / "nothing.xml"));

    // Unknown elements are skipped and missing ones keep their defaults.
    std::ofstream(mDir / "partial.xml") << "<?xml version=\"1.0\"?><!-- c --><Saddle><extra>1</extra>"
                                           "<size> 7 </size></Saddle>";
    std::optional<Saddle> partial = GameUtils::LoadFromXml<Saddle>("partial");
    ASSERT_TRUE(partial.has_value());
    // The blanks around 7 are skipped when the number is read.
    EXPECT_EQ(partial->size, 7);
    EXPECT_EQ(partial->colour, "");

    // One bad value rejects the whole file instead of leaving that field at its default:
    // 99999999999 is above INT_MAX, so no Saddle is returned.
    const char* bad[] = {
        "<Saddle><size>7</Saddle>",                                               // not closed properly
        "<Stable><size>1</size></Stable>",                                        // another root
        "<Saddle><size>seven</size></Saddle>",                                    // not a number
        "<Saddle><size>99999999999</size></Saddle>",                              // out of range
        "<!DOCTYPE x [<!ENTITY a \"b\">]><Saddle><colour>&a;</colour></Saddle>",  // no declarations
        "<Saddle><colour>&bogus;</colour></Saddle>",
        "",
    };
    for (const char* text : bad) {
        std::ofstream(mDir / "bad.xml", std::ios::trunc) << text;
        engine::Debug::ClearCapture();
        EXPECT_FALSE(GameUtils::LoadFromXml<Saddle>("bad").has_value()) << text;
        EXPECT_EQ(Errors("LoadFromXml"), 1) << text;
    }

    // A thousand nested opening tags with no closing ones must end in an empty result, without the
    // nesting exhausting the stack.
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "<a>";
    EXPECT_FALSE(NORVA::XmlElement::Parse(deep).has_value());
}

}  // namespace
