#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "framework/native/INativeHost.h"

namespace engine {
class Camera;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace NORVA {

// Position of a full-screen advertisement request.
enum class ChartboostLocation { Default = 0, Startup = 1, HomeScreen = 2, LevelComplete = 3 };

// The framework's static helpers: object lookup and creation, hit tests, unit
// conversions, text parsers, 2D geometry, a sine table, and the bridge to the
// native host (numbered requests out, three-field text replies in).
class QDUtils {
public:
    // ---- Native host: request codes --------------------------------------
    static constexpr int ACTION_VOID_OPENURL = 1;
    static constexpr int ACTION_VOID_SENDMAIL = 2;
    static constexpr int ACTION_VOID_CALLBACK_DIALOG_YESNO = 3;
    static constexpr int ACTION_VOID_SHOWINFO = 4;
    static constexpr int ACTION_RETSTR_GET_ALBUM_PATH = 5;
    static constexpr int ACTION_VOID_RESCAN_ALBUM = 6;
    static constexpr int ACTION_VOID_CALLBACK_DIALOG_OK = 7;
    static constexpr int ACTION_VOID_UPLOAD_PHOTO_FACEBOOK = 8;
    static constexpr int ACTION_VOID_DIALOG_SHOW_WAITING = 9;
    static constexpr int ACTION_VOID_DIALOG_HIDE_WAITING = 10;
    static constexpr int _ACTION_VOID_SHOW_ADS = 12;
    static constexpr int _ACTION_VOID_HIDE_ADS = 13;
    static constexpr int ACTION_VOID_GAME_INIT_COMPLETE = 14;
    static constexpr int _ACTION_VOID_REMOVE_UNUSED_TEXTURES = 15;
    static constexpr int ACTION_VOID_CONFIRM_QUIT = 16;
    static constexpr int ACTION_VOID_RESCAN_MEDIA_FILE = 17;
    static constexpr int ACTION_RETSTR_GET_THISAPP_VERSION_NAME = 18;
    static constexpr int _ACTION_VOID_MOREGAME_SHOW_BUTTON = 19;
    static constexpr int _ACTION_VOID_MOREGAME_HIDE_BUTTON = 20;
    static constexpr int _ACTION_VOID_MOREGAME_UPDATE = 21;
    static constexpr int _ACTION_VOID_RATE_CHECK_ONSTARTUP = 22;
    static constexpr int _ACTION_VOID_RATE_PROMPT = 23;
    static constexpr int _ACTION_VOID_MOREGAME_SET_FOLDER = 24;
    static constexpr int _ACTION_VOID_MOREGAME_SHOW_DIALOG = 25;
    static constexpr int ACTION_RETSTR_GET_DEVICE_MODEL = 26;
    static constexpr int ACTION_VOID_CALLBACK_DIALOG_3BUTTONS = 27;
    static constexpr int _ACTION_RETSTR_GET_ASSETS_FOLDER_FILES = 28;
    static constexpr int ACTION_VOID_AWARD_SHOW_DIALOG = 29;
    static constexpr int _ACTION_VOID_CALLBACK_ARCAMERA = 30;
    static constexpr int ACTION_VOID_CHARTBOOST = 31;
    static constexpr int _ACTION_RETSTR_BACK_PRESSED = 32;
    static constexpr int ACTION_RETSTR_GET_DEVICE_TYPE = 33;
    static constexpr int ACTION_IOS_SAVEPHOTO_TO_ALBUM = 34;
    static constexpr int _ACTION_RETSTR_ADS_VISIBLE = 36;
    static constexpr int ACTION_RETSTR_GET_DEVICE_ORIENTATION = 38;
    static constexpr int ACTION_RETSTR_TEMPORARY_PATH = 40;
    static constexpr int _ACTION_VOID_PREPARE_ADS_FULLSCREEN = 41;
    static constexpr int _ACTION_VOID_SHOW_ADS_FULLSCREEN = 42;
    static constexpr int ACTION_VOID_UMENG = 43;
    static constexpr int ACTION_RETSTR_IOS_CACHE_PATH = 44;
    static constexpr int ACTION_VOID_CALLBACK_TALKING_START_RECORD = 45;
    static constexpr int ACTION_VOID_TALKING_STOP_RECORD = 46;
    static constexpr int ACTION_VOID_CALLBACK_TALKING_START_PLAY = 47;
    static constexpr int ACTION_VOID_TALKING_STOP_PLAYING = 48;
    static constexpr int _ACTION_VOID_LOCAL_NOTIFI_CLEARALL = 49;
    static constexpr int _ACTION_VOID_LOCAL_NOTIFI_ADD = 50;
    static constexpr int ACTION_VOID_ADCOLONY_PLAY_VIDEO = 51;
    static constexpr int ACTION_RETSTR_ADCOLONY_IS_READY = 52;
    static constexpr int _ACTION_VOID_CALLBACK_ADCOLONY_REWARD = 53;
    static constexpr int _ACTION_VOID_CALLBACK_ADCOLONY_VIDEO_START = 54;
    static constexpr int _ACTION_VOID_CALLBACK_ADCOLONY_VIDEO_STOP = 55;
    static constexpr int _ACTION_BACK_WITH_NOTIFICATION = 56;
    static constexpr int _ACTION_RETSTR_ADS_REALLY_VISIBLE = 57;
    static constexpr int _ACTION_VOID_GAMECENTER_LOGIN = 58;
    static constexpr int _ACTION_VOID_GAMECENTER_SHOW_LEADERBOARD = 59;
    static constexpr int _ACTION_VOID_GAMECENTER_SHOW_ACHIEVEMENT = 60;
    static constexpr int _ACTION_VOID_GAMECENTER_SUBMIT_SCORE = 61;
    static constexpr int _ACTION_VOID_GAMECENTER_SUBMIT_ACHIEVEMENT = 62;
    static constexpr int _ACTION_VOID_FORPARENTS_SHOW_DIALOG = 63;
    static constexpr int _ACTION_RETSTR_CHECK_NETWORK_AVAILABLE = 64;
    static constexpr int ACTION_RETSTR_GET_IFA = 65;
    static constexpr int ACTION_RETSTR_GET_MAC = 66;
    static constexpr int ACTION_RETSTR_GET_UDID = 67;
    static constexpr int _ACTION_VOID_CALLBACK_MOREGAME_SHOW = 68;
    static constexpr int _ACTION_VOID_CALLBACK_MOREGAME_CLOSE = 69;
    static constexpr int _ACTION_VOID_CALLBACK_MOREGAME_SELECTED = 70;
    static constexpr int ACTION_VOID_IOS_SHARE_PHOTO = 71;
    static constexpr int ACTION_RETSTR_GET_DEVICE_OS_VERSION = 72;
    static constexpr int _ACTION_RETSTR_GET_ANDROID_PACKAGENAME = 73;
    static constexpr int _ACTION_VOID_CALLBACK_MOREGAME_BUTTON_CLICKED = 74;
    static constexpr int _ACTION_RETSTR_GET_PLATFORM_STORE_NAME = 78;
    static constexpr int _ACTION_RETSTR_GET_MOREGAME_ENABLED = 79;
    static constexpr int _ACTION_RETSTR_SYSTEM_UPTIME = 80;
    static constexpr int _ACTION_VOID_CALLBACK_CB_SHOWPARENTCONTROL = 81;
    static constexpr int _ACTION_VOID_CB_PARENTCONTROL_RESULT = 82;
    static constexpr int _ACTION_VOID_MOREGAME_DIALOG_SET_CLICK_CALLBACK = 83;
    static constexpr int _ACTION_VOID_CALLBACK_MOREGAME_DIALOG_CLICKED = 84;
    static constexpr int _ACTION_VOID_MOREGAME_DIALOG_CLICK_CONTINUE = 85;
    static constexpr int _ACTION_VOID_RATE_SET_CLICK_CALLBACK = 86;
    static constexpr int _ACTION_VOID_CALLBACK_RATE_CLICKED = 87;
    static constexpr int _ACTION_VOID_RATE_DO_RATING = 88;
    static constexpr int _ACTION_VOID_CALLBACK_OFFERWALL = 91;
    static constexpr int _ACTION_VOID_SHOW_OFFERWALL = 92;
    static constexpr int _ACTION_RETSTR_IS_OFFERWALL_READY = 93;
    static constexpr int _ACTION_VOID_CALLBACK_PAUSE_SOUND = 94;
    static constexpr int _ACTION_VOID_CALLBACK_RESUME_SOUND = 95;
    static constexpr int _ACTION_VOID_CHECK_OFFERWALL_REWARD = 96;
    static constexpr int _ACTION_RETSTR_GET_ADS_REAL_SIZE = 102;
    static constexpr int _ACTION_RETSTR_GET_TIME_ZONE = 111;
    static constexpr int _ACTION_RETSTR_GET_SYSTEM_LANGUAGE = 113;
    static constexpr int _ACTION_RETSTR_GET_LOCALIZED_STR = 114;
    static constexpr int _ACTION_VOID_SHOW_HUAWEI_SIGNIN_BUTTON = 115;
    static constexpr int _ACTION_VOID_HIDE_HUAWEI_SIGNIN_BUTTON = 116;

    // ---- Native host: other protocol constants ---------------------------
    static inline const std::array<std::string, 1> ACTION_MESSAGE_SEPARATOR{"#$#"};
    static inline const std::string ACTION_RESULT_YES = "Y";
    static inline const std::string ACTION_RESULT_NO = "N";
    static inline const std::string ACTION_RESULT_OK = "O";
    static constexpr char ADSIZE_BANNER = '1';
    static constexpr char ADSIZE_IAB_MRECT = '2';
    static constexpr char ADSIZE_IAB_BANNER = '3';
    static constexpr char ADSIZE_IAB_LEADERBOARD = '4';
    static constexpr char ADSIZE_BANNER_AUTO = '5';
    static constexpr int ADPOS_X_LEFT = -1;
    static constexpr int ADPOS_X_CENTER = -2;
    static constexpr int ADPOS_Y_TOP = -1;
    static constexpr int ADPOS_Y_BOTTOM = -2;
    static constexpr int ADWH_AUTO = 0;
    static constexpr int ADWH_FULLSCREEN = -1;
    static constexpr int MOREGAME_BUTTON_POS_X_RIGHT = -1;
    static constexpr int MOREGAME_BUTTON_POS_Y_BOTTOM = -1;
    static constexpr char MOREGAME_TEXT_HIDE = '0';
    static constexpr char MOREGAME_TEXT_COLOR_WHITE = '1';
    static constexpr char MOREGAME_TEXT_COLOR_BLACK = '2';
    static inline const std::string DEVICE_ORIENTATION_UNKNOWN = "0";
    static inline const std::string DEVICE_ORIENTATION_FACEUP = "1";
    static inline const std::string DEVICE_ORIENTATION_FACEDOWN = "2";
    static inline const std::string DEVICE_ORIENTATION_LandscapeLeft = "3";
    static inline const std::string DEVICE_ORIENTATION_LandscapeRight = "4";
    static inline const std::string DEVICE_ORIENTATION_Portrait = "5";
    static inline const std::string DEVICE_ORIENTATION_PortraitUpsideDown = "6";

    // ---- Native host: callbacks and events -------------------------------
    // The answer to a request that asked for one: (callbackTag, callbackValue).
    using OnActionCallbackDelegate = std::function<void(int, const std::string&)>;
    using RewardVideoCallbackDelegate = engine::Event<void(const std::string& getFreeLockKey, int rewarded)>;
    using ChartboostParentControlCallbackDelegate = engine::Event<void()>;
    using MoreGameButtonClickedCallbackDelegate = engine::Event<void()>;
    using MoreGameDialogClickedCallbackDelegate = engine::Event<void()>;
    using RateClickedCallbackDelegate = engine::Event<void()>;
    using OfferwallCallbackDelegate = engine::Event<void(int credits)>;

    static inline RewardVideoCallbackDelegate OnGetFreeRewardVideoStart;                      // reply 54
    static inline RewardVideoCallbackDelegate OnGetFreeRewardVideoCallback;                   // reply 53
    static inline RewardVideoCallbackDelegate OnGetFreeRewardVideoClose;                      // reply 55
    static inline ChartboostParentControlCallbackDelegate OnChartboostParentControlCallback;  // reply 81
    static inline MoreGameButtonClickedCallbackDelegate OnMoreGameButtonClickedCallback;      // reply 74
    static inline MoreGameDialogClickedCallbackDelegate OnMoreGameDialogClickedCallback;      // reply 84
    static inline RateClickedCallbackDelegate OnRateClickedCallback;                          // reply 87
    static inline OfferwallCallbackDelegate OnOfferwallCallback;                              // reply 91

    // The callback of the last request that asked for an answer (one slot).
    static inline OnActionCallbackDelegate last_callback_delegate;
    // The key of the last rewarded video asked for.
    static inline std::string s_lastWatchGetFreeLockKey;
    // Set by the host start-up, which this build does not run.
    static inline bool s_started = false;

    // ---- Native host: request side ----------------------------------------
    // Installs the host that requests go to (not owned); null restores the
    // empty host of this build.
    static void SetNativeHost(INativeHost* host);
    static INativeHost& NativeHost();

    static void CallAction_Void(int actiontype, const std::string& param);
    static std::string CallAction_Retstr(int actiontype, const std::string& param);
    static void CallAction_Void_Callback(int actiontype, int callbackTag, const std::string& param,
                                         OnActionCallbackDelegate callbackDelegate);

    static void OpenURL(const std::string& url);
    static void SendEMail(const std::string& allInOne);
    static void SendEMail(const std::string& toAddress, const std::string& subject, const std::string& content,
                          const std::string& attachment);
    static void SharePhoto(const std::string& photoFileName, const std::string& description,
                           const std::string& facebookId);
    static void FacebookUploadPhoto(const std::string& photoFileName, const std::string& description,
                                    const std::string& facebookId);
    static std::string GetThisAppVerName();
    static void ShowAds(const std::string& adsId, char adSize, int x, int y);
    static void HideAds();
    static bool IsAdsVisible();
    static bool IsAdsReallyVisible();
    static engine::Vector2 GetAdsRealSize(char adSize);
    static void ShowChartboost(ChartboostLocation location);
    static void UpdateMoreGameData(const std::string& thisAppId);
    static bool IsMoreGameEnabled();
    static void CheckRatingOnStartup(const std::string& title, const std::string& msg, const std::string& rateUrl,
                                     bool bnewVersionRateAgain);
    static void PromptForRating(const std::string& title, const std::string& msg, const std::string& rateUrl,
                                bool bnewVersionRateAgain);
    static void CallRating(bool prompt, const std::string& title, const std::string& msg, const std::string& rateUrl,
                           bool bnewVersionRateAgain);
    static void GameCenterShowLeaderBoard();
    static bool IsGetFreeRewardVideoReady(bool unused = false);
    static void PlayGetFreeRewardVideo(const std::string& getFreeLockKey, bool unused = false);
    static void ShowForParentDialog(const std::string& thisAppId, const std::string& url);
    static void UmengEvent(const std::string& eventId, const std::vector<std::string>& values);

    // ---- Native host: reply side -----------------------------------------
    // A reply "tag#$#value#$#action"; anything else is ignored.
    static void Native_Callback(const std::string& param);
    // The built-in reactions to reply codes; false when the code has none.
    static bool HandleActionCallback(int tag, const std::string& value, int action);
    // Back to the start-up state of the bridge: no listeners, no stored
    // callback, no last video key, not started, the empty host.
    static void ResetNativeState();

    // ---- Lookup and creation ----------------------------------------------
    // The first direct child of `parent` named exactly `name`; null if none.
    static engine::GameObject* FindGameObjectByName(const engine::GameObject* parent, const std::string& name);
    // All direct children first, then each child's subtree in child order.
    // `parent` itself is never compared.
    static engine::GameObject* FindGameObjectByNameInAllChildren(const engine::GameObject* parent,
                                                                 const std::string& name);
    template <typename T>
    static T* FindComponent(const engine::GameObject* go, const std::string& name) {
        engine::GameObject* found = FindGameObjectByNameInAllChildren(go, name);
        return found ? found->GetComponent<T>() : nullptr;
    }
    // An instance of the template at the resource path, at the scene root.
    static engine::GameObject* InstantiatePrefab(const std::string& prefabFullpath);
    static engine::GameObject* InstantiatePrefab(const std::string& prefabFullpath, engine::GameObject* parent,
                                                 bool layerFollowParent);
    // Puts `child` under `parent` with an identity local pose.
    static engine::GameObject* AddChild(engine::GameObject* parent, engine::GameObject* child, bool layerFollowParent);

    // Rebinds a separately loaded skinned mesh (clothing, hair) to a
    // character's skeleton: the first skinned mesh renderer in
    // `newSkinObject` or below moves beside it, its bones and root bone are
    // replaced by the same-named `targetBones` (bones without one are left
    // out), its spring bones are rebound by the installed rebinder, and
    // `newSkinObject` is destroyed. Null (nothing changed) without a renderer.
    static engine::SkinnedMeshRenderer* Skin2Skeleton(engine::GameObject* newSkinObject,
                                                      const std::vector<engine::Transform*>& targetBones);
    // Rebinds the spring bones and colliders on a renderer's object to the
    // same-named targets; installed by the spring-bone module.
    using SpringRebinder =
        std::function<void(engine::GameObject* rendererObject, const std::vector<engine::Transform*>& targetBones)>;
    static void SetSpringRebinder(SpringRebinder rebinder);

    // ---- Hit tests -----------------------------------------------------------
    static bool IsScreenPointHitGameObject(const engine::Vector3& screenPt, const engine::GameObject* go,
                                           const engine::Camera* camera, engine::RaycastHit& hitInfo, bool rayCastAll);
    static bool IsScreenPointHitGameObject(const engine::Vector3& screenPt, const engine::GameObject* go,
                                           const engine::Camera* camera, bool rayCastAll);
    // With the scene's main camera.
    static bool IsScreenPointHitGameObject(const engine::Vector3& screenPt, const engine::GameObject* go,
                                           bool rayCastAll);

    // ---- Units ------------------------------------------------------------
    static engine::Vector2 Dp2Pixel(const engine::Vector2& dp);
    static engine::Vector3 Dp2Pixel(const engine::Vector3& dp);
    static float Pixel2Dp(float pixel);
    static float Pixel2Ngui(float pixel);
    static engine::Vector2 Pixel2Ngui(const engine::Vector2& pixel);
    static engine::Vector3 Pixel2Ngui(const engine::Vector3& pixel);
    static float Ngui2Pixel(float n);
    static engine::Vector2 Ngui2Pixel(const engine::Vector2& n);

    // ---- Texts and numbers --------------------------------------------------
    // "(x,y)": (0, 0) without a comma after the first character; parts that
    // do not parse give 0.
    static engine::Vector2 ParsePositionString(const std::string& str);
    // "(x, y, z)": one character after each comma is skipped; zero without two commas.
    static engine::Vector3 ParseVector3String(const std::string& str);
    // Uniform in [0, count); 0 for a count below 1.
    static int RandomInt(int count);
    // Sine of whole degrees by table (five decimals).
    static float HighPerformanceSin(float angle);
    static const std::array<float, 360>& SinValues();

    // ---- 2D geometry --------------------------------------------------------
    static bool ClosestPointOnLine(const engine::Vector2& linePt1, const engine::Vector2& linePt2,
                                   const engine::Vector2& point, engine::Vector2& retPoint, float& d);
    static bool IsPointInPoly(const engine::Vector2& testPoint, const std::vector<engine::Vector2>& poly);

    // ---- Per-frame steps run by the application object -----------------------
    // The capture helpers' per-frame watermark step.
    static void LateUpdateAppendWatermark();
};

}  // namespace NORVA
