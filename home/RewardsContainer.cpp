#include "home/RewardsContainer.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "framework/QDUtils.h"
#include "home/SignRewardsTemplate.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RewardsContainer)

void RewardsContainer::Reflect(engine::TypeBuilder<RewardsContainer>& b) {
    b.Method("InitRewards", &RewardsContainer::InitRewards);
}

engine::GameObject* RewardsContainer::FindBox(int index) const {
    return QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), kBoxPrefix + std::to_string(index));
}

void RewardsContainer::InitRewards() {
    for (const SignRewardsTemplate& row : SignRewardsTemplate::Dic()) {
        std::optional<RandomRewards>* pool = nullptr;
        if (row.Type == "Coin") pool = &CoinRange;
        else if (row.Type == "Food") pool = &FoodRange;
        else if (row.Type == "Dress") pool = &DressRange;
        else continue;
        if (!*pool) pool->emplace(row.ID);
        (*pool)->AddReward(row.ID, row.Weight);
        IdKeyDic[row.ID] = row.key;
    }

    auto draw = [](std::optional<RandomRewards>& pool, int count) -> std::optional<std::vector<int>> {
        if (!pool) return std::nullopt;
        return pool->RandomByNumber(count);
    };
    auto coins = draw(CoinRange, kCoinCount);
    auto food = draw(FoodRange, kFoodCount);
    auto dress = draw(DressRange, kDressCount);
    if (!coins || !food || !dress) {
        engine::Debug::LogError("RewardsContainer: the reward table cannot fill the boxes");
        return;
    }
    std::vector<int> ids;
    ids.insert(ids.end(), coins->begin(), coins->end());
    ids.insert(ids.end(), food->begin(), food->end());
    ids.insert(ids.end(), dress->begin(), dress->end());
    const std::vector<int> shuffled = RandomRewards::RandomByArrays(ids);

    mTagList.clear();
    engine::Ref<RewardsContainer> self(this);
    for (int i = 0; i < kBoxCount && i < static_cast<int>(shuffled.size()); ++i) {
        engine::GameObject* box = FindBox(i);
        if (!box) {
            engine::Debug::LogError(std::string("RewardsContainer: missing box ") + kBoxPrefix + std::to_string(i));
            continue;
        }
        DragObject* drag = box->AddComponent<DragObject>();
        drag->Tag = shuffled[static_cast<std::size_t>(i)];
        mTagList.push_back(drag->Tag);
        drag->CanDragMove = false;
        drag->NoTouchEffect = true;
        drag->OnClick.Add([self](DragObject* sender) {
            RewardsContainer* container = self.Get();
            return container ? container->OnClick.Invoke(sender) : false;
        });
    }
}

}  // namespace NORVA
