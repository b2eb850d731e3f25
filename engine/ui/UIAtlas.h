#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// One sprite of an atlas: its rectangle in the atlas image and the borders
// (for sliced drawing) and paddings (transparent margins), in pixels.
struct UISpriteData {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int borderLeft = 0;
    int borderRight = 0;
    int borderTop = 0;
    int borderBottom = 0;
    int paddingLeft = 0;
    int paddingRight = 0;
    int paddingTop = 0;
    int paddingBottom = 0;
};

class UIAtlas;
class Texture2D;
using UIAtlasPtr = std::shared_ptr<UIAtlas>;

// A set of named sprites. Atlases are data files under data/resources, e.g.
// resources/UI/Atlases/Common.json:
//   {"name": "Common", "sprites": [{"name": "btn_back", "width": 96, "height": 96}, ...]}
// loaded by resource path ("UI/Atlases/Common") and cached; atlases can also
// be built in code and registered.
class UIAtlas {
public:
    explicit UIAtlas(std::string name = {}) : mName(std::move(name)) {}

    const std::string& GetName() const { return mName; }
    // The resource path it was loaded from (empty when built in code).
    const std::string& GetPath() const { return mPath; }
    // The atlas picture: a PNG resource path given by "texture" in the data
    // (sprite rectangles measured from the picture's top-left corner).
    // Loaded on first use; null when the atlas names none or it is missing.
    const std::string& GetTexturePath() const { return mTexturePath; }
    void SetTexturePath(const std::string& path);
    std::shared_ptr<Texture2D> GetTexture() const;
    void SetTexture(std::shared_ptr<Texture2D> texture);

    // Adds a sprite, replacing one of the same name.
    void AddSprite(const UISpriteData& sprite);
    // The sprite of that name, or null.
    const UISpriteData* GetSprite(const std::string& name) const;
    bool HasSprite(const std::string& name) const { return GetSprite(name) != nullptr; }
    const std::vector<UISpriteData>& GetSprites() const { return mSprites; }
    std::vector<std::string> GetListOfSprites() const;

    // Parses the data form; entries without a name are skipped with a
    // warning. Null (with an error naming `source`) when it is not an atlas.
    static UIAtlasPtr FromJson(const nlohmann::json& j, const std::string& source);
    // Loads resources/<path>.json once and caches it; null with an error when
    // the path is unsafe, missing or not an atlas.
    static UIAtlasPtr Load(const std::string& path);
    // A registered or loaded atlas by name or path; else tries Load(nameOrPath).
    static UIAtlasPtr Find(const std::string& nameOrPath);
    // Makes an atlas built in code findable by its name.
    static void Register(const UIAtlasPtr& atlas);
    // Forgets every cached and registered atlas (a reset does it too).
    static void ClearCache();

private:
    std::string mName;
    std::string mPath;
    std::string mTexturePath;
    mutable std::shared_ptr<Texture2D> mTexture;
    mutable bool mTextureTried = false;
    std::vector<UISpriteData> mSprites;
    std::unordered_map<std::string, size_t> mIndex;
};

}  // namespace engine
