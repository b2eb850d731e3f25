/*
 * Runs the engine's audio registration before touching the sound player's type.
 */
#include "framework/RegisterSoundTypes.h"

#include "engine/audio/AudioMixer.h"
#include "framework/QDSound2D.h"

namespace NORVA {

void RegisterSoundTypes() {
    engine::RegisterAudioTypes();
    QDSound2D::StaticType();
}

}  // namespace NORVA
