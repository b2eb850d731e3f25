/*
 * Keeps one table of layer names shared by the whole program, indexed by layer number, where an
 * empty string marks an unnamed layer. It is filled with the built-in names on first use. LoadFile
 * hands its usable entries to SetLayerName, so names from a file meet the same range and duplicate
 * checks as names from code. Loading adds to the names already set; ResetToBuiltIn drops them.
 */
#include "engine/scene/Layers.h"

#include <array>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/runtime/Debug.h"

namespace engine {
namespace {
constexpr int kFirstUserLayer = 8;

std::array<std::string, Layers::kCount> BuiltIn() {
    std::array<std::string, Layers::kCount> names{};
    names[Layers::kDefault] = "Default";
    names[Layers::kTransparentFX] = "TransparentFX";
    names[Layers::kIgnoreRaycast] = "Ignore Raycast";
    names[Layers::kWater] = "Water";
    names[Layers::kUI] = "UI";
    return names;
}

std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = BuiltIn();
    return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so without this an empty name would match layer 3, the
    // first unnamed one.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

bool Layers::SetLayerName(int layer, const std::string& name) {
    if (layer < kFirstUserLayer || layer >= kCount) {
        Debug::LogWarning("Layers: layer " + std::to_string(layer) + " cannot be named (user layers are 8 to 31)");
        return false;
    }
    // An empty name gives -1 here, so it passes and clears the layer's name.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Debug::LogWarning("Layers: the name '" + name + "' is already layer " + std::to_string(existing));
        return false;
    }
    Names()[static_cast<size_t>(layer)] = name;
    return true;
}

bool Layers::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError("Layers: " + file.string() + " is not a JSON object of layer names");
        return false;
    }
    bool ok = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        int index = -1;
        try {
            size_t used = 0;
            index = std::stoi(it.key(), &used);
            // Stoi stops at the first non-digit: "8x" gives 8 with one of two characters used, and
            // is refused.
            if (used != it.key().size()) index = -1;
        } catch (const std::exception&) {
            index = -1;
        }
        if (index < 0 || !it.value().is_string()) {
            Debug::LogWarning("Layers: " + file.string() + ": skipping entry '" + it.key() + "'");
            ok = false;
            continue;
        }
        // The call runs even when ok is already false, so one bad entry doesn't stop later ones.
        ok &= SetLayerName(index, it.value().get<std::string>());
    }
    return ok;
}

void Layers::ResetToBuiltIn() { Names() = BuiltIn(); }

int Layers::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const auto& n : names) {
        int l = NameToLayer(n);
        // Water and UI give 1 << 4 | 1 << 5, which is 48.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

}  // namespace engine
