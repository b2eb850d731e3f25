// Common's advertising section: the page banner with its strip and anchor
// slide, and the pacing of full-screen advertisements.
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UISprite.h"
#include "framework/ads/AdSettingsReader.h"
#include "framework/Common.h"
#include "framework/QDUtils.h"

namespace NORVA {

namespace {

constexpr const char* kUIRootName = "UI Root";
// Together with kKeep this has to make 1; otherwise a repeated step would settle away from its
// target.
constexpr float kStep = 0.4f;  // the share of the remaining way covered per step
constexpr float kKeep = 0.6f;  // the share of the current value kept
constexpr int kVisitsPerFullScreen = 3;

// Truncated towards zero, as the strip's whole-unit height is.
int MoveHeight(float target, int current) {
    // Towards 100 from 0 the height goes 40, 64, 78 (from 78.4). Towards 0 the truncation lets it
    // really arrive: 2 gives 1, and 1 gives 0.
    return static_cast<int>(target * kStep + static_cast<float>(current) * kKeep);
}

}  // namespace

void Common::ShowAds(AdsPosition adPos) {
    // Recorded before the settings are checked, so ShowAdsLastPos and the strip's side follow the
    // latest request even when no banner could be asked for.
    s_lastAdPos = adPos;
    const AdSettings* settings = AdSettingsReader::ScriptableObject();
    if (!settings || settings->BannerAdUnitId.empty()) {
        engine::Debug::LogError(
            "Common.ShowAds: no BannerAdUnitId in the advertising settings; no banner is requested");
        return;
    }
    QDUtils::ShowAds(settings->BannerAdUnitId, QDUtils::ADSIZE_BANNER_AUTO, QDUtils::ADPOS_X_CENTER,
                     adPos == AdsPosition::Top ? QDUtils::ADPOS_Y_TOP : QDUtils::ADPOS_Y_BOTTOM);
}

void Common::ShowAdsLastPos() { ShowAds(s_lastAdPos); }

Common::AdsPosition Common::GetAdsLastPos() { return s_lastAdPos; }

engine::Vector2 Common::GetAdsRealSize() { return QDUtils::GetAdsRealSize(QDUtils::ADSIZE_BANNER_AUTO); }

engine::Vector2 Common::GetAdsRealSizeNgui() { return QDUtils::Pixel2Ngui(GetAdsRealSize()); }

bool Common::IsAdsReallyVisible() { return QDUtils::IsAdsReallyVisible(); }

// Each call moves the strip and the anchors by one step, so it has to be called repeatedly for the
// slide to finish. No progress is stored here: the sprite's height and each anchor's offset are
// read back as the next starting point.
void Common::SetUIAnchorOffsetByAds(const std::vector<std::string>& anchorGoPaths) {
    const bool visible = IsAdsReallyVisible();
    engine::GameObject* uiRoot = engine::GameObject::Find(kUIRootName);
    if (!uiRoot) return;  // neither the strip nor the anchors can exist
    engine::GameObject* strip = QDUtils::FindGameObjectByName(uiRoot, kAdsMaskName);

    // Stays 0 while no banner is visible, which leads the anchors back to their unshifted place.
    float target = 0.0f;
    if (visible) {
        const AdsPosition side = s_lastAdPos;
        const float height = GetAdsRealSizeNgui().y;
        if (!strip) {
            strip = QDUtils::InstantiatePrefab(kAdsMaskTemplate, uiRoot, true);
            if (strip) {
                engine::Transform* t = strip->GetTransform();
                engine::Vector3 p = t->GetLocalPosition();
                // Relative to the prefab's own depth and applied only on creation, so it does not
                // add up over the steps.
                p.z -= 400.0f;
                t->SetLocalPosition(p);
                // The lookup above uses this name; without it the next step would not find the
                // strip and would create another.
                strip->SetName(kAdsMaskName);
            }
        }
        if (strip) {
            auto* sprite = strip->GetComponent<engine::UISprite>();
            auto* anchor = strip->GetComponent<engine::UIAnchor>();
            if (sprite) sprite->SetDimensions(kAdsMaskWidth, MoveHeight(height, sprite->GetHeight()));
            const bool bottom = side == AdsPosition::Bottom;
            if (anchor) anchor->SetSide(bottom ? engine::UIAnchor::Side::Bottom : engine::UIAnchor::Side::Top);
            // The pivot sits on the anchored edge, so the strip grows inwards from that edge of
            // the screen.
            if (sprite) sprite->SetPivot(bottom ? engine::UIPivot::Bottom : engine::UIPivot::Top);
            strip->SetActive(true);
            if (anchor) anchor->SetEnabled(true);
        }
        // The strip is sized in UI units but the anchors are shifted in pixels, so the banner's
        // height is read again without conversion.
        const float pixels = GetAdsRealSize().y;
        // A bottom banner pushes the anchors up and a top one down: 100 pixels give 100 or -100.
        target = side == AdsPosition::Bottom ? pixels : -pixels;
    } else if (strip) {
        // The strip stays and shrinks towards nothing over the following steps.
        if (auto* sprite = strip->GetComponent<engine::UISprite>())
            sprite->SetDimensions(kAdsMaskWidth, MoveHeight(0.0f, sprite->GetHeight()));
        if (auto* anchor = strip->GetComponent<engine::UIAnchor>()) anchor->SetEnabled(true);
    }

    engine::Transform* rootTransform = uiRoot->GetTransform();
    for (const std::string& path : anchorGoPaths) {
        engine::Transform* t = rootTransform->Find(path);
        auto* anchor = t ? t->GetGameObject()->GetComponent<engine::UIAnchor>() : nullptr;
        if (!anchor) continue;
        engine::Vector2 offset = anchor->GetPixelOffset();
        // An anchor that has arrived is neither written nor enabled again.
        if (offset.y == target) continue;
        // The same step as the strip's but without truncation: towards 100 an offset of 0 goes to
        // 40, 64, then 78.4.
        offset.y = target * kStep + offset.y * kKeep;
        anchor->SetPixelOffset(offset);
        anchor->SetEnabled(true);
    }
}

void Common::ShowChartBoost(bool /*forceShow*/, ChartboostLocation location) { QDUtils::ShowChartboost(location); }

void Common::ChartBoostAddCounter() {
    // Stops at the largest value, as overflowing a signed int is undefined.
    if (s_chartBoostCount < INT_MAX) ++s_chartBoostCount;
}

bool Common::ChartBoostCheckCounterAndShow(bool forceCount, bool forceShow, ChartboostLocation location) {
    // Without a force flag the counter has to equal 3 at this moment; either flag alone skips that
    // test.
    if (!forceCount && !forceShow && s_chartBoostCount != kVisitsPerFullScreen) return false;
    QDUtils::ShowChartboost(location);
    // A forced show restarts the count too, so the next unforced one needs three further visits.
    s_chartBoostCount = 0;
    return true;
}

// Resets only the remembered side and the count; a banner already on screen is not touched.
void Common::ResetAdsState() {
    s_lastAdPos = AdsPosition::Bottom;
    s_chartBoostCount = 0;
}

}  // namespace NORVA
