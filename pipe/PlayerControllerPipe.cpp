/*
 * Moves the cutter upwards on each physics step and turns the mouse button into a cutting flag by
 * which contacts are judged. Update sets the flag, FixedUpdate moves, and HandleContact picks the
 * outcome by tag: a pipe resizes or breaks the cutter, obstacles may break it, the finish wins and
 * props score. Break and Revive switch isBroken, which stops both movement and contacts. Managers
 * are fetched when needed and skipped when absent.
 */
#include "pipe/PlayerControllerPipe.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/JsonRef.h"
#include "pipe/GameManagerPipe.h"
#include "pipe/Pipe.h"
#include "pipe/PipeGenerator.h"
#include "pipe/PropLine.h"
#include "pipe/SoundManagerPips.h"
#include "pipe/Spawn.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(PlayerControllerPipe)

void PlayerControllerPipe::Reflect(engine::TypeBuilder<PlayerControllerPipe>& b) {
    b.Field("speed", &PlayerControllerPipe::speed);
    b.Field("cutterAnim", &PlayerControllerPipe::cutterAnim);
    b.Field("cutter", &PlayerControllerPipe::cutter);
    b.Field("breakEffectPrefab", &PlayerControllerPipe::breakEffectPrefab);
    b.Field("cutParticles", &PlayerControllerPipe::cutParticles);
    b.Field("ignorePipes", &PlayerControllerPipe::ignorePipes);
    b.Method("Revive", &PlayerControllerPipe::Revive);
    b.Method("SpeedUp", &PlayerControllerPipe::SpeedUp);
    // Revive passes this same name to Invoke, so the two strings must stay equal.
    b.Method("EndInvulnerability", &PlayerControllerPipe::EndInvulnerability);
}

namespace {
using State = GameManagerPipe::GameState;
using PropType = PipeGenerator::PropType;

SoundManagerPips* Sounds() { return SoundManagerPips::Instance(); }

// The tags met, kept as strings: comparing with a literal longer than a short
// string would build it on the heap at every contact.
const std::string kPipeTag = "Pipe";
const std::string kObstacleTag = "Obstacle";
const std::string kInverseObstacleTag = "Inverse Obstacle";
const std::string kFinishTag = "Finish";
const std::string kPropsTag = "Props";
}  // namespace

void PlayerControllerPipe::Awake() { myRB = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>()); }

// The flag is stored even without an animator, so contacts do not depend on the animation.
void PlayerControllerPipe::SetCutting(bool cutting) {
    if (engine::Animator* a = cutterAnim.Get()) a->SetBool("Cut", cutting);
    isCutting = cutting;
}

void PlayerControllerPipe::Update() {
    GameManagerPipe* gm = GameManagerPipe::Instance();
    if (!gm || gm->gameState != State::Game) return;
    if (engine::Input::GetMouseButtonDown(0)) SetCutting(true);
    if (engine::Input::GetMouseButtonUp(0)) SetCutting(false);
}

void PlayerControllerPipe::FixedUpdate() {
    if (isBroken) return;
    // At the default speed of 10, a step of 0.02 s lifts the cutter by 0.2 units.
    const engine::Vector3 step(0.0f, speed * engine::Time::FixedDeltaTime(), 0.0f);
    if (engine::Rigidbody* rb = myRB.Get()) rb->MovePosition(rb->GetPosition() + step);
    else GetTransform()->SetPosition(GetTransform()->GetPosition() + step);
}

void PlayerControllerPipe::OnTriggerEnter(engine::Collider* other) { HandleContact(other); }

void PlayerControllerPipe::HandleContact(engine::Collider* other) {
    if (isBroken || !other) return;
    GameManagerPipe* gm = GameManagerPipe::Instance();
    engine::GameObject* go = other->GetGameObject();
    if (go->CompareTag(kPipeTag)) {
        Pipe* pipe = go->GetComponent<Pipe>();
        // A pipe object without a Pipe component counts as Small, the size that cannot break the
        // cutter.
        const PropType t = pipe ? pipe->Type() : PropType::Small;
        // The first pipes only use up this count. With the default of 2, the third pipe is the
        // first to ask for a new block.
        if (ignorePipes > 0) --ignorePipes;
        else if (PipeGenerator* gen = PipeGenerator::Instance()) gen->GenerateBlock();
        if (gm) {
            gm->SetBonusCounter(0);
            // The flag spares the bonus for one pipe and is used up by it; otherwise the bonus
            // drops to 0.
            if (lastPipeComplete) lastPipeComplete = false;
            else gm->SetBonus(0);
        }
        engine::Animator* anim = cutterAnim.Get();
        auto size = [&](int s) {
            if (anim) anim->SetInteger("SizeID", s);
            mySize = s;
        };
        if (t == PropType::Big) {
            // While cutting, a pipe larger than the current size is fatal: size 2 breaks on Big,
            // size 3 goes on. With the button up the cutter passes and takes the new size. mySize
            // starts at 0, so cutting into a first Big or Medium pipe breaks it.
            if (mySize <= 2 && isCutting) return Break(DeathCause::Pipe);
            size(3);
        } else if (t == PropType::Medium) {
            if (mySize <= 1 && isCutting) return Break(DeathCause::Pipe);
            size(2);
        } else {
            size(1);
        }
        // Reached only when the cutter survived; disabling the collider keeps this pipe from being
        // counted again.
        other->SetEnabled(false);
    } else if (go->CompareTag(kObstacleTag)) {
        if (isCutting && !isInvulnerable) Break(DeathCause::Obstacle);
    } else if (go->CompareTag(kInverseObstacleTag)) {
        // The mirror case: this kind is passed by holding the button.
        if (!isCutting && !isInvulnerable) Break(DeathCause::Obstacle);
    } else if (go->CompareTag(kFinishTag)) {
        if (gm) gm->GameOver(true);
        // Winning leaves isBroken false, so the cutter keeps rising, now five times as fast: 10
        // becomes 50.
        speed *= 5.0f;
        if (SoundManagerPips* s = Sounds()) s->WinSound();
    } else if (go->CompareTag(kPropsTag)) {
        if (!isCutting) return;
        if (PropLine* ring = go->GetComponent<PropLine>()) ring->Cut();
        if (engine::ParticleSystem* p = cutParticles.Get()) p->Play();
        if (gm) {
            // A bonus of 0 still pays 1 point, a bonus of 3 pays 3. The prop is paid before the
            // counter is raised.
            gm->SetScore(gm->score + (gm->bonus != 0 ? gm->bonus : 1));
            gm->SetBonusCounter(gm->bonusCounter + 1);
        }
        if (SoundManagerPips* s = Sounds()) s->CollectSound();
    }
}

void PlayerControllerPipe::Break(DeathCause cause) {
    deathCause = cause;
    if (SoundManagerPips* s = Sounds()) s->LostSound();
    // Set before GameOver is called, so later contacts cannot end the game a second time.
    isBroken = true;
    if (engine::GameObject* c = cutter.Get()) c->SetActive(false);
    engine::Transform* t = GetTransform();
    // Spawned as a root, so hiding the cutter does not hide the effect.
    SpawnTemplate(breakEffectPrefab, nullptr, t->GetPosition(), t->GetRotation());
    if (GameManagerPipe* gm = GameManagerPipe::Instance()) {
        gm->SetBonus(0);
        gm->GameOver(false);
    }
}

void PlayerControllerPipe::Revive() {
    isBroken = false;
    if (engine::GameObject* c = cutter.Get()) c->SetActive(true);
    // Drops a hold left from before the break; cutting needs a new press.
    SetCutting(false);
    isInvulnerable = true;
    Invoke("EndInvulnerability", 1.0f);
    // The fatal pipe was already counted and its collider is still enabled, so the next pipe
    // contact is let through without generating another block.
    if (deathCause == DeathCause::Pipe) ignorePipes = 1;
}

}  // namespace PipeGame
