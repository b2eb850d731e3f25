#pragma once
#include <functional>
#include <string>

#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UIAnchor.h"

namespace NORVA {

// Keeps its object against a side of the screen: attached under the anchor
// object "UI Root/Screen_<Side>", it has a shown place (its widgets' box
// touching the anchor point from inside the screen) and a hidden place (the
// box just beyond the edge), and slides or fades between the two.
class KeepSideWidget : public engine::Script {
    ENGINE_TYPE(KeepSideWidget, engine::Script)
public:
    using Side = engine::UIAnchor::Side;
    using EventKeepSideWidget = std::function<void(KeepSideWidget* sender)>;

    static inline const std::string kAnchorPathPrefix = "UI Root/Screen_";

    KeepSideWidget() = default;

    bool autoPlaceMove = false;
    Side side = Side::Center;
    engine::Vector2 offset;

    // The side's name as used in the anchor's path, or empty outside 0..8.
    static std::string SideName(Side side);
    // The signs of the half-size for a side's shown or hidden place.
    static engine::Vector2 SideSigns(Side side, bool isShowed);

    void PlaceToSide(Side newSide, bool isShowed);
    void MoveIn(float duration, engine::Ease ease, EventKeepSideWidget callback = nullptr, float delay = 0.0f);
    void MoveOut(float duration, engine::Ease ease, EventKeepSideWidget callback = nullptr, float delay = 0.0f);
    void FadeIn(float duration, engine::Ease ease, EventKeepSideWidget callback = nullptr);
    void FadeOut(float duration, engine::Ease ease, EventKeepSideWidget callback = nullptr);

    engine::Vector2 GetShowLocalPosition() const { return CalcShowLocalPosition(); }
    engine::Vector2 GetHideLocalPosition() const { return CalcHideLocalPosition(); }

protected:
    void Start() override;
    virtual engine::Vector2 CalcShowLocalPosition() const;
    virtual engine::Vector2 CalcHideLocalPosition() const;

private:
    engine::Vector2 CalcPosition(bool isShowed) const;
    void MoveTo(const engine::Vector2& to, float duration, engine::Ease ease, EventKeepSideWidget callback,
                float delay);
    void FadeTo(float alpha, float duration, engine::Ease ease, EventKeepSideWidget callback);
};

}  // namespace NORVA
