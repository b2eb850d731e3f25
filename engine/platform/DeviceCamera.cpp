/*
 * Simulates camera devices, the permission request and live picture feeds, all driven by one hook
 * per frame. A shared CameraState holds the feeds, the waiting requests and raw pointers to the
 * playing textures; the hook first counts requests down, then advances the playing textures by the
 * frame's game time. A texture looks its device up by name whenever it needs it, so the device
 * list may change while the texture plays. Play and Stop add and remove the texture in the shared
 * list, and its destructor removes it too, so the list does not outlive its textures.
 */
#include "engine/platform/DeviceCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

struct DeviceFeed {
    WebCamDevice device;
    std::vector<std::shared_ptr<const Texture2D>> pictures;
    int rotation = 0;
};

// Granted and countdown are copied from the script when the request is made, so a later
// SetPermissionScript does not change a request already waiting.
struct PendingRequest {
    AsyncOperationPtr operation;
    int countdown = 0;
    bool granted = true;
    unsigned long long armedAt = 0;
};

struct CameraState {
    std::vector<DeviceFeed> feeds;
    // A copy of each feed's device in the same order, which Devices() can return by reference;
    // whoever changes feeds must change this too.
    std::vector<WebCamDevice> devices;
    bool scriptGranted = true;
    int scriptFrames = 0;
    bool authorized = false;
    int requests = 0;
    std::vector<PendingRequest> pending;
    // Not owned: Stop, the destructor and Reset take textures out.
    std::vector<WebCamTexture*> playing;
    // Number of the current or last hook, counted from 1. SetDefaults leaves it alone, so serials
    // already stored in textures stay comparable after a reset.
    unsigned long long hookSerial = 0;
};

void SetDefaults(CameraState& s);

// SetDefaults receives the state as an argument because calling State() from inside this static's
// initialisation would re-enter it.
CameraState& State() {
    static CameraState s_state;
    static const bool s_filled = (SetDefaults(s_state), true);
    (void)s_filled;
    return s_state;
}

// The first feed of that name wins. The pointer is good only until the feed list is next changed.
DeviceFeed* FindFeed(const std::string& name) {
    for (DeviceFeed& f : State().feeds)
        if (f.device.name == name) return &f;
    return nullptr;
}

void SetDefaults(CameraState& s) {
    s.feeds.clear();
    s.feeds.push_back({{DeviceCamera::kRearName, false}, {}, 0});
    s.feeds.push_back({{DeviceCamera::kFrontName, true}, {}, 0});
    s.devices.clear();
    for (const DeviceFeed& f : s.feeds) s.devices.push_back(f.device);
    s.scriptGranted = true;
    s.scriptFrames = 0;
    s.authorized = false;
    s.requests = 0;
    s.pending.clear();
}

void AfterUpdate() {
    CameraState& s = State();
    const unsigned long long now = ++s.hookSerial;
    // Completion may start new requests; they are appended and wait for a later hook.
    for (size_t i = 0; i < s.pending.size();) {
        PendingRequest& r = s.pending[i];
        // A request made while hook 5 runs has armedAt 5 and is passed over until hook 6. With a
        // countdown of 2, hooks 6 and 7 count it down and hook 8 completes it.
        if (r.armedAt >= now) {
            ++i;
            continue;
        }
        if (r.countdown > 0) {
            --r.countdown;
            ++i;
            continue;
        }
        // The answer is stored before Complete, so a completion handler already reads it from
        // HasUserAuthorization. The operation is copied out first because the erase ends the life
        // of r, and i stays put because the next request has moved into its place.
        s.authorized = r.granted;
        const AsyncOperationPtr op = r.operation;
        s.pending.erase(s.pending.begin() + static_cast<std::ptrdiff_t>(i));
        op->Complete();
    }
    const float dt = Time::DeltaTime();
    for (size_t i = 0; i < s.playing.size(); ++i) s.playing[i]->Advance(dt, now);
}

// Colour bars of the generated picture, left to right.
constexpr Color32 kBars[] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                             {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
constexpr int kBarCount = static_cast<int>(sizeof(kBars) / sizeof(kBars[0]));
constexpr Color32 kMovingBar{128, 128, 128};
constexpr int kMovingStep = 8;

}  // namespace

ENGINE_ON_LINK(DeviceCamera) {
    Player::AddHook(FramePhase::AfterUpdate, [] { AfterUpdate(); });
    Player::AddResetHandler([] { DeviceCamera::Reset(); });
}

// ---- DeviceCamera ---------------------------------------------------------------

const std::vector<WebCamDevice>& DeviceCamera::Devices() { return State().devices; }

// The new list is built aside while FindFeed still searches the old one, so a device whose name
// stays keeps its pictures and rotation. Feeds whose names are gone are dropped; textures playing
// them stay in the playing list but get no frames until the name returns.
void DeviceCamera::SetDevices(std::vector<WebCamDevice> devices) {
    CameraState& s = State();
    std::vector<DeviceFeed> feeds;
    for (const WebCamDevice& d : devices) {
        DeviceFeed* old = FindFeed(d.name);
        feeds.push_back(old ? DeviceFeed{d, old->pictures, old->rotation} : DeviceFeed{d, {}, 0});
    }
    s.feeds = std::move(feeds);
    s.devices = std::move(devices);
}

void DeviceCamera::SetPermissionScript(bool granted, int frames) {
    State().scriptGranted = granted;
    State().scriptFrames = frames > 0 ? frames : 0;
}

AsyncOperationPtr DeviceCamera::RequestUserAuthorization() {
    CameraState& s = State();
    auto op = std::make_shared<AsyncOperation>();
    ++s.requests;
    s.pending.push_back({op, s.scriptFrames, s.scriptGranted, s.hookSerial});
    return op;
}

bool DeviceCamera::HasUserAuthorization() { return State().authorized; }

int DeviceCamera::RequestCount() { return State().requests; }

void DeviceCamera::SetPictures(const std::string& deviceName, std::vector<std::shared_ptr<const Texture2D>> pictures) {
    if (DeviceFeed* f = FindFeed(deviceName)) f->pictures = std::move(pictures);
}

const std::vector<std::shared_ptr<const Texture2D>>* DeviceCamera::Pictures(const std::string& deviceName) {
    const DeviceFeed* f = FindFeed(deviceName);
    return f && !f->pictures.empty() ? &f->pictures : nullptr;
}

void DeviceCamera::SetVideoRotationAngle(const std::string& deviceName, int degrees) {
    if (DeviceFeed* f = FindFeed(deviceName)) f->rotation = degrees;
}

int DeviceCamera::VideoRotationAngle(const std::string& deviceName) {
    const DeviceFeed* f = FindFeed(deviceName);
    return f ? f->rotation : 0;
}

bool DeviceCamera::HasDevice(const std::string& deviceName) { return FindFeed(deviceName) != nullptr; }

int DeviceCamera::PlayingCount() { return static_cast<int>(State().playing.size()); }

void DeviceCamera::Reset() {
    CameraState& s = State();
    // ForceStop rather than Stop, which would erase from the list this loop is walking.
    for (WebCamTexture* t : s.playing) t->ForceStop();
    s.playing.clear();
    SetDefaults(s);
}

void DeviceCamera::AddPlaying(WebCamTexture* texture) {
    auto& p = State().playing;
    // One entry per texture, or its clock would run twice as fast.
    if (std::find(p.begin(), p.end(), texture) == p.end()) p.push_back(texture);
}

void DeviceCamera::RemovePlaying(WebCamTexture* texture) {
    auto& p = State().playing;
    p.erase(std::remove(p.begin(), p.end(), texture), p.end());
}

// ---- WebCamTexture ----------------------------------------------------------------

ENGINE_IMPLEMENT_TYPE_EMPTY(WebCamTexture)

WebCamTexture::WebCamTexture(const std::string& deviceName, int requestedWidth, int requestedHeight, float requestedFPS)
    : Texture(std::clamp(requestedWidth, 1, Texture2D::kMaxSize), std::clamp(requestedHeight, 1, Texture2D::kMaxSize)),
      mDeviceName(deviceName),
      mFPS(requestedFPS > 0.0f ? requestedFPS : 30.0f),
      mPixels(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight)) {}

WebCamTexture::~WebCamTexture() { DeviceCamera::RemovePlaying(this); }

void WebCamTexture::Play() {
    // A second Play leaves the running clock alone. After a Stop, frame numbers start again at 0,
    // while the count of delivered frames goes on.
    if (mPlaying) return;
    mPlaying = true;
    mElapsed = 0.0;
    mNextDue = 0.0;
    DeviceCamera::AddPlaying(this);
}

void WebCamTexture::Stop() {
    mPlaying = false;
    DeviceCamera::RemovePlaying(this);
}

int WebCamTexture::GetVideoRotationAngle() const { return DeviceCamera::VideoRotationAngle(mDeviceName); }

Color32 WebCamTexture::GetPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return {};
    return mPixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
}

Color WebCamTexture::ReadTexel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void WebCamTexture::Advance(float deltaTime, unsigned long long hookSerial) {
    // Set even when no frame comes, so that DidUpdateThisFrame turns false again on the next hook.
    mHookSerial = hookSerial;
    if (!mPlaying || !DeviceCamera::HasDevice(mDeviceName)) return;
    // The time is checked before this frame's delta is added, so the first hook after Play
    // delivers frame 0.
    if (mElapsed >= mNextDue) {
        // Frames that fell between two engine frames are dropped, as a camera
        // delivers only its newest picture.
        const int number = static_cast<int>(std::floor(mElapsed * static_cast<double>(mFPS) + 1e-6));
        Deliver(number);
        mUpdatedFrame = hookSerial;
        mNextDue = static_cast<double>(number + 1) / static_cast<double>(mFPS);
    }
    mElapsed += static_cast<double>(deltaTime);
}

void WebCamTexture::Deliver(int frameNumber) {
    mFrameNumber = frameNumber;
    ++mFramesDelivered;
    const auto* pictures = DeviceCamera::Pictures(mDeviceName);
    if (pictures) {
        // Pictures() gives null for an empty list, so the remainder never divides by zero. Frame 7
        // of three pictures shows index 1; a null entry falls through to the generated picture.
        const auto& picture = (*pictures)[static_cast<size_t>(frameNumber) % pictures->size()];
        if (picture) {
            DrawPicture(*picture);
            return;
        }
    }
    DrawGenerated(frameNumber);
}

void WebCamTexture::DrawGenerated(int frameNumber) {
    const int w = mWidth;
    Color32* row = mPixels.data();
    // At width 640, frame 85 gives 680 % 640 = 40. The product is widened because a large frame
    // number times the step could overflow an int.
    const int barX = static_cast<int>((static_cast<long long>(frameNumber) * kMovingStep) % w);
    const int barWidth = std::max(1, w / 32);
    for (int x = 0; x < w; ++x) {
        const bool inBar = x >= barX && x < barX + barWidth;
        // At width 640 each colour covers 80 pixels: x = 79 gives 632 / 640 = 0 and x = 80 gives
        // 1. The moving bar is cut off at the right edge, not wrapped.
        row[x] = inBar ? kMovingBar : kBars[static_cast<long long>(x) * kBarCount / w];
    }
    // Every row is the same: the first is copied up the picture.
    const size_t rowBytes = static_cast<size_t>(w) * sizeof(Color32);
    for (int y = 1; y < mHeight; ++y) std::memcpy(row + static_cast<size_t>(y) * static_cast<size_t>(w), row, rowBytes);
}

// Scales by nearest lower sample, without blending: a picture 2 wide on a feed 4 wide uses columns
// 0, 0, 1, 1.
void WebCamTexture::DrawPicture(const Texture2D& picture) {
    const std::vector<Color32>& src = picture.GetPixels32();
    const int pw = picture.GetWidth();
    const long long ph = picture.GetHeight();
    // The source column of each feed column, worked out once per picture width.
    if (mColumnMapWidth != pw) {
        mColumnMap.resize(static_cast<size_t>(mWidth));
        for (int x = 0; x < mWidth; ++x)
            mColumnMap[static_cast<size_t>(x)] = static_cast<int>(static_cast<long long>(x) * pw / mWidth);
        mColumnMapWidth = pw;
    }
    // No source row is -1, so row 0 is always drawn in full and the copy below never reads above
    // the buffer.
    long long lastSy = -1;
    for (int y = 0; y < mHeight; ++y) {
        const long long sy = static_cast<long long>(y) * ph / mHeight;
        Color32* dst = mPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
        // Source rows never decrease with y, so a repeated one is always the row just written and
        // can be copied whole.
        if (sy == lastSy) {
            std::memcpy(dst, dst - mWidth, static_cast<size_t>(mWidth) * sizeof(Color32));
            continue;
        }
        lastSy = sy;
        const Color32* srcRow = src.data() + static_cast<size_t>(sy) * static_cast<size_t>(pw);
        for (int x = 0; x < mWidth; ++x) dst[x] = srcRow[mColumnMap[static_cast<size_t>(x)]];
    }
}

}  // namespace engine
