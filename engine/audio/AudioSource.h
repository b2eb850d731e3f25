#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioClip;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

// A voice that plays a clip on the frame clock. Time is the loop's unscaled
// (real) seconds: the time scale does not slow sound, as on a device. A
// source is playing from Play through its start delay until its clip ends
// (never ends while looping) or it is stopped; while paused it is not playing
// and keeps its place. Play on a paused source resumes it.
//
// One-shots (PlayOneShot) are extra voices over the source: they do not
// touch its clip, position or IsPlaying, and end with their clip; the
// source's Stop stops them and its Pause holds them.
//
// Loudness (the mixer's log and EffectiveVolume): volume, times the global
// listener volume, times 0 when muted or when no listener hears; a spatial
// source (spatial blend > 0) is faded by its distance to the listener:
// Linear: 1 up to minDistance, falling straight to 0 at maxDistance;
// Logarithmic: minDistance / distance beyond minDistance, 0 beyond maxDistance.
class AudioSource : public Behaviour {
    ENGINE_TYPE(AudioSource, Behaviour)
public:
    AudioSource() = default;
    ~AudioSource() override;

    AudioClip* GetClip() const;
    // A new clip does not stop what plays; the next Play uses it.
    void SetClip(AudioClip* clip);
    float GetVolume() const { return mVolume; }
    void SetVolume(float volume);  // clamped to 0..1
    float GetPitch() const { return mPitch; }
    void SetPitch(float pitch);  // playback speed, clamped to 0.01..3
    bool GetLoop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }
    bool GetPlayOnAwake() const { return mPlayOnAwake; }
    void SetPlayOnAwake(bool play) { mPlayOnAwake = play; }
    bool GetMute() const { return mMute; }
    void SetMute(bool mute) { mMute = mute; }
    float GetSpatialBlend() const { return mSpatialBlend; }
    void SetSpatialBlend(float blend);  // 0 = flat, 1 = fully positional
    float GetMinDistance() const { return mMinDistance; }
    void SetMinDistance(float d);
    float GetMaxDistance() const { return mMaxDistance; }
    void SetMaxDistance(float d);
    AudioRolloffMode GetRolloffMode() const { return mRolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { mRolloffMode = mode; }

    // Plays the clip from its start (or resumes a paused source). A source
    // that is disabled or on an inactive object, or has no clip, plays nothing.
    void Play();
    // The same after `delaySeconds`; the source is playing during the delay.
    void Play(float delaySeconds);
    void PlayDelayed(float delaySeconds) { Play(delaySeconds); }
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot of the source.
    void Stop();

    bool IsPlaying() const;
    bool IsPaused() const { return mPlaying && mPaused; }
    // Playback position in the clip in seconds (0 during the delay and when stopped).
    float GetTime() const;
    // Seconds of start delay still to wait.
    float GetDelayLeft() const;
    // How loud it is heard now (see above).
    float EffectiveVolume() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioMixer;
    struct Projection {
        double delayLeft = 0.0;
        double position = 0.0;
        bool ended = false;
        double endTime = 0.0;
    };
    Projection Project(double now) const;
    // Brings the playback up to `now`; returns true when the clip ended.
    bool AdvanceTo(double now);
    void Start(float delaySeconds);
    void Halt(double stopTime);
    bool CanPlay(const char* what) const;

    Ref<AudioClip> mClip;
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    bool mLoop = false;
    bool mPlayOnAwake = true;
    bool mMute = false;
    float mSpatialBlend = 0.0f;
    float mMinDistance = 1.0f;
    float mMaxDistance = 500.0f;
    AudioRolloffMode mRolloffMode = AudioRolloffMode::Logarithmic;

    // Playback.
    bool mPlaying = false;
    bool mPaused = false;
    double mDelayLeft = 0.0;
    double mPosition = 0.0;
    double mLast = 0.0;        // real time the playback was last brought up to date
    float mLength = 0.0f;      // length of the clip being played
    uint64_t mLogSerial = 0;   // the mixer's log entry of this start
    int32_t mMixerIndex = -1;  // place in the mixer's list of playing sources
};

}  // namespace engine
