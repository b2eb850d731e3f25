/*
 * Runs one food through a meal with coroutines. Start records the pieces, the first rotation and
 * the extra objects a pop or a lemon needs; CreateFood then clears what was running and shows the
 * food, and StartToDisapear picks a sequence by key. The sequences take their times from
 * disappearOrMoveDuration and share mMealSound, so a meal broken off from outside can still be
 * silenced. Start has to run before CreateFood, because ReSetFood works on what Start recorded.
 */
#include "minigames/care/FoodControllor.h"

#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "engine/scene/JsonRef.h"
#include "framework/Common.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(FoodControllor)

void FoodControllor::Reflect(engine::TypeBuilder<FoodControllor>& b) {
    b.Field("FoodPoint", &FoodControllor::FoodPoint);
    b.Field("NeedToMove", &FoodControllor::NeedToMove);
    b.Field("TargetPos", &FoodControllor::TargetPos);
    b.Field("disappearOrMoveDuration", &FoodControllor::disappearOrMoveDuration);
    b.Field("EatPosOffset", &FoodControllor::EatPosOffset);
}

namespace {
const std::string kPopName = "Pop";
const std::string kLemonName = "Lemon";

engine::GameObject* FindUnderArt(const std::string& name) {
    return QDUtils::FindGameObjectByNameInAllChildren(engine::GameObject::Find("Art"), name);
}

engine::Transform* TransformOf(engine::GameObject* go) { return go ? go->GetTransform() : nullptr; }
}  // namespace

void FoodControllor::Start() {
    engine::Transform* t = GetTransform();
    modelPieces.clear();
    // Child order fixes the piece index, and so which entry of the timing table hides which piece.
    for (int i = 0; i < t->GetChildCount(); ++i) {
        engine::GameObject* piece = t->GetChild(i)->GetGameObject();
        piece->SetActive(false);
        modelPieces.emplace_back(piece);
    }
    originRotate = t->GetEulerAngles();
    const std::string& name = GetGameObject()->GetName();
    if (name.find(kPopName) != std::string::npos) {
        Horsepop01 = TransformOf(FindUnderArt("HorsepopPos_1"));
        Horsepop02 = TransformOf(FindUnderArt("HorsepopPos_2"));
    }
    if (name.find(kLemonName) != std::string::npos) {
        engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
        if (!body) body = GetGameObject()->AddComponent<engine::Rigidbody>();
        // Gravity stays off until DisappearLemon throws the food, or it would sink while waiting
        // to be eaten.
        body->SetUseGravity(false);
        rig = body;
        horse = TransformOf(FindUnderArt("Horse"));
    }
    initialParent = t->GetParent();
}

void FoodControllor::OnDestroy() { StopMealSound(); }

// ---- entry points ---------------------------------------------------------------------

void FoodControllor::CreateFood(const std::string& /*foodKey*/, Vector3 pos, bool needToMove) {
    // A stopped coroutine does not reach its own StopMealSound call, so the sound is ended
    // separately here.
    StopAllCoroutines();
    StopMealSound();
    NeedToMove = needToMove;
    ReSetFood(pos);
}

void FoodControllor::ReSetFood(Vector3 pos) {
    engine::Transform* t = GetTransform();
    // HandTo may have left the food under another parent. World position and rotation are set
    // after the parent, so they hold whichever it was.
    t->SetParent(initialParent.Get());
    t->SetPosition(pos);
    t->SetEulerAngles(originRotate);
    for (const engine::Ref<engine::GameObject>& ref : modelPieces) {
        engine::GameObject* piece = ref.Get();
        if (!piece) continue;
        piece->SetActive(true);
        // DisappearLemon can leave the lemon piece at the horse's mouth, so its local place is put
        // back for the next meal.
        if (piece->GetName() == kLemonPieceName) piece->GetTransform()->SetLocalPosition({0.0f, 0.15f, 0.0f});
    }
}

void FoodControllor::StartToDisapear(const std::string& foodKey) {
    // "Apple_02" gives "Apple", and a key without "_" is taken whole. A kind not listed below
    // starts no eating sequence, but the glide still runs if it was asked for.
    const std::string kind = foodKey.substr(0, foodKey.find('_'));
    if (NeedToMove) StartCoroutine(Move());
    if (kind == "Apple") StartCoroutine(DisappearApple());
    else if (kind == "Cake") StartCoroutine(DisappearCake());
    else if (kind == "Grape") StartCoroutine(DisappearGrape());
    else if (kind == "Grass") StartCoroutine(DisappearGrass());
    else if (kind == "Lemon") StartCoroutine(DisappearLemon());
    else if (kind == "Pop") StartCoroutine(DisappearPop());
}

void FoodControllor::MoveToEatPos() {
    if (NeedToMove) StartCoroutine(Move());
}

std::string FoodControllor::GetSoundKey(const std::string& foodkey) {
    if (foodkey == "Grass") return "004";
    if (foodkey == "Apple") return "005";
    if (foodkey == "Grape") return "006";
    if (foodkey == "Lemon") return "007";
    if (foodkey == "Cake") return "008";
    if (foodkey == "Pop") return "009";
    return {};
}

// ---- sequences --------------------------------------------------------------------------

engine::Routine FoodControllor::Move() {
    // Cleared at once so that a second call to MoveToEatPos or StartToDisapear does not start
    // another glide beside this one.
    NeedToMove = false;
    engine::Transform* t = GetTransform();
    while (Vector3::Distance(t->GetPosition(), TargetPos) > kMoveArrival) {
        // Each frame covers a tenth of what is left, so the food slows as it nears. From 1 unit
        // away the rest goes 0.9, 0.81 and so on, and drops under 0.05 after 29 steps; the line
        // after the loop closes that gap.
        t->SetPosition(Vector3::Lerp(t->GetPosition(), TargetPos, kMoveFactor));
        co_await engine::NextFrame{};
    }
    t->SetPosition(TargetPos);
}

engine::Routine FoodControllor::DisappearApple() { return DisappearPieces("P004:" + GetSoundKey("Apple")); }
engine::Routine FoodControllor::DisappearCake() { return DisappearPieces("P004:" + GetSoundKey("Cake")); }
engine::Routine FoodControllor::DisappearGrape() { return DisappearPieces("P004:" + GetSoundKey("Grape")); }
engine::Routine FoodControllor::DisappearGrass() { return DisappearPieces("P004:" + GetSoundKey("Grass")); }

// The key is taken by value because the coroutine outlives the temporary string its callers pass
// in.
engine::Routine FoodControllor::DisappearPieces(std::string soundKey) {
    // The table must not be empty: its last entry ends the meal.
    if (!HasEntries(1, "piece by piece")) co_return;
    float timer = 0.0f;
    size_t index = 0;
    bool played = false;
    co_await engine::NextFrame{};
    do {
        // Entries are times since the start of the meal, not gaps. With {1, 2, 3} and three
        // pieces, piece 0 goes and the sound starts on the first frame past 1, piece 1 goes past 2
        // and piece 2 past 3.
        timer += engine::Time::DeltaTime();
        // A table longer than the food has pieces stops hiding at the last piece.
        if (index < disappearOrMoveDuration.size() && index < modelPieces.size() &&
            timer > disappearOrMoveDuration[index]) {
            if (!played) {
                PlayMealSound(soundKey);
                played = true;
            }
            SetPieceActive(index, false);
            ++index;
        }
        // Tested after the hiding step, so the frame that passes the last entry can still hide a
        // piece before the meal ends.
        if (!(timer < disappearOrMoveDuration.back())) break;
        co_await engine::NextFrame{};
    } while (true);
    StopMealSound();
}

engine::Routine FoodControllor::DisappearLemon() {
    if (!HasEntries(2, "Lemon")) co_return;
    const std::string sound = "P004:" + GetSoundKey("Lemon");
    float timer = 0.0f;
    // Both entries count from the start on one timer: with {1, 3} the bite comes at 1 second and
    // the sound runs from there until 3.
    while (timer < disappearOrMoveDuration[0]) {
        co_await engine::NextFrame{};
        timer += engine::Time::DeltaTime();
    }
    SetPieceActive(0, false);
    PlayMealSound(sound);
    while (timer < disappearOrMoveDuration[1]) {
        co_await engine::NextFrame{};
        timer += engine::Time::DeltaTime();
    }
    StopMealSound();

    engine::Transform* self = GetTransform();
    engine::Transform* horseTF = horse.Get();
    if (!horseTF) {
        engine::Debug::LogWarning("FoodControllor: \"" + GetGameObject()->GetName() +
                                  "\" has no horse to fly off; the lemon stays");
        co_return;
    }
    engine::GameObject* mouth = QDUtils::FindGameObjectByNameInAllChildren(horseTF->GetGameObject(), kMouthBoneName);
    if (!modelPieces.empty())
        if (engine::GameObject* piece = modelPieces[0].Get()) {
            if (mouth) piece->GetTransform()->SetPosition(mouth->GetTransform()->GetPosition());
            else engine::Debug::LogWarning("FoodControllor: the horse has no \"" + kMouthBoneName + "\"");
            piece->SetActive(true);
        }
    engine::Rigidbody* body = rig.Get();
    if (!body) co_return;
    // The push points from the horse to the food and is kept level. It is not normalised, so it
    // grows with the distance: 2 units apart gives a force of 200.
    Vector3 away = self->GetPosition() - horseTF->GetPosition();
    away.y = 0.0f;
    body->AddForce(away * kLemonPush);
    body->SetUseGravity(true);
    while (self->GetPosition().y > kLemonFloor) co_await engine::NextFrame{};
    // Read again through the reference, as the body may have been destroyed during the frames
    // spent waiting.
    if (engine::Rigidbody* b = rig.Get()) {
        b->SetVelocity(Vector3::Zero());
        b->SetUseGravity(false);
    }
}

engine::Routine FoodControllor::DisappearPop() {
    if (!HasEntries(3, "Pop")) co_return;
    const std::string sound = "P004:" + GetSoundKey("Pop");
    // Here the entries are waits one after another: {1, 2, 1.5} hands the pop over at 1 and at 3
    // seconds and hides it at 4.5.
    co_await engine::WaitForSeconds{disappearOrMoveDuration[0]};
    PlayMealSound(sound);
    HandTo(Horsepop01.Get(), "HorsepopPos_1");
    co_await engine::WaitForSeconds{disappearOrMoveDuration[1]};
    HandTo(Horsepop02.Get(), "HorsepopPos_2");
    co_await engine::WaitForSeconds{disappearOrMoveDuration[2]};
    SetPieceActive(0, false);
    StopMealSound();
}

// ---- helpers ------------------------------------------------------------------------------

bool FoodControllor::HasEntries(size_t count, const char* sequence) const {
    if (disappearOrMoveDuration.size() >= count) return true;
    engine::Debug::LogWarning("FoodControllor: \"" + GetGameObject()->GetName() + "\" needs " + std::to_string(count) +
                              " timing entries for its " + sequence + " sequence; it is not eaten");
    return false;
}

void FoodControllor::PlayMealSound(const std::string& soundKey) {
    Common::PlaySoundEffect(soundKey);
    mMealSound = soundKey;
}

void FoodControllor::StopMealSound() {
    // Empty means nothing is playing, so CreateFood and OnDestroy can call this whether or not a
    // meal is under way.
    if (mMealSound.empty()) return;
    Common::StopSoundEffect(mMealSound);
    mMealSound.clear();
}

void FoodControllor::SetPieceActive(size_t index, bool active) {
    if (index >= modelPieces.size()) return;
    if (engine::GameObject* piece = modelPieces[index].Get()) piece->SetActive(active);
}

void FoodControllor::HandTo(engine::Transform* parent, const char* name) {
    if (!parent) {
        engine::Debug::LogWarning(std::string("FoodControllor: no \"") + name + "\" under \"Art\" to hand the pop to");
        return;
    }
    engine::Transform* t = GetTransform();
    // The whole food moves, not one piece, and it stays with this parent until ReSetFood takes it
    // back.
    t->SetParent(parent);
    t->SetLocalPosition(Vector3::Zero());
    t->SetLocalRotation(engine::Quaternion::Identity());
}

}  // namespace NORVA
