// The native host bridge of QDUtils: numbered requests out through the
// installed host, three-field text replies in.
#include <charconv>
#include <climits>
#include <string_view>

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/runtime/Debug.h"
#include "framework/QDApplication.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"

namespace NORVA {

namespace {
INativeHost& EmptyHost() {
    static INativeHost s_empty;
    return s_empty;
}
// Not owned: SetNativeHost stores the bare pointer and ResetNativeState drops it without deleting.
// The installer must keep the host alive until one of the two replaces it.
INativeHost* s_host = nullptr;

// A decimal integer (optional sign, digits only, within int range).
bool ParseDecimalInt(std::string_view s, int& out) {
    // std::from_chars accepts a leading minus but not a plus, so one plus is taken off first:
    // "+12" is read as 12.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end check rejects trailing characters: "12x" converts without an error code but stops at
    // the x. In that case `out` already holds 12, so callers must not use it after a false return.
    // A number beyond int fails through `ec`.
    return ec == std::errc() && end == s.data() + s.size();
}

// Every field between separators, empty ones included; stops counting past `limit`.
std::vector<std::string_view> SplitFields(std::string_view text, std::string_view sep, size_t limit) {
    // The views point into `text`, which must outlive them. With "|" as separator, "a||b" gives
    // "a", "" and "b".
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (fields.size() <= limit) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            // After a trailing separator `start` equals the text's length, which substr allows, so
            // the last field comes out empty instead of being lost.
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + sep.size();
    }
    return fields;
}

void SetMasterVolume(float volume) { engine::AudioListener::SetVolume(volume); }

// The UI toolkit's broadcast: every active object of the loaded scenes hears
// the call; only methods registered as callable by name are reachable.
void BroadcastToScenes(const std::string& method, const std::string& arg) {
    // Targets are gathered before anything is sent, because a receiver may create or destroy
    // objects, which must not happen in the middle of the scene walk.
    std::vector<engine::Ref<engine::GameObject>> targets;
    engine::World::Get().ForEachSceneObject([&](engine::GameObject* go) {
        if (go->ActiveInHierarchy()) targets.emplace_back(go);
        return true;
    });
    // The reference is resolved just before each send, so an object destroyed by an earlier
    // receiver is skipped. Activity is not tested again here.
    for (auto& r : targets)
        if (engine::GameObject* go = r.Get())
            go->SendMessage(method, arg, engine::SendMessageOptions::DontRequireReceiver);
}

void MoreGame(QDApplication::MoreGameEvent e) {
    // Without an application object the event is dropped.
    if (QDApplication* app = QDApplication::AppInstance()) app->OnMoreGameEvent(e);
}
}  // namespace

// ---- Request side ---------------------------------------------------------------

void QDUtils::SetNativeHost(INativeHost* host) { s_host = host; }

// Resolved afresh for each request, so a host installed or removed between two calls takes effect
// at once.
INativeHost& QDUtils::NativeHost() { return s_host ? *s_host : EmptyHost(); }

void QDUtils::CallAction_Void(int actiontype, const std::string& param) {
    NativeHost().CallAction_Void(actiontype, param);
}

std::string QDUtils::CallAction_Retstr(int actiontype, const std::string& param) {
    return NativeHost().CallAction_Retstr(actiontype, param);
}

void QDUtils::CallAction_Void_Callback(int actiontype, int callbackTag, const std::string& param,
                                       OnActionCallbackDelegate callbackDelegate) {
    // Stored before the host is called, since a host may reply from inside that call. There is one
    // slot for all requests: a newer request replaces the delegate, and the tag handed to it tells
    // replies apart.
    last_callback_delegate = std::move(callbackDelegate);
    NativeHost().CallAction_Void_Callback(actiontype, callbackTag, param);
}

void QDUtils::OpenURL(const std::string& url) { CallAction_Void(ACTION_VOID_OPENURL, url); }

void QDUtils::SendEMail(const std::string& allInOne) { CallAction_Void(ACTION_VOID_SENDMAIL, allInOne); }

void QDUtils::SendEMail(const std::string& toAddress, const std::string& subject, const std::string& content,
                        const std::string& attachment) {
    SendEMail(toAddress + "|" + subject + "|" + content + "|" + attachment);
}

void QDUtils::SharePhoto(const std::string& photoFileName, const std::string& description,
                         const std::string& facebookId) {
    FacebookUploadPhoto(photoFileName, description, facebookId);
}

void QDUtils::FacebookUploadPhoto(const std::string& photoFileName, const std::string& description,
                                  const std::string& facebookId) {
    // The id goes first here although it is the last parameter: id "7", file "a.png" and text "hi"
    // are sent as "7|a.png|hi".
    CallAction_Void(ACTION_VOID_UPLOAD_PHOTO_FACEBOOK, facebookId + "|" + photoFileName + "|" + description);
}

std::string QDUtils::GetThisAppVerName() { return CallAction_Retstr(ACTION_RETSTR_GET_THISAPP_VERSION_NAME, ""); }

void QDUtils::ShowAds(const std::string& adsId, char adSize, int x, int y) {
    // Dropped silently until s_started is set; HideAds and the visibility queries have no such
    // gate.
    if (!s_started) return;
    // The size letter is made a std::string first, because adding a char to a literal would be
    // pointer arithmetic. Size 'B' at 10, 20 with id "x" gives "B,10,20,0,0,x,0,0".
    std::string param =
        std::string(1, adSize) + "," + std::to_string(x) + "," + std::to_string(y) + ",0,0," + adsId + ",0,0";
    CallAction_Void(_ACTION_VOID_SHOW_ADS, param);
}

void QDUtils::HideAds() { CallAction_Void(_ACTION_VOID_HIDE_ADS, ""); }

// Only the exact yes reply counts; an empty or unknown one means not visible.
bool QDUtils::IsAdsVisible() { return CallAction_Retstr(_ACTION_RETSTR_ADS_VISIBLE, "") == ACTION_RESULT_YES; }

bool QDUtils::IsAdsReallyVisible() {
    return CallAction_Retstr(_ACTION_RETSTR_ADS_REALLY_VISIBLE, "") == ACTION_RESULT_YES;
}

engine::Vector2 QDUtils::GetAdsRealSize(char adSize) {
    return ParsePositionString(CallAction_Retstr(_ACTION_RETSTR_GET_ADS_REAL_SIZE, std::string(1, adSize)));
}

void QDUtils::ShowChartboost(ChartboostLocation location) {
    CallAction_Void(ACTION_VOID_CHARTBOOST, std::to_string(static_cast<int>(location)));
}

void QDUtils::UpdateMoreGameData(const std::string& thisAppId) {
    if (!s_started) return;
    // The leading comma leaves the first field empty: id "x" is sent as ",0,x".
    CallAction_Void(_ACTION_VOID_MOREGAME_UPDATE, ",0," + thisAppId);
}

// The default is the reverse of the other queries: any reply but "0", even an empty one, means
// enabled.
bool QDUtils::IsMoreGameEnabled() { return CallAction_Retstr(_ACTION_RETSTR_GET_MOREGAME_ENABLED, "") != "0"; }

void QDUtils::CheckRatingOnStartup(const std::string& title, const std::string& msg, const std::string& rateUrl,
                                   bool bnewVersionRateAgain) {
    CallRating(false, title, msg, rateUrl, bnewVersionRateAgain);
}

void QDUtils::PromptForRating(const std::string& title, const std::string& msg, const std::string& rateUrl,
                              bool bnewVersionRateAgain) {
    CallRating(true, title, msg, rateUrl, bnewVersionRateAgain);
}

void QDUtils::CallRating(bool prompt, const std::string& title, const std::string& msg, const std::string& rateUrl,
                         bool bnewVersionRateAgain) {
    // Both rating entry points send this same layout and differ only in the action code. "T", "M",
    // "U" and true give "T,M,U,1".
    std::string param = title + "," + msg + "," + rateUrl + "," + (bnewVersionRateAgain ? "1" : "0");
    CallAction_Void(prompt ? _ACTION_VOID_RATE_PROMPT : _ACTION_VOID_RATE_CHECK_ONSTARTUP, param);
}

void QDUtils::GameCenterShowLeaderBoard() { CallAction_Void(_ACTION_VOID_GAMECENTER_SHOW_LEADERBOARD, ""); }

bool QDUtils::IsGetFreeRewardVideoReady(bool) { return CallAction_Retstr(ACTION_RETSTR_ADCOLONY_IS_READY, "") == "1"; }

void QDUtils::PlayGetFreeRewardVideo(const std::string& getFreeLockKey, bool) {
    // Kept because the video replies are raised with this key, not with one from the host. It is
    // set before the request so that a reply made during the call already finds the new key.
    s_lastWatchGetFreeLockKey = getFreeLockKey;
    CallAction_Void(ACTION_VOID_ADCOLONY_PLAY_VIDEO, getFreeLockKey);
}

void QDUtils::ShowForParentDialog(const std::string& thisAppId, const std::string& url) {
    CallAction_Void(_ACTION_VOID_FORPARENTS_SHOW_DIALOG, thisAppId + "|" + url);
}

void QDUtils::UmengEvent(const std::string& eventId, const std::vector<std::string>& values) {
    std::string param = eventId;
    // Event "e" with values "a" and "b" becomes "e,a,b"; without values the id goes out alone.
    for (const std::string& v : values) param += "," + v;
    CallAction_Void(ACTION_VOID_UMENG, param);
}

// ---- Reply side -------------------------------------------------------------------

void QDUtils::Native_Callback(const std::string& param) {
    const std::string& sep = ACTION_MESSAGE_SEPARATOR[0];
    // Three fields are wanted; splitting stops once a fourth is seen.
    std::vector<std::string_view> fields = SplitFields(param, sep, 3);
    // The order is tag, value, action. Any other field count is ignored without a log entry, so a
    // value cannot contain the separator.
    if (fields.size() != 3) return;
    int tag = 0;
    int action = 0;
    // Both numbers are checked before anything is dispatched, so a malformed reply has no effect
    // beyond the log.
    if (!ParseDecimalInt(fields[0], tag) || !ParseDecimalInt(fields[2], action)) {
        engine::Debug::LogError("Native_Callback: rejected a reply whose tag or action is not a decimal integer");
        return;
    }
    std::string value(fields[1]);

    if (action == _ACTION_BACK_WITH_NOTIFICATION) {
        size_t comma = value.find(',');
        if (comma == std::string::npos) return;
        // Split at the first comma only, so the argument may hold more: "OnDone,a,b" calls OnDone
        // with "a,b". The tag plays no part.
        BroadcastToScenes(value.substr(0, comma), value.substr(comma + 1));
        return;
    }

    // Built-in actions are offered first, and the delegate gets only those the switch does not
    // know. It stays in its slot afterwards and can serve further replies.
    if (!HandleActionCallback(tag, value, action) && last_callback_delegate) {
        // A copy: the callback may issue a new request that replaces the slot.
        OnActionCallbackDelegate cb = last_callback_delegate;
        cb(tag, value);
    }
}

// True means the action is known, even if nobody is subscribed to its event; that keeps such
// replies away from last_callback_delegate.
bool QDUtils::HandleActionCallback(int tag, const std::string& /*value*/, int action) {
    switch (action) {
        // Consumed without any work, so it does not reach the delegate.
        case ACTION_VOID_CONFIRM_QUIT: return true;
        case _ACTION_VOID_CALLBACK_ADCOLONY_REWARD:
            OnGetFreeRewardVideoCallback.Invoke(s_lastWatchGetFreeLockKey, tag);
            return true;
        case _ACTION_VOID_CALLBACK_ADCOLONY_VIDEO_START:
            // Silenced before the event is raised, so subscribers already run with the sound off.
            SetMasterVolume(0.0f);
            OnGetFreeRewardVideoStart.Invoke(s_lastWatchGetFreeLockKey, tag);
            return true;
        case _ACTION_VOID_CALLBACK_ADCOLONY_VIDEO_STOP:
            // A player who muted the sound stays muted after the video. Otherwise the volume
            // becomes 1.0, not a remembered earlier value.
            if (!QDSound2D::GetMute()) SetMasterVolume(1.0f);
            OnGetFreeRewardVideoClose.Invoke(s_lastWatchGetFreeLockKey, tag);
            return true;
        case _ACTION_VOID_CALLBACK_MOREGAME_SHOW: MoreGame(QDApplication::MoreGameEvent::Show); return true;
        case _ACTION_VOID_CALLBACK_MOREGAME_CLOSE: MoreGame(QDApplication::MoreGameEvent::Close); return true;
        case _ACTION_VOID_CALLBACK_MOREGAME_SELECTED: MoreGame(QDApplication::MoreGameEvent::Selected); return true;
        case _ACTION_VOID_CALLBACK_MOREGAME_BUTTON_CLICKED: OnMoreGameButtonClickedCallback.Invoke(); return true;
        case _ACTION_VOID_CALLBACK_CB_SHOWPARENTCONTROL: OnChartboostParentControlCallback.Invoke(); return true;
        case _ACTION_VOID_CALLBACK_MOREGAME_DIALOG_CLICKED: OnMoreGameDialogClickedCallback.Invoke(); return true;
        case _ACTION_VOID_CALLBACK_RATE_CLICKED: OnRateClickedCallback.Invoke(); return true;
        case _ACTION_VOID_CALLBACK_OFFERWALL: OnOfferwallCallback.Invoke(tag); return true;
        case _ACTION_VOID_CALLBACK_PAUSE_SOUND: SetMasterVolume(0.0f); return true;
        case _ACTION_VOID_CALLBACK_RESUME_SOUND:
            if (!QDSound2D::GetMute()) SetMasterVolume(1.0f);
            return true;
        default: return false;
    }
}

// Drops subscribers and the pending delegate so that none of them is called after an engine reset.
// Afterwards requests go to the empty host until SetNativeHost is called again, and ShowAds and
// UpdateMoreGameData do nothing until s_started is set.
void QDUtils::ResetNativeState() {
    OnGetFreeRewardVideoStart.Clear();
    OnGetFreeRewardVideoCallback.Clear();
    OnGetFreeRewardVideoClose.Clear();
    OnChartboostParentControlCallback.Clear();
    OnMoreGameButtonClickedCallback.Clear();
    OnMoreGameDialogClickedCallback.Clear();
    OnRateClickedCallback.Clear();
    OnOfferwallCallback.Clear();
    last_callback_delegate = nullptr;
    s_lastWatchGetFreeLockKey.clear();
    s_started = false;
    s_host = nullptr;
}

}  // namespace NORVA
