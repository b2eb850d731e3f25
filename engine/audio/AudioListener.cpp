/*
 * Keeps the enabled listeners in the order they were enabled, next to a volume and pause flag
 * shared by all. Each listener stores its place in that list in mIndex, with -1 meaning absent, so
 * a repeated enable or disable has no effect.
 */
#include "engine/audio/AudioListener.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> v;
    return v;
}
}  // namespace

ENGINE_IMPLEMENT_TYPE_EMPTY(AudioListener)

AudioListener::~AudioListener() { Unregister(); }

void AudioListener::SetVolume(float volume) {
    // NaN would slip through both comparisons below; infinity also becomes 0 here, not 1.
    if (!std::isfinite(volume)) volume = 0.0f;
    s_volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

void AudioListener::SetPause(bool pause) {
    if (pause == s_pause) return;
    AudioMixer::SyncAll();  // every voice keeps the place it has reached
    // Changed only after the sync, because the mixer reads this flag to decide whether elapsed
    // time counts.
    s_pause = pause;
}

AudioListener* AudioListener::Active() {
    auto& v = Enabled();
    return v.empty() ? nullptr : v.front();
}

int AudioListener::ActiveCount() { return static_cast<int>(Enabled().size()); }

void AudioListener::ResetGlobals() {
    s_volume = 1.0f;
    s_pause = false;
}

void AudioListener::OnEnable() {
    if (mIndex >= 0) return;
    auto& v = Enabled();
    mIndex = static_cast<int32_t>(v.size());
    v.push_back(this);
}

void AudioListener::OnDisable() { Unregister(); }

void AudioListener::Unregister() {
    if (mIndex < 0) return;
    auto& v = Enabled();
    // Keep the order: the first enabled listener is the one that hears.
    v.erase(v.begin() + mIndex);
    // Later listeners move down one place: removing B from A, B, C changes C's index from 2 to 1.
    for (size_t i = static_cast<size_t>(mIndex); i < v.size(); ++i) v[i]->mIndex = static_cast<int32_t>(i);
    mIndex = -1;
}

}  // namespace engine
