/*
 * Plays the game's sounds through one audio source, with clips loaded by path while the
 * component's data is read. Callers name an event, and a missing source or clip gives silence.
 */
#include "pipe/SoundManagerPips.h"

#include "engine/scene/JsonRef.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(SoundManagerPips)

namespace {
// One reader serves the four clip fields: the member pointer is a template argument, so each use
// becomes a plain function that Field can take. A value that is not a string clears the clip.
template <auto Member>
void ReadClip(SoundManagerPips& s, const nlohmann::json& j) {
    s.*Member = engine::Ref<engine::AudioClip>(j.is_string() ? engine::AudioClip::Load(j.get<std::string>()) : nullptr);
}
}  // namespace

void SoundManagerPips::Reflect(engine::TypeBuilder<SoundManagerPips>& b) {
    b.Field("mainMixer", &SoundManagerPips::mainMixer);
    b.Field("audioSource", &SoundManagerPips::audioSource);
    b.Field("click", &SoundManagerPips::click, ReadClip<&SoundManagerPips::click>);
    b.Field("collect", &SoundManagerPips::collect, ReadClip<&SoundManagerPips::collect>);
    b.Field("win", &SoundManagerPips::win, ReadClip<&SoundManagerPips::win>);
    b.Field("lost", &SoundManagerPips::lost, ReadClip<&SoundManagerPips::lost>);
    b.Method("ClickSound", &SoundManagerPips::ClickSound);
}

void SoundManagerPips::Play(engine::AudioClip* clip) {
    // Both handles are looked up at each call, so either may be unset or already gone.
    engine::AudioSource* source = audioSource.Get();
    if (source && clip) source->PlayOneShot(clip);
}

void SoundManagerPips::ClickSound() { Play(click.Get()); }
void SoundManagerPips::WinSound() { Play(win.Get()); }
void SoundManagerPips::LostSound() { Play(lost.Get()); }
void SoundManagerPips::CollectSound() { Play(collect.Get()); }

}  // namespace PipeGame
