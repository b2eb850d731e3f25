#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>

namespace engine {

// The table of the 32 layer names. The built-in names are always there;
// further names come from the data folder's layers.json ({"8": "DragObjectCollider"})
// or from code.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;

    // The layer of that name, or -1.
    static int NameToLayer(const std::string& name);
    // The name of a layer, or empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a user layer (8..31; the built-in layers keep their names). Returns
    // whether the name was taken.
    static bool SetLayerName(int layer, const std::string& name);
    // Reads {"index": "name", ...}; returns false (with a log line) when the
    // file exists but cannot be used. A missing file is not an error.
    static bool LoadFile(const std::filesystem::path& file);
    // Back to the built-in names only.
    static void ResetToBuiltIn();
    // A bit mask of the named layers (unknown names are skipped).
    static int GetMask(std::initializer_list<std::string> names);
};

}  // namespace engine
