/*
 * Checks a scroll layer, which fills a list object with the catalogue cells of one item type. A
 * test builds a rig, drives the layer through its public calls or by stepping frames, then reads
 * the outcome from the cells, the captured log and the preferences. The fixture starts a test with
 * in-memory preferences and an empty log, so log counts begin at zero. The worn item reaches the
 * layer through a query listener, so a test changes the answer first and refreshes afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/ScrollItem.h"
#include "characters/ScrollLayer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "fixtures/EngineTest.h"
#include "fixtures/item_layer_fixture.h"

using engine::Debug;
using engine::LogLevel;
using engine::Player;
using engine::PlayerPrefs;
using NORVA::ScrollItem;
using NORVA::ScrollLayer;
using State = NORVA::ScrollItem::State;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class ItemLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::OpenInMemory();
        Debug::SetCapture(true);
        Debug::ClearCapture();
    }
    // The collider sits on the icon's object, not on the cell's own, and both the icon and its
    // collider must exist because neither pointer is checked.
    static bool IconCollider(const ScrollItem* item) {
        return item->GetIcon()->GetGameObject()->GetComponent<engine::Collider>()->IsEnabled();
    }
};

TEST_F(ItemLayerTest, GloveLayerListsTheCatalogueRowsInOrder) {
    layertest::LayerRig rig = layertest::BuildLayer("Glove");
    const std::vector<ScrollItem*> items = rig.layer->GetScrollItems();
    ASSERT_EQ(items.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        // Keys count from 1 with two digits: i = 8 gives Glove_09 and i = 9 gives Glove_10.
        const std::string key = (i < 9 ? "Glove_0" : "Glove_") + std::to_string(i + 1);
        EXPECT_EQ(items[static_cast<size_t>(i)]->key, key);
        EXPECT_EQ(items[static_cast<size_t>(i)]->index, i);
        EXPECT_FLOAT_EQ(items[static_cast<size_t>(i)]->moveMinDistance, 10.0f);
        EXPECT_EQ(items[static_cast<size_t>(i)]->GetTransform()->GetParent(), rig.itemsList->GetTransform());
    }
    // Horizontal list: cells step right by the item space.
    EXPECT_FLOAT_EQ(items[1]->GetTransform()->GetLocalPosition().x - items[0]->GetTransform()->GetLocalPosition().x,
                    130.0f);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, ""), 0);
}

TEST_F(ItemLayerTest, EnabledSwitchesCollidersAndTheScrollView) {
    layertest::LayerRig rig = layertest::BuildLayer("Glove");
    auto* view = rig.itemsList->GetComponent<engine::UIScrollView>();
    rig.layer->Enabled(false);
    EXPECT_FALSE(rig.layer->Enabled());
    EXPECT_FALSE(view->IsEnabled());
    for (ScrollItem* item : rig.layer->GetScrollItems()) EXPECT_FALSE(IconCollider(item)) << item->key;
    rig.layer->Enabled(true);
    EXPECT_TRUE(view->IsEnabled());
    for (ScrollItem* item : rig.layer->GetScrollItems()) EXPECT_TRUE(IconCollider(item)) << item->key;
}

TEST_F(ItemLayerTest, WithoutAScrollViewEachCellLogsAndCollidersStillSwitch) {
    layertest::LayerRig rig = layertest::BuildLayer("Glove", false);
    rig.layer->Enabled(false);
    // The missing scroll view is reported once per cell, so the 20 Glove cells give 20 errors from
    // one call.
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "No Drag Component"), 20);
    for (ScrollItem* item : rig.layer->GetScrollItems()) EXPECT_FALSE(IconCollider(item));
}

TEST_F(ItemLayerTest, EmptyTypeAndMissingListGiveAnEmptyLayer) {
    layertest::LayerRig empty = layertest::BuildLayer("");
    EXPECT_TRUE(empty.layer->GetScrollItems().empty());
    empty.layer->Enabled(false);
    EXPECT_FALSE(empty.layer->Enabled());
    EXPECT_TRUE(empty.itemsList->GetComponent<engine::UIScrollView>()->IsEnabled());  // switched per cell only

    layertest::LayerRig none = layertest::BuildLayer("Glove", true, false);
    EXPECT_TRUE(none.layer->GetScrollItems().empty());
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "ItemsList"), 1);
    // Nothing is asserted after these calls: the test holds if they return without a list, and 70
    // frames also carry it past the refresh due at one second.
    none.layer->Enabled(true);
    none.layer->MoveComplete();
    Player::StepFrames(70, kDt);
}

TEST_F(ItemLayerTest, RefreshFollowsTheWornItemAndStopsAtACellWithoutARow) {
    layertest::LayerRig rig = layertest::BuildLayer("Glove");
    std::string worn = "Glove_02";
    std::vector<std::string> asked;
    // The listener captures worn by reference, so a later assignment changes what the layer hears
    // at its next refresh.
    rig.layer->OnQueryItem.Add([&](const std::string& type) {
        asked.push_back(type);
        return worn;
    });
    Player::StepFrames(61, kDt);  // the first refresh, one second after creation
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "Glove");
    std::vector<ScrollItem*> items = rig.layer->GetScrollItems();
    EXPECT_EQ(items[1]->GetCurState(), State::Selected);
    // The fallback is 1, so reading 0 proves that the refresh stored the sign for the worn item.
    EXPECT_EQ(PlayerPrefs::GetInt("IsNewSign_Glove_02", 1), 0);

    // A cell without a row ends the pass there: later cells keep their state.
    items[2]->Template = nullptr;
    // Glove_04 is cell 3. The pass judges cells 0 and 1, stops at cell 2, and so never selects the
    // cell that is now worn.
    worn = "Glove_04";
    rig.layer->RefreshCurScrollList();
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "Templete null plz fix it"), 1);
    EXPECT_NE(items[1]->GetCurState(), State::Selected);  // judged again before the stop
    EXPECT_NE(items[3]->GetCurState(), State::Selected);
}

}  // namespace
