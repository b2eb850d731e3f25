#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/physics/Rigidbody.h"

namespace PipeGame {

// The cutter: rises by itself, cuts while the primary button is held (in
// the game state), and meets the field by the tag of what it touches.
class PlayerControllerPipe : public engine::Script {
    ENGINE_TYPE(PlayerControllerPipe, engine::Script)
public:
    enum class DeathCause { Pipe = 0, Obstacle = 1 };

    float speed = 10.0f;
    engine::Ref<engine::Animator> cutterAnim;
    engine::Ref<engine::GameObject> cutter;
    std::string breakEffectPrefab;
    engine::Ref<engine::ParticleSystem> cutParticles;
    int ignorePipes = 2;
    int mySize = 0;
    bool isCutting = false;
    bool isBroken = false;
    bool isInvulnerable = false;
    bool lastPipeComplete = false;
    engine::Ref<engine::Rigidbody> myRB;
    DeathCause deathCause = DeathCause::Pipe;

    void Revive();
    void SpeedUp() { speed *= 5.0f; }
    // What a contact with a collider of that tag does (the trigger calls it).
    void HandleContact(engine::Collider* other);

    void OnTriggerEnter(engine::Collider* other) override;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Break(DeathCause cause);
    void SetCutting(bool cutting);
    void EndInvulnerability() { isInvulnerable = false; }
};

}  // namespace PipeGame
