/*
 * Moves playing sources and one-shot voices along the real-time clock and logs when each sound
 * starts and stops. Advance runs once per frame after the update, and also just before the global
 * pause changes, so that time already passed counts under the old state. Sources carry their own
 * list index for quick removal, while one-shots are found by scanning. Log entries are addressed
 * by serials that keep rising when the log is cleared, so a voice that outlives its entry cannot
 * alter a newer one.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {

// A one-shot voice over a source. The source removes its voices when it is
// stopped or destroyed, so the pointer never outlives it.
struct OneShotVoice {
    AudioSource* source = nullptr;
    // Seconds into the clip, with pitch already applied.
    double position = 0.0;
    // Real time up to which position has been counted.
    double last = 0.0;
    float length = 0.0f;
    // Log serial of this voice, or kNoEntry when it started with logging off.
    uint64_t serial = 0;
};

struct MixerState {
    std::vector<AudioSource*> playing;
    std::vector<OneShotVoice> oneShots;
    std::vector<AudioLogEntry> log;
    uint64_t logBase = 0;  // serial of log[0]
    bool logging = true;
    bool installed = false;
};

MixerState& State() {
    static MixerState s;
    return s;
}

double Now() { return Time::RealtimeAsDouble(); }

bool Held(const AudioSource* source) { return source->IsPaused() || AudioListener::GetPause(); }

// Advances a one-shot to `now`; returns true (and logs the end) when it is over.
bool AdvanceOneShot(OneShotVoice& v, double now) {
    if (Held(v.source)) {
        // Paused time is passed over without moving the position; otherwise the voice would jump
        // ahead on resume.
        v.last = now;
        return false;
    }
    const double pitch = v.source->GetPitch();
    v.position += std::max(0.0, now - v.last) * pitch;
    v.last = now;
    if (v.position < v.length - kTimeEpsilon) return false;
    // Works back to the moment the clip ran out. With length 1, pitch 2 and position 1.2 at time
    // 10, the end is 10 - 0.2 / 2 = 9.9.
    const double end = now - std::max(0.0, v.position - v.length) / pitch;
    MixerState& s = State();
    // The first test keeps the unsigned subtraction from wrapping when the entry has been cleared.
    if (v.serial >= s.logBase && v.serial - s.logBase < s.log.size()) {
        AudioLogEntry& e = s.log[v.serial - s.logBase];
        if (!e.Stopped()) e.stopTime = end;
    }
    return true;
}

}  // namespace

const std::vector<AudioLogEntry>& AudioMixer::Log() { return State().log; }

void AudioMixer::ClearLog() {
    MixerState& s = State();
    // After clearing five entries with serials 0 to 4, the next entry gets serial 5.
    s.logBase += s.log.size();
    s.log.clear();
}

int AudioMixer::PlayingCount() {
    MixerState& s = State();
    const double now = Now();
    int n = 0;
    for (AudioSource* src : s.playing)
        if (src->IsPlaying()) ++n;
    for (const OneShotVoice& v : s.oneShots) {
        if (Held(v.source)) continue;
        // Works on a copy: counting includes the time since the last Advance but must not move the
        // voice.
        OneShotVoice probe = v;
        probe.position += std::max(0.0, now - v.last) * v.source->GetPitch();
        if (probe.position < v.length - kTimeEpsilon) ++n;
    }
    return n;
}

int AudioMixer::CountStarts(const std::string& clipName) {
    int n = 0;
    for (const AudioLogEntry& e : State().log)
        if (e.clipName == clipName) ++n;
    return n;
}

void AudioMixer::Advance() {
    MixerState& s = State();
    const double now = Now();
    // Backwards: an ended source swaps the last one into its place.
    for (size_t i = s.playing.size(); i-- > 0;) {
        // AdvanceTo may remove sources, so the list can be shorter than when the loop began.
        if (i < s.playing.size()) s.playing[i]->AdvanceTo(now);
    }
    for (size_t i = s.oneShots.size(); i-- > 0;) {
        if (AdvanceOneShot(s.oneShots[i], now)) {
            // The voice swapped in from the back was already advanced, since the loop runs
            // backwards.
            s.oneShots[i] = s.oneShots.back();
            s.oneShots.pop_back();
        }
    }
}

void AudioMixer::SyncAll() { Advance(); }

bool AudioMixer::Logging() { return State().logging; }

void AudioMixer::SetLogging(bool on) { State().logging = on; }

uint64_t AudioMixer::AddEntry(AudioLogEntry entry) {
    MixerState& s = State();
    if (!s.logging) return kNoEntry;
    s.log.push_back(std::move(entry));
    // The serial is the entry's index plus everything cleared before it.
    return s.logBase + s.log.size() - 1;
}

void AudioMixer::MarkStopped(uint64_t serial, double stopTime) {
    MixerState& s = State();
    if (serial < s.logBase || serial - s.logBase >= s.log.size()) return;  // cleared since
    AudioLogEntry& e = s.log[serial - s.logBase];
    // The first stop time recorded is kept.
    if (!e.Stopped()) e.stopTime = stopTime;
}

void AudioMixer::AddPlaying(AudioSource* source) {
    Install();
    // A source is listed at most once; a second call changes nothing.
    if (source->mMixerIndex >= 0) return;
    MixerState& s = State();
    source->mMixerIndex = static_cast<int32_t>(s.playing.size());
    s.playing.push_back(source);
}

void AudioMixer::RemovePlaying(AudioSource* source) {
    const int32_t i = source->mMixerIndex;
    if (i < 0) return;
    MixerState& s = State();
    // The last source fills the gap, so removal takes constant time but does not keep the order.
    AudioSource* last = s.playing.back();
    s.playing[static_cast<size_t>(i)] = last;
    last->mMixerIndex = i;
    s.playing.pop_back();
    // Must come last: when the source is itself the last one, the line above has just given it an
    // index again.
    source->mMixerIndex = -1;
}

void AudioMixer::StartOneShot(AudioSource* source, AudioClip* clip, float volumeScale) {
    Install();
    MixerState& s = State();
    const double now = Now();
    OneShotVoice v;
    v.source = source;
    v.last = now;
    // Only the length is kept, so the voice does not need the clip afterwards.
    v.length = clip->GetLength();
    v.serial = kNoEntry;
    if (s.logging) {
        AudioLogEntry e;
        e.startTime = now;
        e.clipName = clip->GetName();
        e.clipPath = clip->GetPath();
        e.sourceName = source->GetName();
        // The volume at the moment of starting; later changes do not reach the log.
        e.volume = source->EffectiveVolume() * volumeScale;
        e.loop = false;
        e.oneShot = true;
        e.delay = 0.0f;
        v.serial = AddEntry(std::move(e));
    }
    s.oneShots.push_back(v);
}

void AudioMixer::StopOneShots(AudioSource* source, double stopTime) {
    MixerState& s = State();
    for (size_t i = s.oneShots.size(); i-- > 0;) {
        OneShotVoice& v = s.oneShots[i];
        if (v.source != source) continue;
        // Brings the voice up to stopTime first. A 0.4 second clip started at 5 with pitch 1 and
        // stopped at 6 is logged as ending at 5.4, not 6.
        if (AdvanceOneShot(v, stopTime)) {
            // already over: its end is logged
        } else {
            MarkStopped(v.serial, stopTime);
        }
        s.oneShots[i] = s.oneShots.back();
        s.oneShots.pop_back();
    }
}

void AudioMixer::Reset() {
    MixerState& s = State();
    // Objects are gone by now; drop whatever is left.
    for (AudioSource* src : s.playing) src->mMixerIndex = -1;
    s.playing.clear();
    s.oneShots.clear();
    // Serials continue from here instead of restarting at 0.
    ClearLog();
    s.logging = true;
    AudioListener::ResetGlobals();
    AudioClip::ClearCache();
}

void AudioMixer::Install() {
    MixerState& s = State();
    if (s.installed) return;
    // Reset leaves this set, so the frame hook and the reset handler are added only once, however
    // often Install is called.
    s.installed = true;
    Player::AddHook(
        FramePhase::AfterUpdate, [] { AudioMixer::Advance(); }, 10);
    Player::AddResetHandler([] { AudioMixer::Reset(); });
}

ENGINE_ON_LINK(AudioMixer) { AudioMixer::Install(); }

}  // namespace engine
