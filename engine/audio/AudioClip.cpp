/*
 * Finds clips by resource path in a JSON list of lengths and formats, and hands out raw pointers
 * to objects the cache owns. Load checks the path, discards results from a different data folder,
 * answers repeat requests from the cache and parses the list only when first needed. A pointer
 * from Load is valid until ClearCache or the first Load after the data folder changes; one from
 * Create lasts until ClearCache.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/ResourcePath.h"

namespace engine {
namespace {

struct ClipInfo {
    float length = 0.0f;
    int channels = 2;
    int frequency = 44100;
};

struct ClipCache {
    bool listLoaded = false;
    std::string listFolder;  // data folder the list was read from
    std::unordered_map<std::string, ClipInfo> list;
    // Held by unique_ptr so that a clip's address survives rehashing; callers keep raw pointers.
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> byPath;
    // Clips from Create, kept apart because they have no path and do not depend on the data
    // folder.
    std::vector<std::unique_ptr<AudioClip>> made;
};

ClipCache& Cache() {
    static ClipCache c;
    return c;
}

std::string LastPart(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ReadClipList(ClipCache& c) {
    c.list.clear();
    // Set before the file is opened, so a missing or malformed list is not read again on every
    // load.
    c.listLoaded = true;
    c.listFolder = Application::DataFolder().string();
    const auto file = Application::DataFolder() / AudioClip::kClipListFile;
    std::ifstream in(file, std::ios::binary);
    if (!in) return;  // no clip list: every load reports its missing clip
    // Parses without exceptions; a syntax error gives a discarded value.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogError("AudioClip: the clip list " + file.string() + " is not a JSON object");
        return;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        ClipInfo info;
        const nlohmann::json& v = it.value();
        const nlohmann::json* len = nullptr;
        // A bare number is the length alone, and the format keeps the ClipInfo defaults.
        if (v.is_number()) {
            len = &v;
        } else if (v.is_object()) {
            if (auto f = v.find("length"); f != v.end() && f->is_number()) len = &*f;
            if (auto f = v.find("channels"); f != v.end() && f->is_number_integer()) info.channels = f->get<int>();
            if (auto f = v.find("frequency"); f != v.end() && f->is_number_integer()) info.frequency = f->get<int>();
        }
        // -1 stands for a missing or non-numeric length and fails the range test below; a length
        // of 0 passes.
        double seconds = len ? len->get<double>() : -1.0;
        if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 1e7 || info.channels <= 0 || info.frequency <= 0) {
            Debug::LogWarning("AudioClip: bad entry \"" + ShownPath(it.key()) + "\" in the clip list");
            continue;
        }
        info.length = static_cast<float>(seconds);
        c.list[it.key()] = info;
    }
}

}  // namespace

ENGINE_IMPLEMENT_TYPE_EMPTY(AudioClip)

AudioClip::AudioClip(std::string name, float lengthSeconds, int channels, int frequency)
    : mLength(std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f),
      mChannels(channels > 0 ? channels : 1),
      mFrequency(frequency > 0 ? frequency : 44100) {
    mObjName = std::move(name);
}

AudioClip::~AudioClip() = default;

int AudioClip::GetSamples() const {
    // Computed in double and capped at the largest int: 3.2 seconds at 44100 gives 141120, while
    // 1e7 seconds at that rate would not fit.
    double samples = static_cast<double>(mLength) * mFrequency;
    return samples >= 2147483647.0 ? 2147483647 : static_cast<int>(samples);
}

AudioClip* AudioClip::Load(const std::string& resourcePath) {
    // Yields a reason for a refused path and null otherwise; it runs before the cache is
    // consulted.
    if (const char* why = UnsafeDataPathReason(resourcePath)) {
        Debug::LogError("AudioClip: refused path \"" + ShownPath(resourcePath) + "\": " + why);
        return nullptr;
    }
    ClipCache& c = Cache();
    if (c.listLoaded && c.listFolder != Application::DataFolder().native()) {
        // Another data folder: its clip list may say otherwise.
        c.byPath.clear();
        // Makes the list be read again below; clips made in code stay.
        c.listLoaded = false;
    }
    if (auto it = c.byPath.find(resourcePath); it != c.byPath.end()) return it->second.get();
    if (!c.listLoaded) ReadClipList(c);
    auto info = c.list.find(resourcePath);
    if (info == c.list.end()) {
        // Misses are not cached, so each attempt warns again.
        Debug::LogWarning("AudioClip: no clip at \"" + resourcePath + "\"");
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>(LastPart(resourcePath), info->second.length, info->second.channels,
                                            info->second.frequency);
    clip->mPath = resourcePath;
    // Taken before the move; handing over ownership does not move the clip itself.
    AudioClip* raw = clip.get();
    c.byPath.emplace(resourcePath, std::move(clip));
    return raw;
}

AudioClip* AudioClip::Create(const std::string& name, float lengthSeconds, int channels, int frequency) {
    auto clip = std::make_unique<AudioClip>(name, lengthSeconds, channels, frequency);
    AudioClip* raw = clip.get();
    Cache().made.push_back(std::move(clip));
    return raw;
}

// Destroys the clips, so no clip pointer may be used after this.
void AudioClip::ClearCache() {
    ClipCache& c = Cache();
    c.byPath.clear();
    c.made.clear();
    c.list.clear();
    c.listLoaded = false;
    c.listFolder.clear();
}

}  // namespace engine
