/*
 * Gives the game one singleton for its click, collect, win and lost sounds, which all pass through
 * the private Play.
 */
#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "pipe/SingletonPipe.h"

namespace PipeGame {

// One-shot sounds of the pipe game.
class SoundManagerPips : public SingletonPipe<SoundManagerPips> {
    ENGINE_TYPE(SoundManagerPips, SingletonPipe<SoundManagerPips>)
public:
    std::string mainMixer;  // named in the data; not used
    // Shared by the four sounds; without it none is heard.
    engine::Ref<engine::AudioSource> audioSource;
    // The clips are loaded from paths in the data, and Play skips a null one.
    engine::Ref<engine::AudioClip> click;
    engine::Ref<engine::AudioClip> collect;
    engine::Ref<engine::AudioClip> win;
    engine::Ref<engine::AudioClip> lost;

    void ClickSound();
    void WinSound();
    void LostSound();
    void CollectSound();

private:
    void Play(engine::AudioClip* clip);
};

}  // namespace PipeGame
