/*
 * Parses sprite lists from JSON into atlases and shares the loaded ones through a process-wide
 * cache. Within an atlas, a vector holds the sprites in order and a map leads from name to
 * position. Load fills the cache by path and by name and remembers the paths that failed; Find
 * looks in both maps before it falls back to Load. The picture is loaded separately, when
 * GetTexture is first called.
 */
#include "engine/ui/UIAtlas.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ResourcePath.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {
// The maps hold shared pointers, so clearing them does not destroy an atlas that a caller still
// keeps.
struct AtlasCache {
    std::map<std::string, UIAtlasPtr> byPath;
    std::map<std::string, UIAtlasPtr> byName;
    std::map<std::string, bool> failed;  // paths that could not be loaded, so they are reported once
};

AtlasCache& Cache() {
    static AtlasCache c;
    static bool s_hooked = false;
    // The reset handler is added once, on first use of the cache. The flag is set first, so a
    // nested call could not add a second one.
    if (!s_hooked) {
        s_hooked = true;
        Player::AddResetHandler([] { UIAtlas::ClearCache(); });
    }
    return c;
}

int IntOf(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    // Written as a negated range test so that NaN also yields 0. The limits keep the cast within
    // int, where an out-of-range double would be undefined behaviour; fractions are cut, so 12.7
    // becomes 12.
    if (!(v > -1e9 && v < 1e9)) return 0;
    return static_cast<int>(v);
}
}  // namespace

void UIAtlas::AddSprite(const UISpriteData& sprite) {
    auto it = mIndex.find(sprite.name);
    if (it != mIndex.end()) {
        // Replacing in place keeps the sprite's position, and since sprites are not erased, the
        // positions stored in mIndex stay valid.
        mSprites[it->second] = sprite;
        return;
    }
    mIndex.emplace(sprite.name, mSprites.size());
    mSprites.push_back(sprite);
}

const UISpriteData* UIAtlas::GetSprite(const std::string& name) const {
    auto it = mIndex.find(name);
    // The pointer leads into the vector, so it must not be kept across an AddSprite call, which
    // may reallocate the storage.
    return it == mIndex.end() ? nullptr : &mSprites[it->second];
}

std::vector<std::string> UIAtlas::GetListOfSprites() const {
    std::vector<std::string> out;
    out.reserve(mSprites.size());
    for (const auto& s : mSprites) out.push_back(s.name);
    return out;
}

UIAtlasPtr UIAtlas::FromJson(const nlohmann::json& j, const std::string& source) {
    if (!j.is_object()) {
        Debug::LogError("UIAtlas: " + source + " is not an atlas (expected an object)");
        return nullptr;
    }
    auto atlas = std::make_shared<UIAtlas>();
    if (auto n = j.find("name"); n != j.end() && n->is_string()) atlas->mName = n->get<std::string>();
    if (auto t = j.find("texture"); t != j.end() && t->is_string()) atlas->mTexturePath = t->get<std::string>();
    auto sprites = j.find("sprites");
    // A missing list rejects the whole atlas, while an empty list gives an atlas without sprites.
    if (sprites == j.end() || !sprites->is_array()) {
        Debug::LogError("UIAtlas: " + source + " has no \"sprites\" list");
        return nullptr;
    }
    for (const auto& s : *sprites) {
        auto n = s.is_object() ? s.find("name") : s.end();
        if (!s.is_object() || n == s.end() || !n->is_string() || n->get<std::string>().empty()) {
            Debug::LogWarning("UIAtlas: " + source + ": a sprite entry without a name is skipped");
            continue;
        }
        UISpriteData d;
        d.name = n->get<std::string>();
        d.x = IntOf(s, "x");
        d.y = IntOf(s, "y");
        // Negative sizes become 0, but positions, borders and paddings keep their sign.
        d.width = std::max(0, IntOf(s, "width"));
        d.height = std::max(0, IntOf(s, "height"));
        d.borderLeft = IntOf(s, "borderLeft");
        d.borderRight = IntOf(s, "borderRight");
        d.borderTop = IntOf(s, "borderTop");
        d.borderBottom = IntOf(s, "borderBottom");
        d.paddingLeft = IntOf(s, "paddingLeft");
        d.paddingRight = IntOf(s, "paddingRight");
        d.paddingTop = IntOf(s, "paddingTop");
        d.paddingBottom = IntOf(s, "paddingBottom");
        // When two entries share a name, the later one's data wins and the earlier one's place in
        // the order stays.
        atlas->AddSprite(d);
    }
    return atlas;
}

UIAtlasPtr UIAtlas::Load(const std::string& path) {
    AtlasCache& cache = Cache();
    if (auto it = cache.byPath.find(path); it != cache.byPath.end()) return it->second;
    // A failed path returns null without a new message until ClearCache runs, even if the file has
    // appeared since.
    if (cache.failed.count(path)) return nullptr;
    // Checked before ResolvePath, so a refused path is not looked up at all.
    if (const char* why = UnsafeDataPathReason(path)) {
        Debug::LogError("UIAtlas: refusing the path '" + ShownPath(path) + "': " + why);
        cache.failed[path] = true;
        return nullptr;
    }
    const std::filesystem::path file = Resources::ResolvePath(path, {".json"});
    if (file.empty()) {
        Debug::LogError("UIAtlas: no atlas at '" + path + "'");
        cache.failed[path] = true;
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions switched off, bad input gives a discarded value, which the next test catches
    // along with a file that did not open.
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!in || j.is_discarded()) {
        Debug::LogError("UIAtlas: cannot read '" + path + "' (not valid JSON)");
        cache.failed[path] = true;
        return nullptr;
    }
    UIAtlasPtr atlas = FromJson(j, path);
    if (!atlas) {
        cache.failed[path] = true;
        return nullptr;
    }
    atlas->mPath = path;
    if (atlas->mName.empty()) {
        const size_t slash = path.find_last_of('/');
        // An atlas without a name takes the last part of its path: "UI/Atlases/Common" becomes
        // "Common".
        atlas->mName = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    cache.byPath[path] = atlas;
    // emplace leaves an existing entry alone, so a registered or earlier atlas keeps the name; the
    // new one is still reachable by path.
    cache.byName.emplace(atlas->mName, atlas);
    return atlas;
}

UIAtlasPtr UIAtlas::Find(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    AtlasCache& cache = Cache();
    // A path match takes precedence over a name match.
    if (auto it = cache.byPath.find(nameOrPath); it != cache.byPath.end()) return it->second;
    if (auto it = cache.byName.find(nameOrPath); it != cache.byName.end()) return it->second;
    return Load(nameOrPath);
}

void UIAtlas::Register(const UIAtlasPtr& atlas) {
    if (!atlas) return;
    // Unlike Load, this replaces an atlas already known by the name. It uses the name held at this
    // moment.
    Cache().byName[atlas->mName] = atlas;
}

void UIAtlas::ClearCache() {
    AtlasCache& c = Cache();
    c.byPath.clear();
    c.byName.clear();
    c.failed.clear();
}

void UIAtlas::SetTexturePath(const std::string& path) {
    mTexturePath = path;
    mTexture.reset();
    // Clearing the flag lets GetTexture try again with the new path.
    mTextureTried = false;
}

std::shared_ptr<Texture2D> UIAtlas::GetTexture() const {
    if (!mTexture && !mTextureTried && !mTexturePath.empty()) {
        mTextureTried = true;  // a missing picture is reported once
        mTexture = Texture2D::Load(mTexturePath);
    }
    return mTexture;
}

void UIAtlas::SetTexture(std::shared_ptr<Texture2D> texture) {
    mTexture = std::move(texture);
    // Marking the load as tried makes a null texture stick, instead of GetTexture loading the
    // path's picture.
    mTextureTried = true;
}

}  // namespace engine
