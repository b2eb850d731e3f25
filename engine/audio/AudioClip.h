#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// A sound as the headless mixer knows it: a name and a length. No samples are
// kept; sources play a clip for its length on the frame clock.
//
// Clips are loaded by resource path ("Audio/titlesound") from the clip list
// `<data folder>/audio_clips.json`, an object keyed by resource path without
// extension whose values are the length in seconds, or objects with
// "length" and optional "channels" and "frequency":
//   { "Audio/titlesound": 3.2, "Audio/button": { "length": 0.4, "channels": 1 } }
// Loaded clips are cached by path and owned by the cache (dropped on a reset).
class AudioClip final : public Object {
    ENGINE_TYPE(AudioClip, Object)
public:
    AudioClip(std::string name, float lengthSeconds, int channels = 2, int frequency = 44100);
    ~AudioClip() override;

    // The last part of the path ("titlesound").
    const std::string& GetName() const override { return mObjName; }
    // The resource path it was loaded from (empty for clips made in code).
    const std::string& GetPath() const { return mPath; }
    float GetLength() const { return mLength; }
    int GetChannels() const { return mChannels; }
    int GetFrequency() const { return mFrequency; }
    int GetSamples() const;

    // The clip at a resource path, or null with a warning naming the path.
    // Paths stay inside the data folder: absolute paths and ".." are refused
    // with an error.
    static AudioClip* Load(const std::string& resourcePath);
    // A clip made in code (tests, generated sounds), owned by the cache.
    static AudioClip* Create(const std::string& name, float lengthSeconds, int channels = 1, int frequency = 44100);
    // Drops every cached clip and the parsed clip list (a reset does it too).
    static void ClearCache();

    static constexpr const char* kClipListFile = "audio_clips.json";

private:
    std::string mPath;
    float mLength = 0.0f;
    int mChannels = 2;
    int mFrequency = 44100;
};

}  // namespace engine
