#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

// One start of a clip, as the mixer saw it. Times are real seconds since start-up.
struct AudioLogEntry {
    double startTime = 0.0;  // the moment Play was called (not the end of the delay)
    std::string clipName;
    std::string clipPath;
    std::string sourceName;  // the source's object name
    float volume = 0.0f;     // effective volume at the start
    bool loop = false;
    bool oneShot = false;
    float delay = 0.0f;
    double stopTime = -1.0;  // when it ended or was stopped; -1 while it sounds

    bool Stopped() const { return stopTime >= 0.0; }
};

// The headless mixer: keeps time for every playing source and one-shot and a
// log of what played, which tests read. It advances once per frame after the
// updates (hook order 10), so a clip that ends is over by the end of the
// frame in which its time runs out; IsPlaying answers exactly at any moment.
// Log and voices are cleared by Player::ResetAll.
class AudioMixer {
public:
    static const std::vector<AudioLogEntry>& Log();
    static void ClearLog();
    // Whether starts are logged: on by default (and after a reset); a long
    // run (the game) turns it off, so the log does not grow while it plays.
    static bool Logging();
    static void SetLogging(bool on);
    // Sources playing (in their delay or sounding, not paused) plus one-shots sounding.
    static int PlayingCount();
    // Log entries of a clip name.
    static int CountStarts(const std::string& clipName);

    // The per-frame step (the hook calls it).
    static void Advance();
    // Installs the frame hook and reset handler once.
    static void Install();

private:
    friend class AudioSource;
    friend class AudioListener;
    // The serial of a start that was not logged; no entry ever has it.
    static constexpr uint64_t kNoEntry = ~uint64_t{0};
    static uint64_t AddEntry(AudioLogEntry entry);
    static void MarkStopped(uint64_t serial, double stopTime);
    static void AddPlaying(AudioSource* source);
    static void RemovePlaying(AudioSource* source);
    static void StartOneShot(AudioSource* source, AudioClip* clip, float volumeScale);
    static void StopOneShots(AudioSource* source, double stopTime);
    // Brings every voice up to now (before the global pause changes).
    static void SyncAll();
    static void Reset();
};

}  // namespace engine
