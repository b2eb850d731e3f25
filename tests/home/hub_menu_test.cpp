#include "hub_fixture.h"
#include "shell/menus/PopupMenu.h"

using namespace hubtest;

namespace {

using HubMenuTest = HubTest;

// The corner holds the popup menu instead of the game menu; while it is open
// the coin counter is hidden.
TEST_F(HubMenuTest, PopupMenuHidesTheCoinCounterWhileOpen) {
    ASSERT_NE(Load(), nullptr);
    engine::GameObject* uiRoot = engine::GameObject::Find(NORVA::PBase::kUIRootName);
    EXPECT_EQ(NORVA::QDUtils::FindGameObjectByNameInAllChildren(uiRoot, NORVA::PBase::kGameMenuName), nullptr);
    engine::GameObject* menu = NORVA::QDUtils::FindGameObjectByNameInAllChildren(uiRoot, NORVA::PBase::kPopupMenuName);
    ASSERT_NE(menu, nullptr);
    auto* events = menu->GetComponent<NORVA::PopupMenu>();
    ASSERT_NE(events, nullptr);
    NORVA::PlayerCoins* coins = NORVA::PlayerCoins::Instance();
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->GetGameObject()->ActiveSelf());
    events->OnMenuOpen.Invoke();
    EXPECT_FALSE(coins->GetGameObject()->ActiveSelf());
    events->OnMenuClose.Invoke();
    EXPECT_TRUE(coins->GetGameObject()->ActiveSelf());
}

}  // namespace
