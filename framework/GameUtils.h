#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "framework/OrderedIntSet.h"
#include "framework/Singleton.h"
#include "framework/xml/XmlSerializer.h"

namespace engine {
class Animator;
}

namespace NORVA {

// The game's shared helpers: random draws on the process random source
// (engine::Random::Global(), injectable), draws without repetition, float
// comparison, textures and xml records in files, and the bridge that plays a
// rewarded "get free" video and calls back once when its reward was earned.
// All helpers are static; the component itself is the scene's
// PrefabSingleton.
//
// Files by name live directly in the persistent-data folder ("<name>.png",
// "<name>.xml"). Names that hold a path separator or "..", and any name
// while no persistent-data folder is set, are refused with an error.
class GameUtils : public PrefabSingleton<GameUtils> {
    ENGINE_TYPE(GameUtils, PrefabSingleton<GameUtils>)
public:
    GameUtils() = default;
    GameUtils(const GameUtils& other) = default;

    // ---- Random draws ----------------------------------------------------
    // Uniform from min to max, both included; one draw from the random
    // source. min > max logs an error and returns min without drawing.
    static int RandomInt(int min, int max);
    // Four bytes from the platform's cryptographic source as a
    // little-endian signed 32-bit number.
    static int GetRandomSeed();
    // RandomInt(min, max), negated when a first draw RandomInt(0, 1) gives 0.
    static int RandomIntOPP(int min, int max);
    // An even chance: RandomInt(0, 1) == 1.
    static bool Hit();
    // True when value is already in the set; otherwise adds it and returns false.
    static bool IsExit(OrderedIntSet& set, int value);
    // A number of the range not yet in the set, which is added. Once every
    // number of the range has been drawn the set is emptied first and a new
    // cycle starts. Reversed bounds are taken as the same range.
    static int RandomIntNotRepeat(int min, int max, OrderedIntSet& set);
    // A new set holding every number of the range, in the order drawn.
    // Ranges above kMaxFillCount numbers are refused (error, empty set).
    static OrderedIntSet RandomIntNotRepeat(int min, int max);
    static constexpr long long kMaxFillCount = 1 << 20;

    // A uniformly chosen element; the type's default, without drawing, for
    // an empty list.
    template <typename T>
    static T RandomList(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(RandomInt(0, static_cast<int>(list.size()) - 1))];
    }
    // The element at an index drawn by RandomIntNotRepeat(0, count - 1, set).
    template <typename T>
    static T RandomListNotRepeat(const std::vector<T>& list, OrderedIntSet& set) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(RandomIntNotRepeat(0, static_cast<int>(list.size()) - 1, set))];
    }

    // ---- Numbers -----------------------------------------------------------
    // True when num has passed reference on reference's side of zero; a
    // reference within half a fixed time step of zero always counts as passed.
    static bool CompareAbs(float num, float reference);
    // Whether the animator's layer plays the named state: during a transition
    // the next or the current state counts; false without an animator.
    static bool IsPlaying(const engine::Animator* animator, const std::string& name, int layerIndex);
    // |a - b| <= half the fixed physics time step.
    static bool floatEquals(float a, float b);
    // Each character as a one-digit number ("305" gives 3, 0, 5). Any
    // character that is not an ASCII digit: an error and an empty list.
    static std::vector<int> getIntList(const std::string& value);

    // ---- Textures in PNG files ---------------------------------------------
    // False for no texture or when the file cannot be written (error);
    // otherwise writes the PNG, replacing a file.
    static bool SaveTexture(const engine::Texture2D* texture, const std::string& toFileNameFullPath);
    // None when no file is there or it is not a usable PNG (error); otherwise
    // a new texture holding the file's picture at its size.
    static std::shared_ptr<engine::Texture2D> GetTexture(const std::string& toFileNameFullPath);
    // Deletes the file when it exists; whether it existed.
    static bool RemoveTexture(const std::string& toFileNameFullPath);
    static std::shared_ptr<engine::Texture2D> GetTextureFrom(const std::string& name);
    static bool SaveTextureToPersistent(const engine::Texture2D* texture, const std::string& name);
    static bool RemoveTextureToPersistent(const std::string& name);
    // A sprite over the whole picture of the PNG file by name, pivot at its
    // centre; none when the file is missing.
    static std::shared_ptr<engine::Sprite> GetSprite(const std::string& name);

    // ---- Records in xml files ----------------------------------------------
    // Writes the record to the xml file by name (replacing a file); the path
    // is logged. False when nothing was written: a refused name, no record,
    // or a write error (error).
    template <XmlRecord T>
    static bool SaveToXml(const std::string& filePath, const T* sourceObj) {
        std::filesystem::path path = PersistentFile(filePath, ".xml", "SaveToXml");
        if (path.empty()) return false;
        LogPath(path);
        if (!sourceObj) return false;
        return WriteFileReplacing(path, XmlSerializer::Serialize(*sourceObj), "SaveToXml");
    }
    template <XmlRecord T>
    static bool SaveToXml(const std::string& filePath, const T& sourceObj) {
        return SaveToXml(filePath, &sourceObj);
    }
    // The record in the xml file by name; none when the name is refused, no
    // file is there, or the file cannot be read as such a record (error).
    template <XmlRecord T>
    static std::optional<T> LoadFromXml(const std::string& filePath) {
        std::filesystem::path path = PersistentFile(filePath, ".xml", "LoadFromXml");
        if (path.empty()) return std::nullopt;
        std::optional<std::string> text = ReadFileIfPresent(path, "LoadFromXml");
        if (!text) return std::nullopt;
        std::string reason;
        std::optional<T> obj = XmlSerializer::Deserialize<T>(*text, &reason);
        if (!obj) ReportBadXml(path, reason);
        return obj;
    }
    // The xml text of the record.
    template <XmlRecord T>
    static std::string Serializer(const T& obj) {
        return XmlSerializer::Serialize(obj);
    }

    // The file by name in the persistent-data folder, or an empty path (with
    // an error naming `caller`) for a refused name or when no folder is set.
    static std::filesystem::path PersistentFile(const std::string& name, const char* extension, const char* caller);

    // ---- Coins by video and the get-free video bridge ------------------------
    static bool IsCoinsAdsRemoved() { return s_IsCoinsAdsRemoved; }
    static void SetCoinsAdsRemoved(bool value) { s_IsCoinsAdsRemoved = value; }
    static bool IsGetFreeRewardVideoReady();
    // Plays a rewarded video for the key and calls callBack once, when the
    // video closes after its reward was reported. A second call before the
    // close replaces the callback.
    static void PlayGetFreeRewardVideo(const std::string& getFreeLockKey, std::function<void()> callBack);
    // Handlers of the host's reward and close events.
    static void RewardVideoCallback(const std::string& getFreeLockKey, int rewarded);
    static void CloseVideoCallback(const std::string& getFreeLockKey, int rewarded);
    // Shows a rewarded video through the advertising facade; installed by
    // the advertising layer. Without one, the video request goes to the
    // native host only.
    static void SetRewardedVideoShower(std::function<void()> shower) { RewardedVideoShower() = std::move(shower); }
    static const std::function<void()>& GetRewardedVideoShower() { return RewardedVideoShower(); }
    // Back to the start-up state: coins by video removed, no video waiting.
    static void ResetStatics();

    // True at start-up: the coin dialog offers no coins for a video.
    static inline bool s_IsCoinsAdsRemoved = true;
    // The callback of the video in progress; empty when none.
    static inline std::function<void()> s_GetFreeRewardVideoCallback;
    // Whether the video in progress has reported its reward.
    static inline bool isReward = false;

private:
    static void LogPath(const std::filesystem::path& path);
    static bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes, const char* caller);
    static std::optional<std::string> ReadFileIfPresent(const std::filesystem::path& path, const char* caller);
    static void ReportBadXml(const std::filesystem::path& path, const std::string& reason);

    // Function-local: the advertising layer installs it at start-up.
    static std::function<void()>& RewardedVideoShower() {
        static std::function<void()> s_shower;
        return s_shower;
    }
    // Tokens of the bridge's subscriptions to the host's video events.
    static inline std::vector<engine::Event<void(const std::string&, int)>::Token> s_rewardTokens;
    static inline std::vector<engine::Event<void(const std::string&, int)>::Token> s_closeTokens;
};

}  // namespace NORVA
