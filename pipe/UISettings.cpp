/*
 * Flips one on/off preference and shows it with one of two sprites. Start reads the stored value,
 * and SetSettings flips, saves and redraws it. isActive is the working copy between them, so a
 * change made to the preference elsewhere is not noticed after Start.
 */
#include "pipe/UISettings.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/JsonRef.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(UISettings)

void UISettings::Reflect(engine::TypeBuilder<UISettings>& b) {
    b.Field("targetImage", &UISettings::targetImage);
    b.Field("activaSprite", &UISettings::activaSprite, [](UISettings& s, const nlohmann::json& j) {
        s.activaSprite = engine::Image::SpriteFromJson(j, "UISettings on '" + s.GetName() + "'");
    });
    b.Field("inactiveSprite", &UISettings::inactiveSprite, [](UISettings& s, const nlohmann::json& j) {
        s.inactiveSprite = engine::Image::SpriteFromJson(j, "UISettings on '" + s.GetName() + "'");
    });
    b.Field("settingName", &UISettings::settingName);
    b.Method("SetSettings", &UISettings::SetSettings);
}

void UISettings::Start() {
    // Only 1 counts as on: a stored 2 would read as off, while a missing key takes the default 1.
    isActive = engine::PlayerPrefs::GetInt(settingName, 1) == 1;
    UpdateState();
}

void UISettings::UpdateState() {
    if (engine::Image* image = targetImage.Get()) image->SetSprite(isActive ? activaSprite : inactiveSprite);
}

void UISettings::SetSettings() {
    isActive = !isActive;
    engine::PlayerPrefs::SetInt(settingName, isActive ? 1 : 0);
    engine::PlayerPrefs::Save();
    UpdateState();
}

}  // namespace PipeGame
