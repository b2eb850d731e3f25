/*
 * Holds the playing copy in a static reference, which each waking copy checks before it claims the
 * place itself.
 */
#include "pipe/Music.h"

#include "engine/core/GameObject.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE_EMPTY(Music)

void Music::Awake() {
    if (Music* other = instance.Get(); other && other != this) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    instance = engine::Ref<Music>(this);
    engine::Object::DontDestroyOnLoad(GetGameObject());
}

}  // namespace PipeGame
