#pragma once
#include <string>

#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIWidget.h"

namespace engine {

enum class UISpriteType { Simple, Sliced, Tiled, Filled };
enum class UIFillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A widget showing one sprite of an atlas. An atlas without the sprite name
// keeps the name (it may be switched to an atlas that has it) and logs one
// warning per name.
class UISprite : public UIWidget {
    ENGINE_TYPE(UISprite, UIWidget)
public:
    using Type = UISpriteType;
    using FillDirection = UIFillDirection;

    UISprite() = default;

    const UIAtlasPtr& GetAtlas() const { return mAtlas; }
    void SetAtlas(const UIAtlasPtr& atlas);
    // Finds (or loads) the atlas by name or resource path.
    void SetAtlasByName(const std::string& nameOrPath);
    const std::string& GetSpriteName() const { return mSpriteName; }
    void SetSpriteName(const std::string& name);
    // The atlas entry for the sprite name, or null.
    const UISpriteData* GetAtlasSprite() const;
    bool IsValid() const { return GetAtlasSprite() != nullptr; }

    UISpriteType GetType() const { return mType; }
    void SetType(UISpriteType t) { mType = t; }
    float GetFillAmount() const { return mFillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    UIFillDirection GetFillDirection() const { return mFillDirection; }
    void SetFillDirection(UIFillDirection d) { mFillDirection = d; }
    bool GetInvert() const { return mInvert; }
    void SetInvert(bool invert) { mInvert = invert; }

    // Simple and filled sprites take the atlas sprite's size (with paddings);
    // sliced and tiled ones keep theirs. Then the widget's rounding.
    void MakePixelPerfect() override;

protected:
    void Awake() override;

private:
    void CheckSprite();

    UIAtlasPtr mAtlas;
    std::string mAtlasName;  // as given by data, resolved on wake
    std::string mSpriteName;
    UISpriteType mType = UISpriteType::Simple;
    float mFillAmount = 1.0f;
    UIFillDirection mFillDirection = UIFillDirection::Radial360;
    bool mInvert = false;
    std::string mWarnedName;  // the missing name already reported
};

}  // namespace engine
