/*
 * Implements random draws, tolerance checks, PNG and xml file access, and the handling of one
 * rewarded video. Draws over a range build on RandomInt, so a fixed global random source repeats
 * their results. Access by name goes through PersistentFile, which turns a name into a path or an
 * empty path; the texture functions then pass that path to those taking a full one. Writes and
 * reads end in WriteFileReplacing and ReadFileIfPresent, which log errors under the caller's name.
 * The video part is a small state machine in static fields: a play request fills them, the reward
 * event sets a flag, and the close event empties them.
 */
#include "framework/GameUtils.h"

#include "engine/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <system_error>

#include "engine/math/Random.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "framework/QDUtils.h"
#include "engine/runtime/Player.h"

namespace NORVA {
namespace {

// Files larger than this are not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

// NUL characters become '?' because a log sink that reads C strings would stop at the first one
// and lose the rest of the message.
std::string Shown(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c == '\0') c = '?';
    return s;
}

// Null means the name is acceptable; otherwise the result is a literal that completes the log
// message. Both separators are refused on every platform, and ".." is refused anywhere, so "a..b"
// fails too.
const char* UnsafeNameReason(const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return "it holds a path separator";
    if (name.find("..") != std::string::npos) return "it holds \"..\"";
    if (name.find('\0') != std::string::npos) return "it holds a NUL character";
    return nullptr;
}

}  // namespace

ENGINE_IMPLEMENT_TYPE_EMPTY(GameUtils)

// ---- Random draws ------------------------------------------------------------

int GameUtils::RandomInt(int min, int max) {
    // An equal min and max passes this test and still uses up one draw, which keeps the random
    // sequence in step whatever the range.
    if (min > max) {
        engine::Debug::Errorf("GameUtils.RandomInt: min {} is greater than max {}", min, max);
        return min;
    }
    // 1 to 2^32 numbers; the whole int range takes the raw draw as it is.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min)) + 1u;
    const uint32_t raw = engine::Random::Global().NextUInt();
    // For min -2 and max 3 the span is 6; a raw draw of 10 gives offset 4 and the result 2. The
    // sums are done in 64 bits because max - min can overflow an int.
    const uint64_t offset = span > UINT32_MAX ? raw : raw % span;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

int GameUtils::GetRandomSeed() {
    uint32_t bits = 0;
    // The standard random device reports failure by throwing, so the fallback has to sit in the
    // handler. Only the fallback advances the game's random source.
    try {
        std::random_device device;
        bits = device();
    } catch (const std::exception& e) {
        engine::Debug::Warningf("GameUtils.GetRandomSeed: no cryptographic source ({}); using the game's random source",
                                e.what());
        bits = engine::Random::Global().NextUInt();
    }
    const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                    static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    const uint32_t little = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                            (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    // Keeps the bit pattern instead of converting the value, so half of the seeds are negative:
    // 0xFFFFFFFF becomes -1.
    return std::bit_cast<int32_t>(little);
}

int GameUtils::RandomIntOPP(int min, int max) {
    // The sign is drawn before the number. Swapping the two draws would change the results for a
    // given random sequence.
    const bool negate = RandomInt(0, 1) == 0;
    const int v = RandomInt(min, max);
    if (!negate) return v;
    // INT_MIN has no positive counterpart in an int, and negating it would overflow, so it maps to
    // INT_MAX.
    return v == INT_MIN ? INT_MAX : -v;
}

bool GameUtils::Hit() { return RandomInt(0, 1) == 1; }

bool GameUtils::IsExit(OrderedIntSet& set, int value) { return !set.Add(value); }

int GameUtils::RandomIntNotRepeat(int min, int max, OrderedIntSet& set) {
    const int lo = std::min(min, max);
    const int hi = std::max(min, max);
    // Counted in 64 bits, since the full int range holds 2^32 numbers.
    const uint64_t n = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo)) + 1u;
    if (set.Count() >= n) {
        // A full cycle: every number of the range has been drawn. A set that
        // also holds numbers from elsewhere counts as full once it holds
        // the whole range.
        bool full = set.Count() == n;
        // With more entries than the range has numbers, only those inside it matter. For 1 to 3,
        // the set {1, 2, 3, 9} is full and gets cleared, while {1, 2, 8, 9} stays and can only
        // yield 3.
        if (!full) {
            const auto inRange = std::count_if(set.begin(), set.end(), [&](int v) { return v >= lo && v <= hi; });
            full = static_cast<uint64_t>(inRange) >= n;
        }
        if (full) set.Clear();
    }
    // Draws until a number is new; IsExit adds it in the same step. The check above guarantees
    // that at least one number is free, so the loop can end. The fuller the set, the more draws it
    // takes: with one of n numbers left, about n on average.
    for (;;) {
        const int v = RandomInt(lo, hi);
        if (!IsExit(set, v)) return v;
    }
}

OrderedIntSet GameUtils::RandomIntNotRepeat(int min, int max) {
    OrderedIntSet set;
    // The absolute value accepts reversed bounds: 5 and 3 give 3 numbers. Widening comes first so
    // that the difference cannot overflow.
    const long long n = std::llabs(static_cast<long long>(max) - static_cast<long long>(min)) + 1;
    if (n > kMaxFillCount) {
        engine::Debug::Errorf("GameUtils.RandomIntNotRepeat: the range {} to {} holds more than {} numbers", min, max,
                              kMaxFillCount);
        return set;
    }
    // Exactly n calls on a set that starts empty. One call more would find the set full, clear it
    // and leave a single number.
    for (long long i = 0; i < n; ++i) RandomIntNotRepeat(min, max, set);
    return set;
}

// ---- Numbers -------------------------------------------------------------------

bool GameUtils::IsPlaying(const engine::Animator* animator, const std::string& name, int layerIndex) {
    if (!animator) return false;
    // Both states are checked during a blend, so a state counts as playing from the start of the
    // transition into it until the end of the transition out of it.
    if (animator->IsInTransition(layerIndex))
        return animator->GetNextAnimatorStateInfo(layerIndex).IsName(name) ||
               animator->GetCurrentAnimatorStateInfo(layerIndex).IsName(name);
    return animator->GetCurrentAnimatorStateInfo(layerIndex).IsName(name);
}

bool GameUtils::CompareAbs(float num, float reference) {
    if (reference > 0.0f && num > reference) return true;
    if (reference < 0.0f && num < reference) return true;
    return floatEquals(reference, 0.0f);
}

// The tolerance follows the physics step, so changing that step also changes what counts as equal
// here and in CompareAbs.
bool GameUtils::floatEquals(float a, float b) { return std::fabs(a - b) <= engine::Time::FixedDeltaTime() * 0.5f; }

std::vector<int> GameUtils::getIntList(const std::string& value) {
    std::vector<int> out;
    out.reserve(value.size());
    for (char c : value) {
        if (c < '0' || c > '9') {
            engine::Debug::Errorf("GameUtils.getIntList: '{}' holds a character that is not a digit", Shown(value));
            // Digits collected so far are dropped, so "12a" gives an empty list, as does "-5"
            // because of its sign. An empty text also gives an empty list, but without an error.
            return {};
        }
        out.push_back(c - '0');
    }
    return out;
}

// ---- Files ---------------------------------------------------------------------

std::filesystem::path GameUtils::PersistentFile(const std::string& name, const char* extension, const char* caller) {
    // The name is checked before the folder, so a bad name is reported as such even when no folder
    // is set. Callers must test the result with empty() before using it.
    if (const char* reason = UnsafeNameReason(name)) {
        engine::Debug::Errorf("GameUtils.{}: refusing the file name '{}': {}", caller, Shown(name), reason);
        return {};
    }
    const std::filesystem::path& folder = engine::Application::PersistentDataPath();
    if (folder.empty()) {
        engine::Debug::Errorf("GameUtils.{}: no persistent-data folder is set", caller);
        return {};
    }
    // The extension is added to the name as text, so a dot in the name survives: "a.b" becomes
    // "a.b.png".
    return folder / (name + extension);
}

void GameUtils::LogPath(const std::filesystem::path& path) { engine::Debug::Log(path.string()); }

bool GameUtils::WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes, const char* caller) {
    // Written beside the target and renamed over it, so that a failed write
    // never leaves a cut-off file in place of the old one.
    std::filesystem::path temp = path;
    // Appending keeps the temporary file in the target's folder, so the rename does not have to
    // cross file systems.
    temp += ".writing";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, and a full disk may only show up then, so the stream is
        // tested after the close. The test also catches a failed open.
        out.close();
        if (!out) {
            std::error_code ignored;
            // The error-code overload does not throw, and its own code is discarded so that the
            // message reports the write failure rather than the cleanup.
            std::filesystem::remove(temp, ignored);
            engine::Debug::Errorf("GameUtils.{}: cannot write {}", caller, path.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        engine::Debug::Errorf("GameUtils.{}: cannot replace {}: {}", caller, path.string(), ec.message());
        return false;
    }
    return true;
}

std::optional<std::string> GameUtils::ReadFileIfPresent(const std::filesystem::path& path, const char* caller) {
    std::error_code ec;
    // A missing file is a normal case and returns without a log entry; the failures below are
    // logged.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // The size is checked before anything is read, so an oversized file costs no memory.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        engine::Debug::Errorf("GameUtils.{}: {} is unreadable or larger than {} bytes", caller, path.string(),
                              kMaxFileBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Debug::Errorf("GameUtils.{}: cannot open {}", caller, path.string());
        return std::nullopt;
    }
    // Stream-buffer iterators copy bytes unchanged, whitespace included, which PNG data needs. An
    // empty file yields an empty string, not nullopt, so callers can tell it from a missing one.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        engine::Debug::Errorf("GameUtils.{}: cannot read {}", caller, path.string());
        return std::nullopt;
    }
    return bytes;
}

// LoadFromXml is a template in the header; logging from here spares the header the debug include.
void GameUtils::ReportBadXml(const std::filesystem::path& path, const std::string& reason) {
    engine::Debug::Errorf("GameUtils.LoadFromXml: {} cannot be read: {}", path.string(), reason);
}

bool GameUtils::SaveTexture(const engine::Texture2D* texture, const std::string& toFileNameFullPath) {
    if (!texture) return false;
    // Encoding finishes before the file is touched, so a failed encode leaves an existing picture
    // as it was.
    const std::vector<uint8_t> png = texture->EncodeToPNG();
    if (png.empty()) {
        engine::Debug::Errorf("GameUtils.SaveTexture: the texture could not be encoded for {}", toFileNameFullPath);
        return false;
    }
    return WriteFileReplacing(toFileNameFullPath,
                              std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), "SaveTexture");
}

std::shared_ptr<engine::Texture2D> GameUtils::GetTexture(const std::string& toFileNameFullPath) {
    std::optional<std::string> bytes = ReadFileIfPresent(toFileNameFullPath, "GetTexture");
    if (!bytes) return nullptr;
    // The 2 by 2 size is only a placeholder; LoadImage replaces it with the picture's own size.
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    if (!texture->LoadImage(data)) {
        engine::Debug::Errorf("GameUtils.GetTexture: {} is not a usable PNG picture", toFileNameFullPath);
        return nullptr;
    }
    return texture;
}

bool GameUtils::RemoveTexture(const std::string& toFileNameFullPath) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(toFileNameFullPath, ec)) return false;
    if (!std::filesystem::remove(toFileNameFullPath, ec) || ec) {
        engine::Debug::Errorf("GameUtils.RemoveTexture: cannot delete {}: {}", toFileNameFullPath, ec.message());
        return false;
    }
    return true;
}

std::shared_ptr<engine::Texture2D> GameUtils::GetTextureFrom(const std::string& name) {
    std::filesystem::path path = PersistentFile(name, ".png", "GetTextureFrom");
    if (path.empty()) return nullptr;
    return GetTexture(path.string());
}

bool GameUtils::SaveTextureToPersistent(const engine::Texture2D* texture, const std::string& name) {
    std::filesystem::path path = PersistentFile(name, ".png", "SaveTextureToPersistent");
    if (path.empty()) return false;
    return SaveTexture(texture, path.string());
}

bool GameUtils::RemoveTextureToPersistent(const std::string& name) {
    std::filesystem::path path = PersistentFile(name, ".png", "RemoveTextureToPersistent");
    if (path.empty()) return false;
    return RemoveTexture(path.string());
}

std::shared_ptr<engine::Sprite> GameUtils::GetSprite(const std::string& name) {
    std::shared_ptr<engine::Texture2D> texture = GetTextureFrom(name);
    if (!texture) return nullptr;
    // The size is read before the call below, because std::move may empty the pointer before the
    // other arguments are evaluated.
    const engine::Rect whole(0.0f, 0.0f, static_cast<float>(texture->GetWidth()),
                             static_cast<float>(texture->GetHeight()));
    return engine::Sprite::Create(std::move(texture), whole, engine::Vector2(0.5f, 0.5f));
}

// ---- Get-free video bridge -------------------------------------------------------

bool GameUtils::IsGetFreeRewardVideoReady() { return QDUtils::IsGetFreeRewardVideoReady(true); }

void GameUtils::PlayGetFreeRewardVideo(const std::string& getFreeLockKey, std::function<void()> callBack) {
    if (RewardedVideoShower()) {
        // Works on a copy, so a shower that installs another one while running does not destroy
        // the function being executed.
        std::function<void()> show = RewardedVideoShower();
        show();
    }
    s_GetFreeRewardVideoCallback = std::move(callBack);
    isReward = false;
    // Subscribed before the host is asked to play, so an event raised within that call is still
    // received. Tokens are kept in lists because a second request before the close subscribes
    // again, and the close has to remove them all.
    s_rewardTokens.push_back(QDUtils::OnGetFreeRewardVideoCallback.Add(&GameUtils::RewardVideoCallback));
    s_closeTokens.push_back(QDUtils::OnGetFreeRewardVideoClose.Add(&GameUtils::CloseVideoCallback));
    QDUtils::PlayGetFreeRewardVideo(getFreeLockKey, true);
}

// Only records the reward; the payout waits for the close event.
void GameUtils::RewardVideoCallback(const std::string& /*getFreeLockKey*/, int /*rewarded*/) { isReward = true; }

void GameUtils::CloseVideoCallback(const std::string& /*getFreeLockKey*/, int /*rewarded*/) {
    // Back to idle before the callback runs, so that a callback that starts
    // another video keeps that video's callback and subscriptions.
    std::function<void()> callback = std::move(s_GetFreeRewardVideoCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    s_GetFreeRewardVideoCallback = nullptr;
    // Saved before the flag is cleared, since the decision to call back comes last. A video closed
    // without a reward drops its callback.
    const bool rewarded = isReward;
    isReward = false;
    for (auto token : s_rewardTokens) QDUtils::OnGetFreeRewardVideoCallback.Remove(token);
    for (auto token : s_closeTokens) QDUtils::OnGetFreeRewardVideoClose.Remove(token);
    s_rewardTokens.clear();
    s_closeTokens.clear();
    if (callback && rewarded) callback();
}

// Drops a waiting callback without calling it and unsubscribes, so a late close event finds no
// handler. The installed video shower is kept.
void GameUtils::ResetStatics() {
    s_IsCoinsAdsRemoved = true;
    s_GetFreeRewardVideoCallback = nullptr;
    isReward = false;
    for (auto token : s_rewardTokens) QDUtils::OnGetFreeRewardVideoCallback.Remove(token);
    for (auto token : s_closeTokens) QDUtils::OnGetFreeRewardVideoClose.Remove(token);
    s_rewardTokens.clear();
    s_closeTokens.clear();
}

// Hooks ResetStatics into the player's reset, so game code need not call it.
ENGINE_ON_LINK(GameUtils) {
    engine::Player::AddResetHandler([] { GameUtils::ResetStatics(); });
}

}  // namespace NORVA
