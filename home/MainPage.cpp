/*
 * Runs the title page: it wires the buttons by name, dresses the figures, builds the title in the
 * game's language and starts the music. The awake step finds and binds the objects, the start step
 * deals with music and the unlock panel, and after that the page only reacts to clicks and to the
 * scheduled hiding of the panel. The mute state lives in QDSound2D, not here, so the sound button
 * is redrawn from it after each change.
 */
#include "home/MainPage.h"

#include "characters/HorseRole.h"
#include "characters/PrincessRole.h"
#include "components/spring/SpringSkeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "framework/sound/SoundTemplate.h"
#include "framework/StringsTemplate.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(MainPage)

void MainPage::Reflect(engine::TypeBuilder<MainPage>& b) {
    b.Field("unlockpanel", &MainPage::unlockpanel);
    // BindButton and Invoke refer to handlers by these strings, so renaming one means changing it
    // here and at the place that passes it.
    b.Method("OnClickForparents", &MainPage::OnClickForparents);
    b.Method("OnClickSound", &MainPage::OnClickSound);
    b.Method("OnClickInfo", &MainPage::OnClickInfo);
    b.Method("OnClickMoreGame", &MainPage::OnClickMoreGame);
    b.Method("OnClickPlay", &MainPage::OnClickPlay);
    b.Method("OnClickTitleVideo", &MainPage::OnClickTitleVideo);
    b.Method("close", &MainPage::close);
    b.Method("NotPlayAble", &MainPage::NotPlayAble);
    b.Method("scenee", &MainPage::scenee);
}

namespace {
constexpr float kTitleScale = 0.8f;
const engine::Vector3 kTitlePosition{0.0f, 2.56f, 0.0f};

void DisableSprings(engine::GameObject* figure) {
    for (SpringSkeleton* s : figure->GetComponentsInChildren<SpringSkeleton>(true)) s->SetEnable(false);
}
}  // namespace

engine::GameObject* MainPage::FindUnderUIRoot(const std::string& name) {
    return QDUtils::FindGameObjectByNameInAllChildren(engine::GameObject::Find(kUIRootName), name);
}

engine::GameObject* MainPage::FindUnderArt(const std::string& name) {
    return QDUtils::FindGameObjectByNameInAllChildren(engine::GameObject::Find("Art"), name);
}

// InitHudEvents has to come before ResetSoundDisplay, because it fills mSoundBtn and mSoundSpr;
// with both still empty the sound sprite would not be set.
void MainPage::SuperAwake() {
    PBase::SuperAwake();
    InitHudEvents();
    ResetSoundDisplay();
    InitCharacter();
}

engine::GameObject* MainPage::BindButton(const std::string& name, const std::string& method,
                                         const std::string& sprite) {
    engine::GameObject* go = FindUnderUIRoot(name);
    if (!go) {
        engine::Debug::LogWarning("MainPage: no button " + name + " under UI Root");
        return nullptr;
    }
    auto* button = go->GetComponent<engine::UIButton>();
    if (!button) {
        // The object is still returned, so that a caller can fetch its other components, as
        // InitHudEvents does with the sprite of "Sound".
        engine::Debug::LogWarning("MainPage: " + name + " has no button");
        return go;
    }
    // The button and the sprite both get the name, so that what is drawn now agrees with what the
    // button holds as its normal state.
    if (!sprite.empty()) {
        button->SetNormalSprite(sprite);
        if (auto* spr = go->GetComponent<engine::UISprite>()) spr->SetSpriteName(sprite);
    }
    engine::EventDelegate::Add(button->onClick, this, method);
    return go;
}

void MainPage::InitHudEvents() {
    // The text looked up here is used as a sprite name, not as a caption, so each language can
    // have its own picture. An empty text leaves the sprites as the scene has them.
    BindButton("ForParents", "OnClickForparents", StringsTemplate::GetText("ForParents"));
    engine::GameObject* sound = BindButton("Sound", "OnClickSound");
    BindButton("Info", "OnClickInfo");
    BindButton("MoreGame", "OnClickMoreGame", StringsTemplate::GetText("MoreGame"));
    mSoundSpr = sound ? sound->GetComponent<engine::UISprite>() : nullptr;
    mSoundBtn = sound ? sound->GetComponent<engine::UIButton>() : nullptr;
    BindButton("Play", "OnClickPlay");
    BindButton("TitleVideo", "OnClickTitleVideo");
}

void MainPage::ResetSoundDisplay() {
    const std::string& sprite = QDSound2D::GetMute() ? kSoundOffSprite : kSoundOnSprite;
    if (engine::UIButton* button = mSoundBtn.Get()) button->SetNormalSprite(sprite);
    if (engine::UISprite* spr = mSoundSpr.Get()) spr->SetSpriteName(sprite);
}

void MainPage::InitCharacter() {
    if (engine::GameObject* princess = FindUnderArt("princess")) {
        princess->AddComponent<PrincessRole>();
        DisableSprings(princess);
    } else {
        engine::Debug::LogWarning("MainPage: no princess under Art");
    }
    if (engine::GameObject* horse = FindUnderArt("Horse")) {
        horse->AddComponent<HorseRole>();
        DisableSprings(horse);
    } else {
        engine::Debug::LogWarning("MainPage: no Horse under Art");
    }
    engine::GameObject* art = engine::GameObject::Find("Art");
    if (!art) {
        engine::Debug::LogWarning("MainPage: no Art for the title");
        return;
    }
    // The prefab's name comes from the text table, so each language can have its own title. If it
    // can't be created, mHomepageSkeleton stays empty.
    engine::GameObject* title =
        QDUtils::InstantiatePrefab(kTitleFolder + StringsTemplate::GetText("HomepageTitle"), art, false);
    if (!title) return;
    title->GetTransform()->SetPosition(kTitlePosition);
    title->GetTransform()->SetLocalScale(engine::Vector3(kTitleScale, kTitleScale, kTitleScale));
    mHomepageSkeleton = title->GetComponentInChildren<engine::SkeletonAnimation>(true);
}

void MainPage::SuperStart() {
    PBase::SuperStart();
    if (const SoundTemplate* row = SoundTemplate::Tem("BGM:Homepage")) QDSound2D::PlayBackgroundMusic(row->Name, 1.0f);
    // The panel shows for odd counts only: 3 % 2 is 1 and opens it, while 4, or no stored count,
    // leaves it as it is.
    if (engine::PlayerPrefs::GetInt(kUnlockCountKey, 0) % 2 != 0) {
        if (engine::GameObject* panel = unlockpanel.Get()) panel->SetActive(true);
        // Scheduled even when there is no panel; close checks the handle again, which also covers
        // a panel destroyed during the wait.
        Invoke("close", kUnlockPanelSeconds);
        engine::Debug::LogError("open");
    }
}

void MainPage::OnLoaded() { PBase::OnLoaded(); }

void MainPage::SuperDestroy() {
    PBase::SuperDestroy();
    QDSound2D::StopAllEffect();
}

void MainPage::close() {
    if (engine::GameObject* panel = unlockpanel.Get()) panel->SetActive(false);
}

void MainPage::NotPlayAble(bool state) {
    notPlay = state;
    engine::Debug::LogError(std::string("notPlay ") + (state ? "True" : "False"));
}

void MainPage::scenee() { engine::SceneManager::LoadScene("LoadingBlankScene"); }

void MainPage::OnClickPlay() {
    // The flag blocks only Play; the title video and the other buttons still respond.
    if (notPlay) return;
    GotoScene(PageNumberName(PageNumber::P001), kLoadingSceneName);
}

void MainPage::OnClickTitleVideo() {
    mIsPlayVideo = true;
    GotoScene(PageNumberName(PageNumber::TitleVideo), kLoadingSceneName);
}

void MainPage::OnClickSound() {
    // The new state is written first, because ResetSoundDisplay reads it back to choose the
    // sprite.
    QDSound2D::SetMute(!QDSound2D::GetMute());
    ResetSoundDisplay();
}

void MainPage::OnClickForparents() { QDUtils::ShowForParentDialog(kForParentsAppId, ""); }

void MainPage::OnClickInfo() {}

void MainPage::OnClickMoreGame() {}

}  // namespace NORVA
