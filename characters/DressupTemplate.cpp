#include "characters/DressupTemplate.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

namespace NORVA {

namespace {

// Two-digit item number as it ends the keys and resource names ("01").
std::string Nn(int n) { return fmt::format("{:02d}", n); }

// The princess's ground-shadow scale for a dress, as a 3-vector text.
std::string Scale3(std::string_view s) { return fmt::format("({0}, {0}, {0})", s); }

constexpr std::string_view kEraserRes = "Entities/Character/Texture/clean";
constexpr std::string_view kEraserEffect = "Particles/p001/clean";

// Hair item number -> hair template number (index 0 is item 01).
constexpr std::array<int, 28> kHairTemplate = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16, 17, 20,
                                               14, 22, 27, 12, 18, 21, 25, 15, 23, 26, 24, 13, 19, 28};

struct DressRow {
    std::string_view key;
    int templateNumber;
    std::string_view shadowScale;
};

// Dress rows in table order: item key, dress template number, shadow scale.
constexpr std::array<DressRow, 30> kDressRows = {{
    {"Dress_01", 1, "1.3"},      {"Dress_02", 2, "1.4"},      {"Dress_03", 3, "0.7"},  {"Dress_04", 4, "1.3"},
    {"Dress_05", 5, "1.3"},      {"Dress_06", 6, "0.7"},      {"Dress_07", 7, "1.3"},  {"Dress_08", 8, "0.7"},
    {"Dress_09", 9, "0.9"},      {"Dress_10", 10, "1.3"},     {"Dress_11", 11, "0.7"}, {"Dress_12", 15, "0.7"},
    {"Dress_13", 12, "1.3"},     {"Dress_14", 16, "0.7"},     {"Dress_15", 26, "1.3"}, {"Dress_16", 20, "0.9"},
    {"Dress_17", 23, "1.3"},     {"Dress_18", 13, "0.7"},     {"Dress_19", 22, "0.7"}, {"Dress_20", 24, "1.3"},
    {"Dress_21", 27, "1.3"},     {"Dress_22", 25, "0.9"},     {"Dress_23", 14, "0.7"}, {"Dress_24", 19, "1.3"},
    {"Dress_25", 17, "0.7"},     {"Dress_26", 18, "0.9"},     {"Dress_27", 21, "1.3"}, {"Dress_28", 28, "0.7"},
    {"RideDress_01", 29, "1.3"}, {"RideDress_02", 30, "0.7"},
}};

// Glove numbers whose right-hand effect is change009 (the rest use change008 twice).
bool GloveHasChange009(int n) {
    switch (n) {
        case 2:
        case 4:
        case 6:
        case 8:
        case 10:
        case 13:
        case 15:
        case 17:
        case 20: return true;
        default: return false;
    }
}

// The eleven face resources of one makeup preset, in MakeupFace order: brow,
// eyes, eyelash, eyeline L/R, eyeshadow L/R, blusher L/R, lipstick, face paint.
struct MakeupPreset {
    int brow, eyes, eyelash, eyelineL, eyelineR, eyeshadowL, eyeshadowR, blusherL, blusherR, lipstick, facepaint;
};

MakeupPreset MakeupPresetFor(int n) {
    MakeupPreset p{n, n, n, n, n, n, n, n, n, n, n};
    switch (n) {
        case 1: p.brow = 3; break;
        case 11: p.blusherL = p.blusherR = 10; break;
        case 14: p.lipstick = 12; break;
        case 15: p.lipstick = 11; break;
        case 18: p.lipstick = 1; break;
        case 19:
            p.eyeshadowL = 1;
            p.facepaint = 2;
            break;
        case 20: p.facepaint = 10; break;
        default: break;
    }
    return p;
}

std::string MakeupResName(const MakeupPreset& p) {
    // Lipstick presets use the lipgloss textures, as the Lipstick rows do.
    return fmt::format(
        "brow_{}_d,eyes_{},eyelash_{}_d,eyeline_{}_d,eyeline_{}_d,eyeshadow_{}_d,eyeshadow_{}_d,"
        "blusher_{}_d,blusher_{}_d,lipgloss_{}_d,facepaint_{}_d",
        Nn(p.brow), Nn(p.eyes), Nn(p.eyelash), Nn(p.eyelineL), Nn(p.eyelineR), Nn(p.eyeshadowL), Nn(p.eyeshadowR),
        Nn(p.blusherL), Nn(p.blusherR), Nn(p.lipstick), Nn(p.facepaint));
}

}  // namespace

// Columns: key, Type, LocationAdjust, ResName, EffectPoint, EffectName.
// Blocks by Type, each by ascending number; whole-table walkers (the prince
// role) rely on this order.
void DressupTemplate::BuildRows(TemplateRows<DressupTemplate>& rows) {
    // Skin: body then head texture. Skin_03 and Skin_04 swap their textures.
    for (int n = 1; n <= 4; ++n) {
        int tex = n == 3 ? 4 : n == 4 ? 3 : n;
        rows.Add(
            "Skin_" + Nn(n), "Skin", "",
            fmt::format("Entities/Character/Texture/princess_{0}_body_d,Entities/Character/Texture/princess_{0}_head_d",
                        Nn(tex)),
            "Epos1", "Particles/p001/makeupface01");
    }

    // Face materials.
    struct FaceBlock {
        std::string_view type;
        std::string_view res;
    };
    for (FaceBlock b : {FaceBlock{"Brow", "brow_"}, FaceBlock{"Eyes", "eyes_"}, FaceBlock{"Eyelash", "eyelash_"}}) {
        for (int n = 1; n <= 20; ++n)
            rows.Add(fmt::format("{}_{}", b.type, Nn(n)), std::string(b.type), "",
                     fmt::format("Entities/Character/Materials/{}{}", b.res, Nn(n)), "Epos1",
                     "Particles/p001/makeupface01");
    }

    // Painted face textures; the 21st row of each is the eraser. Lipstick
    // points at the lipgloss textures and Lipgloss at the lipstick ones.
    for (FaceBlock b :
         {FaceBlock{"Eyeline", "eyeline_"}, FaceBlock{"Eyeshadow", "eyeshadow_"}, FaceBlock{"Blusher", "blusher_"},
          FaceBlock{"Lipstick", "lipgloss_"}, FaceBlock{"Lipgloss", "lipstick_"}}) {
        for (int n = 1; n <= 20; ++n)
            rows.Add(fmt::format("{}_{}", b.type, Nn(n)), std::string(b.type), "",
                     fmt::format("Entities/Character/Texture/{}{}_d", b.res, Nn(n)), "", "");
        rows.Add(fmt::format("{}_21", b.type), std::string(b.type), "", std::string(kEraserRes), "",
                 std::string(kEraserEffect));
    }

    for (int n = 1; n <= 20; ++n)
        rows.Add("Facepaint_" + Nn(n), "Facepaint", "", "Entities/Character/Texture/facepaint_" + Nn(n) + "_d", "Epos2",
                 "Particles/p001/makeupface02");

    for (int n = 1; n <= 28; ++n)
        rows.Add("Hair_" + Nn(n), "Hair", "", "Entities/DressUp/Prefab/hair_" + Nn(kHairTemplate[n - 1]), "Epos4",
                 "Particles/p001/change004");

    for (int n = 1; n <= 20; ++n) {
        bool last = n == 20;
        rows.Add("Makeup_" + Nn(n), "Makeup", "", MakeupResName(MakeupPresetFor(n)), last ? "Epos5" : "Epos4",
                 last ? "Particles/p001/change005" : "Particles/p001/change004");
    }

    for (int n = 1; n <= 20; ++n)
        rows.Add("Earring_" + Nn(n), "Earring", "", "Entities/Character/Materials/eraring_" + Nn(n), "Epos2",
                 "Particles/p001/change007");

    // Necklace and Dress name templates the princess prefixes with her prefab folder.
    for (int n = 1; n <= 20; ++n)
        rows.Add("Necklace_" + Nn(n), "Necklace", "", "necklace_" + Nn(n), "Epos2", "Particles/p001/change003");

    for (int n = 1; n <= 20; ++n)
        rows.Add("Glove_" + Nn(n), "Glove", "", "Entities/Character/Materials/glove_" + Nn(n), "Epos5_L,Epos5_R",
                 GloveHasChange009(n) ? "Particles/p001/change008,Particles/p001/change009"
                                      : "Particles/p001/change008,Particles/p001/change008");

    for (const DressRow& d : kDressRows)
        rows.Add(std::string(d.key), "Dress", Scale3(d.shadowScale), "dress_" + Nn(d.templateNumber), "Epos3",
                 "Particles/p001/changedress");

    // Left then right; Bracelets_20 pairs bracelet 19 on the left with 20 on the right.
    for (int n = 1; n <= 20; ++n)
        rows.Add("Bracelets_" + Nn(n), "Bracelets", "",
                 fmt::format("Entities/Character/Materials/bracelet_{},Entities/Character/Materials/bracelet_{}",
                             Nn(n == 20 ? 19 : n), Nn(n)),
                 "Epos5_L,Epos5_R", "Particles/p001/change005,Particles/p001/change005");

    for (int n = 1; n <= 20; ++n)
        rows.Add("Shoes_" + Nn(n), "Shoes", "", "Entities/Character/Materials/shoes_" + Nn(n), "Epos3",
                 "Particles/p001/change009");

    for (int n = 1; n <= 20; ++n)
        rows.Add("Crown_" + Nn(n), "Crown", "_" + Nn(n), "Entities/DressUp/Prefab/crown_" + Nn(n), "Epos6",
                 "Particles/p001/change006");

    // Prince: Hair_M, Coat, Trousers and Shoes_M name child objects of his model.
    rows.Add("Hair_M01", "Hair_M", "", "hair_01", "", "");
    rows.Add("Shirt01", "Shirt", "", "Entities/Character/Materials/shirt_01", "", "");
    rows.Add("Chest01", "Chest", "", "Entities/Character/Materials/pants_01", "", "");
    rows.Add("Coat01", "Coat", "", "coat_01", "", "");
    rows.Add("Trousers01", "Trousers", "", "pants_01", "", "");
    rows.Add("Shoes_M01", "Shoes_M", "", "shoes_01", "", "");
    rows.Add("Skin_M01", "Skin_M", "", "Entities/Character/Texture/prince_01_d_01", "", "");

    // Horse.
    for (int n = 1; n <= 15; ++n)
        rows.Add("Horsecoat_" + Nn(n), "HorseCoat", "", "Entities/DressUp/Prefab/Horsecoat_" + Nn(n),
                 "Horsebodyeffectpos", "Particles/p002/horsebody");
    for (int n = 1; n <= 17; ++n)
        rows.Add("Horsehead_" + Nn(n), "Head", "", "Entities/DressUp/Prefab/Horsehead_" + Nn(n), "Horseheadeffectpos",
                 "Particles/p002/head");
    for (int n = 1; n <= 15; ++n)
        rows.Add("Horseleg_" + Nn(n), "Leg", "", "Entities/DressUp/Prefab/Horseleg_" + Nn(n),
                 "Horseleg_L02,Horseleg_R02,Horseleg_L01,Horseleg_R01",
                 "Particles/p002/legs,Particles/p002/legs,Particles/p002/legs,Particles/p002/legs");
    for (int n = 1; n <= 15; ++n)
        rows.Add("Horsemane_" + Nn(n), "Mane", "", "Entities/DressUp/Prefab/Horsemane_" + Nn(n), "Horsemaneeffectpos",
                 "Particles/p002/mane");
    for (int n = 1; n <= 15; ++n)
        rows.Add("Horsetail_" + Nn(n), "Horsetail", "", "Entities/DressUp/Prefab/Horsetail_" + Nn(n),
                 "Horsetaileffectpos", "Particles/p002/mane");
    // Tattoos alternate back and front by number.
    for (int n = 1; n <= 8; ++n) {
        rows.Add("Horsetattoo_back_d_" + Nn(n), "Tattoo", "", "Entities/Character/Texture/horsetattoo_back_d_" + Nn(n),
                 "Horsetaileffectpos", "Particles/p002/tattoo");
        rows.Add("Horsetattoo_front_d_" + Nn(n), "Tattoo", "",
                 "Entities/Character/Texture/horsetattoo_front_d_" + Nn(n), "Horseheadeffectpos",
                 "Particles/p002/tattoo");
    }
    for (int n = 1; n <= 15; ++n)
        rows.Add("Horseskin_" + Nn(n), "HorseSkin", "", "Entities/Character/Texture/Horse_d_" + Nn(n),
                 "Horsebodyeffectpos", "Particles/p002/horsebody");
    // The horse shares the princess's eye materials.
    for (int n = 1; n <= 20; ++n)
        rows.Add("Horseeyes_" + Nn(n), "HorseEyes", "", "Entities/Character/Materials/eyes_" + Nn(n),
                 "Horseheadeffectpos", "Particles/p002/head");
}

}  // namespace NORVA
