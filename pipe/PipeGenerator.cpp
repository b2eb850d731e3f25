/*
 * Stacks blocks upwards: Start lays the first ones, and each GenerateBlock call adds one and frees
 * the oldest once the limit is reached. Take records what it hands out in mOut, freed blocks wait
 * in mLeaving until the frame ends, and Keep moves them to mReady, where Take looks before it
 * builds anew. Placing a block can lead back into Take, and keeping one back into Keep, because a
 * pipe gets and returns its obstacle through the same generator.
 */
#include "pipe/PipeGenerator.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "pipe/GameManagerPipe.h"
#include "pipe/Pipe.h"
#include "pipe/PropLine.h"
#include "pipe/ShopItemData.h"
#include "pipe/Spawn.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(PipeGenerator)

void PipeGenerator::Reflect(engine::TypeBuilder<PipeGenerator>& b) {
    b.Field("maxLength", &PipeGenerator::maxLength);
    b.Field("startLength", &PipeGenerator::startLength);
    b.Field("finishPipe", &PipeGenerator::finishPipe);
    b.Field("pipePrefabs", &PipeGenerator::pipePrefabs);
    b.Field("smallObstacles", &PipeGenerator::smallObstacles);
    b.Field("mediumObstacles", &PipeGenerator::mediumObstacles);
    b.Field("bigObstacles", &PipeGenerator::bigObstacles);
    b.Field("selectedProp", &PipeGenerator::selectedProp);
    b.Field("pipeLength", &PipeGenerator::pipeLength);
    b.Method("GenerateBlock", &PipeGenerator::GenerateBlock);
    b.Method("SpawnFinish", &PipeGenerator::SpawnFinish);
}

namespace {
constexpr const char* kDefaultSkin = "pipe_1";
constexpr const char* kRandomSkin = "pipe_0_random";

// The list must not be empty; each caller checks that first.
template <typename List>
int RandomIndex(const List& list) {
    return engine::Random::RangeInt(0, static_cast<int>(list.size()));
}
}  // namespace

void PipeGenerator::Awake() {
    SingletonPipe::Awake();
    SelectSkin();
}

// A random or named skin returns as soon as it has set the prop, so the last lines run only after
// that has failed. If the default skin cannot be loaded either, selectedProp keeps the value it
// had.
void PipeGenerator::SelectSkin() {
    const std::string name = engine::PlayerPrefs::GetString("skin_selected", kDefaultSkin);
    if (name == kRandomSkin) {
        std::vector<std::shared_ptr<ShopItemData>> unlocked;
        for (auto& skin : engine::DataAsset::LoadAll<ShopItemData>("Skins"))
            if (skin->IsUnlocked()) unlocked.push_back(skin);
        if (!unlocked.empty()) {
            selectedProp = unlocked[static_cast<size_t>(RandomIndex(unlocked))]->PipePrefab();
            return;
        }
        engine::Debug::LogError(std::string("[PipeGenerator] no unlocked skin to choose from; using ") + kDefaultSkin);
    } else if (auto skin = engine::DataAsset::Load<ShopItemData>("Skins/" + name)) {
        selectedProp = skin->PipePrefab();
        return;
    } else {
        engine::Debug::LogWarning("[PipeGenerator] unknown skin '" + name + "'; using " + kDefaultSkin);
    }
    if (auto fallback = engine::DataAsset::Load<ShopItemData>(std::string("Skins/") + kDefaultSkin))
        selectedProp = fallback->PipePrefab();
}

void PipeGenerator::Start() {
    for (int i = 0; i < startLength; ++i) GenerateBlock();
}

void PipeGenerator::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) GenerateBlock();
}

// With the default lengths, blocks start at heights 0, 10 and 20; the next call frees the one at 0
// and places one at 30. SpawnFinish only sets a flag: the following call places the finish pipe,
// and later calls return at once.
void PipeGenerator::GenerateBlock() {
    if (finishSpawned) return;
    if (!spawnFinish && pipePrefabs.empty()) {
        engine::Debug::LogError("[PipeGenerator] no block templates to place");
        return;
    }
    // Dead references go first, so that the limit counts living blocks and the front one is still
    // there to be freed.
    std::erase_if(listOfGeneratedPipes, [](const engine::Ref<engine::GameObject>& r) { return !r.Get(); });
    if (static_cast<int>(listOfGeneratedPipes.size()) >= maxLength && !listOfGeneratedPipes.empty()) {
        // The freed block stays on the field until the frame is over; the
        // frame's end keeps those of the registered generator only.
        if (Instance() == this) mLeaving.push_back(listOfGeneratedPipes.front());
        else engine::Object::Destroy(listOfGeneratedPipes.front().Get());
        // A block put in mLeaving is not yet in mReady, so the Take below cannot pick it up again
        // in the same call.
        listOfGeneratedPipes.erase(listOfGeneratedPipes.begin());
    }
    const std::string& path = spawnFinish ? finishPipe : pipePrefabs[static_cast<size_t>(RandomIndex(pipePrefabs))];
    if (engine::GameObject* block = Take(path, GetTransform(), lastSpawnPoint))
        listOfGeneratedPipes.emplace_back(block);
    if (spawnFinish) finishSpawned = true;
    lastSpawnPoint.y += static_cast<float>(pipeLength);
}

const std::string& PipeGenerator::GetObstacle(PropType type, float yPos) {
    static const std::string s_none;
    // A step from a positive to a negative height leaves a gap: after 3, a request at -3 gets none
    // but is remembered, so a second -3 gets an obstacle.
    if (yPos < 0.0f && lastYPos > 0.0f) {
        lastYPos = yPos;
        return s_none;
    }
    lastYPos = yPos;
    const std::vector<std::string>& list = type == PropType::Small    ? smallObstacles
                                           : type == PropType::Medium ? mediumObstacles
                                                                      : bigObstacles;
    if (list.empty()) return s_none;
    GameManagerPipe* gm = GameManagerPipe::Instance();
    // Outside a running game the first entry is used, so obstacles laid before play are not left
    // to chance.
    if (gm && gm->gameState == GameManagerPipe::GameState::Game) return list[static_cast<size_t>(RandomIndex(list))];
    return list.front();
}

// A kind is a position in mKinds, which only grows, so the numbers stored in Kept entries stay
// valid.
int PipeGenerator::KindOf(const std::string& path) {
    for (size_t i = 0; i < mKinds.size(); ++i)
        if (mKinds[i] == path) return static_cast<int>(i);
    mKinds.push_back(path);
    return static_cast<int>(mKinds.size() - 1);
}

engine::GameObject* PipeGenerator::Take(const std::string& path, engine::Transform* parent,
                                        const engine::Vector3& position) {
    if (path.empty()) return nullptr;
    const int kind = KindOf(path);
    engine::GameObject* go = nullptr;
    for (size_t i = 0; i < mReady.size() && !go;) {
        engine::GameObject* kept = mReady[i].object.Get();
        // Another kind is stepped over. An entry whose object is gone is erased without advancing
        // i, since the next one slides into its place; a match is erased too and ends the loop.
        if (kept && mReady[i].kind != kind) {
            ++i;
            continue;
        }
        go = kept;
        mReady.erase(mReady.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (go) {
        engine::Transform* t = go->GetTransform();
        t->SetParent(parent, true);
        // This must come before Lay, which reads the spawn point's world position to place the
        // obstacle.
        t->SetPositionAndRotation(position, engine::Quaternion::Identity());
        go->SetActive(true);
        // What a new copy's components place when they wake, placed again.
        if (Pipe* pipe = go->GetComponent<Pipe>()) pipe->Lay();
        t->VisitSubtree([](engine::Transform* node) {
            if (PropLine* ring = node->GetGameObject()->GetComponent<PropLine>()) ring->TakeProps();
            return true;
        });
    } else if (!(go = SpawnTemplate(path, parent, position))) {
        return nullptr;
    }
    // Keep accepts only objects listed here, and the kind lets a later Take find the copy by its
    // template.
    mOut.push_back({kind, engine::Ref<engine::GameObject>(go)});
    return go;
}

void PipeGenerator::Keep(engine::GameObject* object) {
    if (!object) return;
    auto given = [this, object] {
        return std::find_if(mOut.begin(), mOut.end(), [object](const Kept& k) { return k.object.Get() == object; });
    };
    if (given() == mOut.end()) {
        engine::Object::Destroy(object);
        return;
    }
    // What a destroyed copy's components would give back, given back (an
    // obstacle comes back here too).
    engine::Transform* t = object->GetTransform();
    t->VisitSubtree([](engine::Transform* node) {
        if (PropLine* ring = node->GetGameObject()->GetComponent<PropLine>()) ring->ReturnProps();
        return true;
    });
    if (Pipe* pipe = object->GetComponent<Pipe>()) pipe->Clear();
    t->SetParent(GetTransform(), true);
    object->SetActive(false);
    // Searched for again because Clear may have kept the obstacle and erased its entry from mOut,
    // which can invalidate an earlier iterator.
    const auto out = given();
    mReady.push_back(std::move(*out));
    mOut.erase(out);
}

void PipeGenerator::KeepLeaving() {
    if (mLeaving.empty()) return;
    for (const auto& block : mLeaving) Keep(block.Get());
    mLeaving.clear();
    // Drops entries whose objects were destroyed without passing through Keep.
    std::erase_if(mOut, [](const Kept& k) { return !k.object.Get(); });
}

ENGINE_ON_LINK(PipeGenerator) {
    engine::Player::AddHook(engine::FramePhase::FrameEnd, [] {
        if (PipeGenerator* gen = PipeGenerator::Instance()) gen->KeepLeaving();
    });
}

}  // namespace PipeGame
