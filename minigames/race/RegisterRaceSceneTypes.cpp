/*
 * Registers the race scene's component types by asking each for its static type, after the runner
 * and track groups have registered theirs.
 */
#include "minigames/race/RegisterRaceSceneTypes.h"

#include "minigames/race/CountdownAnimationReceiver.h"
#include "minigames/race/P007Scene.h"
#include "minigames/race/RaceAccountsDialog.h"
#include "minigames/race/RaceArrowTween.h"
#include "minigames/race/RaceController.h"
#include "minigames/race/RaceManager.h"
#include "minigames/race/RegisterRunnerTypes.h"
#include "minigames/race/RegisterTrackTypes.h"

namespace NORVA {

// Must run before these types are looked up by name; a new scene component needs its own line
// here.
void RegisterRaceSceneTypes() {
    RegisterRunnerTypes();
    RegisterTrackTypes();
    (void)P007Scene::StaticType();
    (void)CountdownAnimationReceiver::StaticType();
    (void)RaceManager::StaticType();
    (void)RaceController::StaticType();
    (void)RaceAccountsDialog::StaticType();
    (void)RaceArrowTween::StaticType();
}

}  // namespace NORVA
