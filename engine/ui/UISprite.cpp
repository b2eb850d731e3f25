/*
 * Holds a widget's choice of atlas sprite and its fill settings. Loaded data stores only the atlas
 * name; Awake resolves it into the atlas in which GetAtlasSprite later looks the sprite up. When
 * the atlas or the sprite name changes through a setter, CheckSprite warns about a name the atlas
 * lacks.
 */
#include "engine/ui/UISprite.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UIJson.h"

namespace engine {
namespace {
const char* const kTypeNames[] = {"Simple", "Sliced", "Tiled", "Filled"};
const char* const kFillNames[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
}  // namespace

ENGINE_IMPLEMENT_TYPE(UISprite)

void UISprite::Reflect(TypeBuilder<UISprite>& b) {
    b.Field("atlas", &UISprite::mAtlasName, [](UISprite& s, const nlohmann::json& j) {
        if (j.is_string()) s.mAtlasName = j.get<std::string>();
    });
    b.Field("spriteName", &UISprite::mSpriteName, [](UISprite& s, const nlohmann::json& j) {
        if (j.is_string()) s.mSpriteName = j.get<std::string>();
    });
    // "type" names the component in data, so the sprite's own type is "spriteType".
    b.Field("spriteType", &UISprite::mType,
            [](UISprite& s, const nlohmann::json& j) { uijson::ReadEnum(j, kTypeNames, s.mType); });
    b.Field("fillAmount", &UISprite::mFillAmount, [](UISprite& s, const nlohmann::json& j) {
        float f = s.mFillAmount;
        if (uijson::ReadNumber(j, f)) s.SetFillAmount(f);
    });
    b.Field("fillDirection", &UISprite::mFillDirection,
            [](UISprite& s, const nlohmann::json& j) { uijson::ReadEnum(j, kFillNames, s.mFillDirection); });
    b.Field("invert", &UISprite::mInvert, [](UISprite& s, const nlohmann::json& j) { uijson::ReadBool(j, s.mInvert); });
    b.Copy(&UISprite::mWarnedName);
}

void UISprite::Awake() {
    // An atlas assigned before wake wins over the stored name. Resolving comes before the base
    // Awake, so the base class wakes with the atlas in place.
    if (!mAtlas && !mAtlasName.empty()) mAtlas = UIAtlas::Find(mAtlasName);
    CheckSprite();
    UIWidget::Awake();
}

void UISprite::SetAtlas(const UIAtlasPtr& atlas) {
    mAtlas = atlas;
    // Keeps the name in step with the atlas, preferring its path and falling back to its name when
    // the path is empty; a null atlas clears it.
    mAtlasName = atlas ? (atlas->GetPath().empty() ? atlas->GetName() : atlas->GetPath()) : std::string();
    CheckSprite();
}

void UISprite::SetAtlasByName(const std::string& nameOrPath) { SetAtlas(UIAtlas::Find(nameOrPath)); }

void UISprite::SetSpriteName(const std::string& name) {
    if (name == mSpriteName) return;
    mSpriteName = name;
    CheckSprite();
}

void UISprite::CheckSprite() {
    // mWarnedName holds the last missing name, so repeated checks of it log once.
    if (!mAtlas || mSpriteName.empty() || mAtlas->HasSprite(mSpriteName) || mWarnedName == mSpriteName) return;
    mWarnedName = mSpriteName;
    const GameObject* go = GetGameObject();
    Debug::LogWarning("UISprite '" + (go ? go->GetName() : std::string()) + "': atlas '" + mAtlas->GetName() +
                      "' has no sprite '" + mSpriteName + "'");
}

const UISpriteData* UISprite::GetAtlasSprite() const {
    return mAtlas && !mSpriteName.empty() ? mAtlas->GetSprite(mSpriteName) : nullptr;
}

void UISprite::SetFillAmount(float amount) {
    // NaN would pass both comparisons below and be stored, so non-finite input keeps the old
    // amount.
    if (!std::isfinite(amount)) return;
    mFillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

void UISprite::MakePixelPerfect() {
    if (const UISpriteData* s = GetAtlasSprite();
        s && (mType == UISpriteType::Simple || mType == UISpriteType::Filled)) {
        // Padding counts toward the size: a 60 wide sprite with paddings 2 and 3 becomes 65 wide.
        // Sliced and Tiled sprites skip this step.
        SetDimensions(s->width + s->paddingLeft + s->paddingRight, s->height + s->paddingTop + s->paddingBottom);
    }
    UIWidget::MakePixelPerfect();
}

}  // namespace engine
