#include "RoleTestData.h"

#include <fstream>
#include <set>

#include <unistd.h>

#include "characters/DefaultDressupTemplate.h"
#include "characters/DressupTemplate.h"
#include "characters/RoleUtils.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "framework/QDUtils.h"
#include "fixtures/EngineTest.h"

namespace fs = std::filesystem;
using NORVA::RoleUtils;

namespace roletest {
namespace {

// Build sets this before any writer runs, because the writers join their relative paths onto it.
fs::path g_res;

void WriteFile(const std::string& path, const std::string& ext, const std::string& text) {
    const fs::path file = g_res / (path + ext);
    // An existing file wins: bundled resources copied earlier stay as they are, and a name shared
    // by several rows is written once.
    if (fs::exists(file)) return;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void Picture(const std::string& path) {
    // Encoded on the first call and reused, since hundreds of rows can ask for the same white
    // pixel.
    static const std::vector<uint8_t> png = [] {
        engine::Texture2D t(1, 1);
        t.Fill(engine::Color(1, 1, 1, 1));
        return t.EncodeToPNG();
    }();
    WriteFile(path, ".png", std::string(png.begin(), png.end()));
}

void MaterialFile(const std::string& path) { WriteFile(path, ".json", R"({"material": {"shader": "Unlit/Texture"}})"); }

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name comes back:
// "dress_01" stays, "Entities/DressUp/Prefab/hair_16" gives "hair_16".
std::string Leaf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

void PlainTemplate(const std::string& path) {
    WriteFile(path, ".json", R"({"object": {"name": ")" + Leaf(path) + R"("}})");
}

// Unlike PlainTemplate, the root carries a SpringSkeleton with one bone entry.
void HairTemplate(const std::string& path) {
    WriteFile(path, ".json",
              R"({"object": {"name": ")" + Leaf(path) +
                  R"(", "components": [{"type": "SpringSkeleton", "mSpringBones": [{"Radius": 0.1}]}]}})");
}

// A template root holding one skinned mesh child named like the resource.
void SkinnedTemplate(const std::string& path) {
    const std::string leaf = Leaf(path);
    WriteFile(
        path, ".json",
        R"({"object": {"name": ")" + leaf + R"(", "children": [{"name": ")" + leaf +
            R"(", "components": [{"type": "SkinnedMeshRenderer", "materials": [{"shader": "Unlit/Texture"}]}]}]}})");
}

// Picks the kind of placeholder from the slot type. A type that matches no branch, such as Coat or
// Hair_M, writes nothing.
void ForType(const std::string& type, const std::string& res) {
    // A default row may name no resource; an empty template name would otherwise end up as a file
    // called just ".json".
    if (res.empty()) return;
    static const std::set<std::string> materials = {"Brow",  "Eyes",      "Eyelash", "Earring", "Glove",
                                                    "Shoes", "HorseEyes", "Shirt",   "Chest",   "Bracelets"};
    static const std::set<std::string> pictures = {"Eyeline",   "Eyeshadow", "Blusher", "Lipstick", "Lipgloss",
                                                   "Facepaint", "HorseSkin", "Tattoo",  "Skin_M",   "Skin"};
    if (materials.count(type)) {
        for (const auto& p : RoleUtils::Split(res, ',')) MaterialFile(p);
    } else if (pictures.count(type)) {
        for (const auto& p : RoleUtils::Split(res, ',')) Picture(p);
    } else if (type == "Makeup") {
        const auto parts = RoleUtils::Split(res, ',');
        // A makeup list holds bare names, and position 1 is the only material.
        // "brow_02_d,eyes_02,eyelash_02_d" gives Texture/brow_02_d.png, Materials/eyes_02.json and
        // Texture/eyelash_02_d.png.
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i == 1) MaterialFile("Entities/Character/Materials/" + parts[i]);
            else Picture("Entities/Character/Texture/" + parts[i]);
        }
    } else if (type == "Hair") {
        HairTemplate(res);
    } else if (type == "Crown" || type == "Head" || type == "Horsetail") {
        PlainTemplate(res);
    } else if (type == "Necklace" || type == "Dress") {
        // These rows hold bare names, so the folder is added here; the other template types
        // already carry a full path.
        SkinnedTemplate("Entities/Character/Prefab/" + res);
    } else if (type == "Mane" || type == "HorseCoat" || type == "Leg") {
        SkinnedTemplate(res);
    }
}

// The node names have to match the EffectPoint values of the horse rows, such as
// Horsetaileffectpos or Horseleg_L01. On the Horse mesh the material order is hoof 0, body 1, eyes
// 2.
const char* kHorseModel = R"({"object": {"name": "horse", "children": [
  {"name": "Horse", "components": [{"type": "SkinnedMeshRenderer", "materials": [
      {"name": "horse_hoof", "shader": "Unlit/Texture"}, {"name": "horse_body", "shader": "Unlit/Texture"},
      {"name": "horse_eyes", "shader": "Unlit/Texture"}]}]},
  {"name": "Bip001", "children": [
      {"name": "Bip001 Spine", "children": [
          {"name": "Bip001 Head", "children": [{"name": "Horsehead"}, {"name": "Horseheadeffectpos"},
                                               {"name": "Horsemaneeffectpos"}]},
          {"name": "Bip001 Tail", "children": [{"name": "Horsetail"}, {"name": "Horsetaileffectpos"}]},
          {"name": "Horseleg_L01"}, {"name": "Horseleg_R01"}, {"name": "Horseleg_L02"}, {"name": "Horseleg_R02"}]}]},
  {"name": "horsetattoo_back", "components": [{"type": "SkinnedMeshRenderer", "materials": [{"name": "tattoo_back", "shader": "Unlit/Texture"}]}]},
  {"name": "horsetattoo_front", "components": [{"type": "SkinnedMeshRenderer", "materials": [{"name": "tattoo_front", "shader": "Unlit/Texture"}]}]},
  {"name": "Horsebodyeffectpos"}
]}})";

void Build(const fs::path& root) {
    // A folder left by an earlier process with the same id must go first, because the recursive
    // copy below fails on files that already exist.
    fs::remove_all(root);
    g_res = root / "resources";
    fs::create_directories(g_res);
    fs::copy(fs::path(GAME_DATA_DIR) / "resources", g_res, fs::copy_options::recursive);
    for (const NORVA::DressupTemplate& row : NORVA::DressupTemplate::Dic()) {
        ForType(row.Type, row.ResName);
        for (const auto& e : RoleUtils::Split(row.EffectName, ','))
            if (!e.empty()) PlainTemplate(e);
    }
    // The slot is the part of the key after the colon, so "1001:Glove" is handled as "Glove".
    // Defaults need their own pass because they can name resources no item uses, such as glove_00.
    for (const NORVA::DefaultDressupTemplate& row : NORVA::DefaultDressupTemplate::Dic())
        ForType(row.key.substr(row.key.find(':') + 1), row.ResName);
    // On a case-sensitive file system the two spellings of clean are separate files; elsewhere the
    // second call finds the first file and returns.
    for (const char* p : {"Entities/Character/Texture/clean", "Entities/Character/Texture/Clean",
                          "Entities/Character/Texture/shoes_01_d"})
        Picture(p);
    WriteFile("Test/horse", ".json", kHorseModel);
}

}  // namespace

// Removes the folder when the test run ends.
struct BuiltFolder {
    fs::path path;
    ~BuiltFolder() {
        // The error_code overload keeps a failed removal from throwing, which in a destructor
        // would end the process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& DataFolder() {
    static const BuiltFolder folder = [] {
        // The process id keeps test programs running at the same time out of each other's folder.
        fs::path p = fs::temp_directory_path() / ("roles_data_" + std::to_string(::getpid()));
        Build(p);
        // Returned as a temporary so it is built directly in the static. A named copy destroyed on
        // return would delete the folder just built.
        return BuiltFolder{p};
    }();
    return folder.path;
}

void RoleTest::SetUp() {
    EngineTest::SetUp();
    mPreviousData = engine::Application::DataFolder();
    engine::Application::SetDataFolder(DataFolder());
    static int s_count = 0;
    // Process id plus a running count gives each test its own folder, so no stored preference
    // carries over.
    mPrefsFolder =
        fs::temp_directory_path() / ("roles_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(++s_count));
    fs::remove_all(mPrefsFolder);
    fs::create_directories(mPrefsFolder);
    engine::PlayerPrefs::Open(mPrefsFolder);
}

void RoleTest::TearDown() {
    // The engine is torn down while the store and data folder are still in place, and the store is
    // closed before its folder is deleted.
    EngineTest::TearDown();
    engine::PlayerPrefs::Close();
    engine::Application::SetDataFolder(mPreviousData);
    fs::remove_all(mPrefsFolder);
}

void RoleTest::ReopenPrefs() {
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(mPrefsFolder);
}

void RoleTest::Steps(int n) {
    for (int i = 0; i < n; ++i) engine::Player::Step(kFrame);
}

// Adding 0.5 rounds to the nearest frame, so half a second is 30 steps even if the division lands
// just below 30.
void RoleTest::StepSeconds(float seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5f)); }

engine::GameObject* Child(engine::GameObject* root, const std::string& name) {
    return NORVA::QDUtils::FindGameObjectByNameInAllChildren(root, name);
}

engine::Renderer* RendererOf(engine::GameObject* root, const std::string& name) {
    engine::GameObject* go = Child(root, name);
    return go ? go->GetComponent<engine::Renderer>() : nullptr;
}

std::string MaterialName(engine::GameObject* root, const std::string& mesh, int index) {
    engine::Renderer* r = RendererOf(root, mesh);
    engine::Material* m = r ? r->GetMaterialAt(index) : nullptr;
    return m ? m->GetName() : "<none>";
}

std::string TextureName(const engine::Material* m) {
    engine::Texture* t = m ? m->GetMainTexture() : nullptr;
    return t ? t->GetName() : "<none>";
}

std::string MainTextureAt(engine::GameObject* root, const std::string& mesh, int index) {
    engine::Renderer* r = RendererOf(root, mesh);
    return TextureName(r ? r->GetMaterialAt(index) : nullptr);
}

std::vector<std::string> LiveChildNames(engine::GameObject* go) {
    std::vector<std::string> names;
    if (!go) return names;
    for (engine::Transform* c : go->GetTransform()->Children())
        if (!c->GetGameObject()->IsDestroyRequested()) names.push_back(c->GetGameObject()->GetName());
    return names;
}

// Needs a non-null root, and unlike LiveChildNames it also counts objects already marked for
// destruction.
int CountNamed(engine::GameObject* root, const std::string& name) {
    int n = 0;
    root->GetTransform()->VisitSubtree([&](engine::Transform* t) {
        if (t->GetGameObject()->GetName() == name) ++n;
        return true;
    });
    return n;
}

}  // namespace roletest
