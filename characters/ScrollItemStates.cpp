#include "characters/ScrollItemStates.h"

#include <charconv>

#include "characters/ScrollItemTemplate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "framework/progress/GameProgressData.h"

namespace NORVA {

using engine::Ref;

namespace {

// A level condition as a decimal integer; false when it is not one.
bool ParseLevel(const std::string& text, int& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

}  // namespace

void ScrollItemStates::Decide(const std::vector<Ref<ScrollItem>>& items, const std::string& worn,
                              QueryCurValue& levelQuery, RowlessCell rowless) {
    for (const Ref<ScrollItem>& r : items) {
        ScrollItem* item = r.Get();
        if (!item) continue;
        const ScrollItemTemplate* row = item->Template;
        if (!row && rowless == RowlessCell::StopPass) {
            engine::Debug::LogWarning("Templete null plz fix it");
            return;
        }
        const std::string& key = item->key;
        if (!worn.empty() && key == worn) {
            item->SetCurState(ScrollItem::State::Selected);
            SetIsNewSign(key, false);
            continue;
        }
        if (!row) {
            item->SetCurState(ScrollItem::State::Normal);
            continue;
        }
        const bool owned = row->Costed == 0 || row->IsLocked || GameProgressData::Instance()->IsPurchasedByCoin(key);
        if (!owned) {
            item->SetCurState(ScrollItem::State::Costed);
            continue;
        }
        int level = 0;
        if (!row->LevelCondition.empty() && !levelQuery.Empty() && ParseLevel(row->LevelCondition, level)) {
            const int playerLevel = levelQuery.Invoke();
            if (!r.Get()) continue;
            if (playerLevel < level) {
                item->SetCurState(ScrollItem::State::LevelLimit);
                SetIsNewSign(key, true);
                continue;
            }
        }
        if (row->IsLocked) {
            if (IsNewSign(key)) {
                item->SetCurState(ScrollItem::State::New);
                continue;
            }
        } else if (row->Costed == 0 && !row->LevelCondition.empty() && IsNewSign(key)) {
            item->SetCurState(ScrollItem::State::New);
            continue;
        }
        if (item->canMultipleChoice && item->GetCurState() == ScrollItem::State::Selected) continue;
        item->SetCurState(ScrollItem::State::Normal);
    }
}

bool ScrollItemStates::IsNewSign(const std::string& key) {
    // Read for every item each time a list is refreshed: the key is built in a
    // buffer kept between calls, so the read allocates nothing.
    static std::string prefKey;
    prefKey.assign(kNewSignPrefix).append(key);
    return engine::PlayerPrefs::GetInt(prefKey, 1) != 0;
}

void ScrollItemStates::SetIsNewSign(const std::string& key, bool isNew) {
    // The worn item is marked every second while its list is open; only a
    // change is worth a write and a save of the whole store.
    if (IsNewSign(key) == isNew) return;
    engine::PlayerPrefs::SetInt(kNewSignPrefix + key, isNew ? 1 : 0);
    engine::PlayerPrefs::Save();
}

}  // namespace NORVA
