/*
 * Tracks one clip's playback as a delay still to wait, a position, and the real time at which both
 * held (mLast), and works out the present from these on demand. Project computes where playback
 * stands at a moment without changing anything; AdvanceTo stores that result and calls Halt if the
 * clip has ended. Queries use Project, so they need no frame step to be exact, while Stop and a
 * restart run AdvanceTo first. Starts and ends are reported to AudioMixer, which also runs the
 * one-shots.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {
// NaN and both infinities give lo, so a volume of +infinity becomes 0, not 1.
float Clamp(float v, float lo, float hi) {
    if (!std::isfinite(v)) return lo;
    return v < lo ? lo : (v > hi ? hi : v);
}
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
double Now() { return Time::RealtimeAsDouble(); }
}  // namespace

ENGINE_IMPLEMENT_TYPE(AudioSource)

void AudioSource::Reflect(TypeBuilder<AudioSource>& b) {
    b.Method("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play));
    b.Method("PlayDelayed", &AudioSource::PlayDelayed);
    b.Method("Pause", &AudioSource::Pause);
    b.Method("UnPause", &AudioSource::UnPause);
    b.Method("Stop", &AudioSource::Stop);
    // JSON names the clip by a string passed to AudioClip::Load; a value of another kind clears
    // it. Going through the setters here and below gives loaded numbers the same limits as values
    // set in code.
    b.Field("clip", &AudioSource::mClip, [](AudioSource& s, const nlohmann::json& j) {
        if (j.is_string()) s.SetClip(AudioClip::Load(j.get<std::string>()));
        else s.SetClip(nullptr);
    });
    b.Field("volume", &AudioSource::mVolume,
            [](AudioSource& s, const nlohmann::json& j) { s.SetVolume(j.get<float>()); });
    b.Field("pitch", &AudioSource::mPitch, [](AudioSource& s, const nlohmann::json& j) { s.SetPitch(j.get<float>()); });
    b.Field("loop", &AudioSource::mLoop);
    b.Field("playOnAwake", &AudioSource::mPlayOnAwake);
    b.Field("mute", &AudioSource::mMute);
    b.Field("spatialBlend", &AudioSource::mSpatialBlend,
            [](AudioSource& s, const nlohmann::json& j) { s.SetSpatialBlend(j.get<float>()); });
    b.Field("minDistance", &AudioSource::mMinDistance,
            [](AudioSource& s, const nlohmann::json& j) { s.SetMinDistance(j.get<float>()); });
    b.Field("maxDistance", &AudioSource::mMaxDistance,
            [](AudioSource& s, const nlohmann::json& j) { s.SetMaxDistance(j.get<float>()); });
    // Takes a name or an integer. Strings other than "Linear" and integers other than 1 mean
    // Logarithmic; other kinds of value leave the mode as it was.
    b.Field("rolloffMode", &AudioSource::mRolloffMode, [](AudioSource& s, const nlohmann::json& j) {
        if (j.is_string()) {
            s.SetRolloffMode(j.get<std::string>() == "Linear" ? AudioRolloffMode::Linear
                                                              : AudioRolloffMode::Logarithmic);
        } else if (j.is_number_integer()) {
            s.SetRolloffMode(j.get<int>() == 1 ? AudioRolloffMode::Linear : AudioRolloffMode::Logarithmic);
        }
    });
}

// The mixer is handed this pointer on start, so the source must leave its list and end its
// one-shots before it goes away.
AudioSource::~AudioSource() {
    const double now = Now();
    if (mPlaying) Halt(now);
    AudioMixer::StopOneShots(this, now);
}

AudioClip* AudioSource::GetClip() const { return mClip.Get(); }
void AudioSource::SetClip(AudioClip* clip) { mClip = clip; }
void AudioSource::SetVolume(float volume) { mVolume = Clamp(volume, 0.0f, 1.0f); }
// The lower bound matters: Project divides by mPitch.
void AudioSource::SetPitch(float pitch) { mPitch = Clamp(pitch, 0.01f, 3.0f); }
void AudioSource::SetSpatialBlend(float blend) { mSpatialBlend = Clamp(blend, 0.0f, 1.0f); }
void AudioSource::SetMinDistance(float d) { mMinDistance = NonNegative(d); }
void AudioSource::SetMaxDistance(float d) { mMaxDistance = NonNegative(d); }

bool AudioSource::CanPlay(const char* what) const {
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning(std::string("AudioSource: cannot ") + what + " on a disabled audio source \"" + GetName() +
                          "\"");
        return false;
    }
    return true;
}

void AudioSource::Play() { Play(0.0f); }

void AudioSource::Play(float delaySeconds) {
    // Resuming ignores delaySeconds; whatever was left of the earlier delay goes on counting.
    if (mPlaying && mPaused) {
        UnPause();
        return;
    }
    if (!CanPlay("play")) return;
    if (!mClip.Get()) return;
    Start(delaySeconds);
}

// Needs a clip, which Play has checked.
void AudioSource::Start(float delaySeconds) {
    if (mPaused) UnPause();  // held one-shots go on from here
    const double now = Now();
    if (mPlaying) {
        // AdvanceTo may itself halt the source when the clip has already run out, hence the second
        // test of mPlaying.
        AdvanceTo(now);
        if (mPlaying) Halt(now);  // a restart ends the previous start
    }
    AudioClip* clip = mClip.Get();
    // Kept for the whole playback, so a later SetClip does not move the end of what already
    // sounds.
    mLength = clip->GetLength();
    mPlaying = true;
    mPaused = false;
    mDelayLeft = NonNegative(delaySeconds);
    mPosition = 0.0;
    mLast = now;
    AudioMixer::AddPlaying(this);
    // Drops the serial of the previous start, so with logging off the next Halt cannot mark an
    // older entry.
    mLogSerial = AudioMixer::kNoEntry;
    if (AudioMixer::Logging()) {
        AudioLogEntry e;
        e.startTime = now;
        e.clipName = clip->GetName();
        e.clipPath = clip->GetPath();
        e.sourceName = GetName();
        e.volume = EffectiveVolume();
        e.loop = mLoop;
        e.oneShot = false;
        e.delay = static_cast<float>(mDelayLeft);
        mLogSerial = AudioMixer::AddEntry(std::move(e));
    }
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("AudioSource: PlayOneShot without a clip on \"" + GetName() + "\"");
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    AudioMixer::StartOneShot(this, clip, NonNegative(volumeScale));
}

void AudioSource::Pause() {
    if (mPaused) return;
    // Must come before the flag changes: Project counts no time while mPaused is set, so the
    // stretch since mLast would be lost.
    AudioMixer::SyncAll();  // one-shots of this source keep their place too
    mPaused = true;
}

void AudioSource::UnPause() {
    if (!mPaused) return;
    // Syncing while still paused moves mLast to now without moving the position; otherwise the
    // whole pause would count as played time.
    AudioMixer::SyncAll();
    mPaused = false;
}

void AudioSource::Stop() {
    const double now = Now();
    if (mPlaying) {
        AdvanceTo(now);  // an end already passed keeps its own time in the log
        if (mPlaying) Halt(now);
    }
    AudioMixer::StopOneShots(this, now);
    mPaused = false;
}

// stopTime may lie before the present, when the clip ended between two updates. One-shots and
// mPaused are left alone.
void AudioSource::Halt(double stopTime) {
    AudioMixer::RemovePlaying(this);
    AudioMixer::MarkStopped(mLogSerial, stopTime);
    mPlaying = false;
    mDelayLeft = 0.0;
    mPosition = 0.0;
}

// Spends the time since mLast on the delay first, and the rest on the clip at mPitch. With 0.5 s
// of delay left, pitch 2, length 3 and 2.5 s elapsed, 2 s remain and the position reaches 4; that
// is 1 clip second too far, or 0.5 real seconds, so endTime is now - 0.5.
AudioSource::Projection AudioSource::Project(double now) const {
    Projection p;
    p.delayLeft = mDelayLeft;
    p.position = mPosition;
    if (!mPlaying) return p;
    double elapsed = (mPaused || AudioListener::GetPause()) ? 0.0 : std::max(0.0, now - mLast);
    const double waited = std::min(p.delayLeft, elapsed);
    p.delayLeft -= waited;
    elapsed -= waited;
    p.position += elapsed * mPitch;
    if (p.delayLeft > kTimeEpsilon) return p;
    p.delayLeft = 0.0;
    if (!mLoop) {
        if (p.position >= mLength - kTimeEpsilon) {
            p.ended = true;
            p.endTime = now - std::max(0.0, p.position - mLength) / mPitch;
            p.position = mLength;
        }
    } else if (mLength > 0.0f) {
        // Wraps any number of passes at once: 7.5 in a 3 s clip gives 1.5.
        p.position = std::fmod(p.position, static_cast<double>(mLength));
    } else {
        // A looping clip without length stays at 0 and never ends; fmod by zero would give NaN.
        p.position = 0.0;
    }
    return p;
}

bool AudioSource::AdvanceTo(double now) {
    if (!mPlaying) return false;
    const Projection p = Project(now);
    mDelayLeft = p.delayLeft;
    mPosition = p.position;
    // Moves on even while paused, so no stretch of time is counted twice.
    mLast = now;
    if (p.ended) {
        Halt(p.endTime);
        return true;
    }
    return false;
}

bool AudioSource::IsPlaying() const { return mPlaying && !mPaused && !Project(Now()).ended; }

float AudioSource::GetTime() const {
    if (!mPlaying) return 0.0f;
    const Projection p = Project(Now());
    return p.ended ? 0.0f : static_cast<float>(p.position);
}

float AudioSource::GetDelayLeft() const {
    if (!mPlaying) return 0.0f;
    return static_cast<float>(Project(Now()).delayLeft);
}

float AudioSource::EffectiveVolume() const {
    if (mMute) return 0.0f;
    AudioListener* listener = AudioListener::Active();
    if (!listener) return 0.0f;
    float gain = mVolume * AudioListener::GetVolume();
    if (mSpatialBlend > 0.0f && GetTransform()) {
        const float d = Vector3::Distance(GetTransform()->GetPosition(), listener->GetTransform()->GetPosition());
        float roll = 1.0f;
        if (mRolloffMode == AudioRolloffMode::Linear) {
            // Testing the far limit first keeps the divisor below positive, even if maxDistance is
            // not above minDistance. With limits 1 and 5, distance 2 gives 0.75.
            if (d >= mMaxDistance) roll = 0.0f;
            else if (d > mMinDistance) roll = 1.0f - (d - mMinDistance) / (mMaxDistance - mMinDistance);
        } else {
            if (d >= mMaxDistance && d > mMinDistance) roll = 0.0f;
            else if (d > mMinDistance && d > 0.0f) roll = mMinDistance / d;
        }
        roll = Clamp(roll, 0.0f, 1.0f);
        // Only the blended share fades: blend 0.5 with roll 0.25 gives 0.5 + 0.125 = 0.625.
        gain *= (1.0f - mSpatialBlend) + mSpatialBlend * roll;
    }
    return gain;
}

// Applies at each enable, not just the first; as OnDisable stops everything and clears the pause,
// the clip starts over.
void AudioSource::OnEnable() {
    if (mPlayOnAwake && mClip.Get()) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
