/*
 * Checks the skin shop and how the pipe generator picks its prop from the selected skin. The first
 * tests press tiles in the loaded scene and follow the effect through the coins, the preferences,
 * the locker and the selector mark. The others write a small data folder of their own, in which no
 * skin is owned, and create only a generator. The two sides meet in the preferences: the shop
 * saves the selected skin there, and the generator reads it when it is set up.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/DataAsset.h"
#include "pipe/ShopItem.h"
#include "pipe/ShopManager.h"
#include "pipe_test_support.h"

namespace pipetest {
namespace {

using engine::PlayerPrefs;
using PipeGame::ShopItem;
using PipeGame::ShopManager;

// Looks a tile up by the name of its skin and passes over children that are not shop items. An
// unknown name gives null, which the callers do not test for.
ShopItem* Tile(const std::string& skin) {
    for (engine::Transform* t : ShopManager::Instance()->contentTransform->Children())
        if (auto* item = t->GetGameObject()->GetComponent<ShopItem>(); item && item->GetItem()->GetName() == skin)
            return item;
    return nullptr;
}

// There is one selector for the whole shop, and it is moved under the chosen tile. Its parent
// therefore tells which skin is selected.
bool SelectorOn(const ShopItem* tile) {
    return ShopManager::Instance()->selector->GetTransform()->GetParent() == tile->GetTransform();
}

TEST_F(PipeSceneTest, TheShopListsEverySkinAndFirstSelectsTheFirstWhileTheGeneratorUsesPipeOne) {
    Load();
    ASSERT_EQ(ShopManager::Instance()->contentTransform->GetChildCount(), 5);
    // Nothing was saved before, so the shop stores its first skin. The generator still ends up
    // with pipe one's prop, so the two do not share a default.
    EXPECT_EQ(PlayerPrefs::GetString("skin_selected"), "pipe_0_random");
    EXPECT_TRUE(SelectorOn(Tile("pipe_0_random")));
    EXPECT_EQ(Generator()->Prop(), "Pipe/Props/Prop_1");
    EXPECT_FALSE(Tile("pipe_1")->locker->ActiveSelf());
    EXPECT_TRUE(Tile("pipe_2")->locker->ActiveSelf());
    EXPECT_EQ(Tile("pipe_2")->priceText->GetText(), "10");
    const auto& anchors = ShopManager::Instance()->selector;
    EXPECT_EQ(anchors->anchorMin, engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(anchors->anchoredPosition, engine::Vector2(0.0f, 0.0f));
}

TEST_F(PipeSceneTest, BuyingWithJustEnoughCoinsLeavesNoneAndSavesAtOnce) {
    Load();
    // One coin below the price of 10, to test the limit from both sides.
    Manager()->SetCoins(9);
    ShopItem* tile = Tile("pipe_2");
    tile->HandleButtonPress();
    EXPECT_EQ(Manager()->coins, 9);  // too few: nothing happens
    EXPECT_TRUE(tile->locker->ActiveSelf());
    Manager()->SetCoins(10);
    tile->HandleButtonPress();
    EXPECT_EQ(Manager()->coins, 0);
    // With -1 as the default, a missing entry cannot pass for a saved balance of zero.
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("pipe_2_unlocked"), 1);
    EXPECT_FALSE(tile->locker->ActiveSelf());
    EXPECT_EQ(PlayerPrefs::GetString("skin_selected"), "pipe_2");
    EXPECT_TRUE(SelectorOn(tile));
    EXPECT_EQ(engine::GameObject::Find("Canvas/CoinsLabel/Amount")->GetComponent<engine::Text>()->GetText(), "0");
}

TEST_F(PipeSceneTest, PreUnlockedSkinsAreNeverChargedAndPressingTheSelectedOneKeepsIt) {
    Load();
    Manager()->SetCoins(5);
    ShopItem* tile = Tile("pipe_1");
    // The second press meets a skin that is already selected. It must not charge, deselect or add
    // another child to the tile.
    tile->HandleButtonPress();
    tile->HandleButtonPress();
    EXPECT_EQ(Manager()->coins, 5);
    EXPECT_EQ(PlayerPrefs::GetString("skin_selected"), "pipe_1");
    EXPECT_TRUE(SelectorOn(tile));
    EXPECT_EQ(tile->GetTransform()->GetChildCount(), 4);  // icon, price, locker and the selector
}

// Skins of a data folder made here, none of them owned.
class SkinFolderTest : public EngineTest {
protected:
    // The files are written before the engine is pointed at the folder, so that it finds them from
    // the start.
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        mFolder = std::filesystem::temp_directory_path() / ("pipe_skins_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder / "resources/Skins");
        Write("pipe_0_random", "Props/Any");
        Write("pipe_1", "Props/One");
        engine::Application::SetDataFolder(mFolder);
    }
    // The data folder setting is shared by the whole test program. It is put back before the files
    // are deleted, or later tests would look in a folder that is gone.
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        std::filesystem::remove_all(mFolder);
    }
    // The file name becomes the skin's name. The prop path is placed in the JSON as it is, so it
    // must not contain quotes or backslashes.
    void Write(const std::string& skin, const std::string& prop) {
        std::ofstream(mFolder / "resources/Skins" / (skin + ".json"))
            << R"({"asset": {"type": "ShopItemData", "price": 5, "isPreunlocked": false, "pipePrefab": ")" << prop
            << "\"}}";
    }
    static PipeGame::PipeGenerator* NewGenerator() {
        return engine::GameObject::Create("Generator")->AddComponent<PipeGame::PipeGenerator>();
    }
    std::filesystem::path mFolder;
};

TEST_F(SkinFolderTest, RandomWithNoUnlockedSkinAndAnUnknownSkinFallBackToPipeOne) {
    PlayerPrefs::SetString("skin_selected", "pipe_0_random");
    EXPECT_EQ(NewGenerator()->Prop(), "Props/One");
    EXPECT_TRUE(Logged("[PipeGenerator] no unlocked skin to choose from"));
    // Clears away the first generator, so the second one is set up on its own with the new
    // preference.
    engine::Player::ResetAll();
    PlayerPrefs::SetString("skin_selected", "pipe_gone");
    EXPECT_EQ(NewGenerator()->Prop(), "Props/One");
    EXPECT_TRUE(Logged("[PipeGenerator] unknown skin 'pipe_gone'"));
}

TEST_F(SkinFolderTest, RandomChoosesAmongTheUnlockedSkins) {
    PlayerPrefs::SetString("skin_selected", "pipe_0_random");
    // Ownership is kept under the skin's name plus "_unlocked". As this is the only owned skin,
    // the draw has one possible result and needs no fixed seed.
    PlayerPrefs::SetInt("pipe_0_random_unlocked", 1);
    EXPECT_EQ(NewGenerator()->Prop(), "Props/Any");
}

}  // namespace
}  // namespace pipetest
