/*
 * Keeps three counters in step between fields and PlayerPrefs. Start loads them and publishes the
 * instance; progress then advances them and writes each change back at once.
 */
#include "home/levelmanager.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"

namespace NORVA {

using engine::PlayerPrefs;

ENGINE_IMPLEMENT_TYPE(levelmanager)

void levelmanager::Reflect(engine::TypeBuilder<levelmanager>& b) {
    b.Method("progress", &levelmanager::progress);
    b.Field("count", &levelmanager::count);
    b.Field("progressvalue", &levelmanager::progressvalue);
    b.Field("chek", &levelmanager::chek);
}

void levelmanager::Start() {
    s_instance = engine::Ref<levelmanager>(this);
    // Stored values replace the in-class defaults of 1, 1 and 2; a key never saved gives 0.
    count = PlayerPrefs::GetInt(kCountKey, 0);
    progressvalue = PlayerPrefs::GetInt(kProgressKey, 0);
    chek = PlayerPrefs::GetInt(kChekKey, 0);
}

void levelmanager::progress() {
    count += 1;
    PlayerPrefs::SetInt(kCountKey, count);
    engine::Debug::LogError("count" + std::to_string(count));
    // Odd totals stop here. From zero, the first call leaves count 1 and no step; the second gives
    // count 2, progressvalue 1 and chek 2.
    if (PlayerPrefs::GetInt(kCountKey, 0) % 2 != 0) return;
    progressvalue += 1;
    PlayerPrefs::SetInt(kProgressKey, progressvalue);
    engine::Debug::LogError("progress" + std::to_string(progressvalue));
    chek = 2;
    PlayerPrefs::SetInt(kChekKey, chek);
    engine::Debug::LogError("CHEK" + std::to_string(chek));
}

}  // namespace NORVA
