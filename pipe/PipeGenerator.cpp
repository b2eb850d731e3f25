#include "pipe/PipeGenerator.h"

#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "pipe/GameManagerPipe.h"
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

template <typename List>
int RandomIndex(const List& list) {
    return engine::Random::RangeInt(0, static_cast<int>(list.size()));
}
}  // namespace

void PipeGenerator::Awake() {
    SingletonPipe::Awake();
    SelectSkin();
}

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

void PipeGenerator::GenerateBlock() {
    if (finishSpawned) return;
    if (!spawnFinish && pipePrefabs.empty()) {
        engine::Debug::LogError("[PipeGenerator] no block templates to place");
        return;
    }
    std::erase_if(listOfGeneratedPipes, [](const engine::Ref<engine::GameObject>& r) { return !r.Get(); });
    if (static_cast<int>(listOfGeneratedPipes.size()) >= maxLength && !listOfGeneratedPipes.empty()) {
        engine::Object::Destroy(listOfGeneratedPipes.front().Get());
        listOfGeneratedPipes.erase(listOfGeneratedPipes.begin());
    }
    const std::string& path = spawnFinish ? finishPipe : pipePrefabs[static_cast<size_t>(RandomIndex(pipePrefabs))];
    if (engine::GameObject* block = SpawnTemplate(path, GetTransform(), lastSpawnPoint))
        listOfGeneratedPipes.emplace_back(block);
    if (spawnFinish) finishSpawned = true;
    lastSpawnPoint.y += static_cast<float>(pipeLength);
}

std::string PipeGenerator::GetObstacle(PropType type, float yPos) {
    if (yPos < 0.0f && lastYPos > 0.0f) {
        lastYPos = yPos;
        return {};
    }
    lastYPos = yPos;
    const std::vector<std::string>& list = type == PropType::Small    ? smallObstacles
                                           : type == PropType::Medium ? mediumObstacles
                                                                      : bigObstacles;
    if (list.empty()) return {};
    GameManagerPipe* gm = GameManagerPipe::Instance();
    if (gm && gm->gameState == GameManagerPipe::GameState::Game) return list[static_cast<size_t>(RandomIndex(list))];
    return list.front();
}

}  // namespace PipeGame
