// The princess's painted makeup (paint surfaces grouped by slot, baking,
// PNG files) and her outfit snapshots.
#include <filesystem>
#include <optional>

#include "characters/PrincessRole.h"
#include "characters/RoleSnapshot.h"
#include "components/paint/RVCanvas.h"
#include "engine/render/Renderer.h"
#include "framework/GameUtils.h"

namespace NORVA {

using E = PrincessRole::E_DressUpType;

namespace {

// These names serve both as object names in the model and as picture file names, so changing one
// affects the mesh lookup and the files already saved.
const std::vector<std::string> kEyeline = {"eyeline_R", "eyeline_L"};
const std::vector<std::string> kEyeshadow = {"eyeshadow_R", "eyeshadow_L"};
const std::vector<std::string> kBlusher = {"blusher_R", "blusher_L"};
const std::vector<std::string> kLipstick = {"lipstick"};
// MakeUpMeshNames returns a reference, so even the empty result needs an object that outlives the
// call.
const std::vector<std::string> kNone;
// Every paint mesh once, for deleting the PNGs.
const std::vector<std::string> kAllMeshes = {"eyeline_R", "eyeline_L", "eyeshadow_R", "eyeshadow_L",
                                             "blusher_R", "blusher_L", "lipstick"};

// An exact match against the seven paint meshes: lipstick passes, brow does not.
bool IsMakeUpMesh(const std::string& name) {
    for (const std::string& m : kAllMeshes)
        if (m == name) return true;
    return false;
}

// A missing object or renderer gives null, so callers have one pointer to test.
engine::Material* MeshMaterial(engine::GameObject* go) {
    auto* renderer = go ? go->GetComponent<engine::Renderer>() : nullptr;
    return renderer ? renderer->GetMaterialAt(0) : nullptr;
}

}  // namespace

MakeUpElement::MakeUpElement(engine::GameObject* t, std::shared_ptr<engine::Texture2D> texture)
    : target(t), saveTexture(std::move(texture)) {}

// Sizes the bake target from the mesh's main texture: a texture of 512 by 256 gets a save texture
// of 512 by 256. Without a main texture saveTexture stays null, and SavePaint then skips this
// mesh.
MakeUpElement::MakeUpElement(engine::GameObject* t) : target(t) {
    const engine::Material* material = MeshMaterial(t);
    const engine::Texture* main = material ? material->GetMainTexture() : nullptr;
    if (main) saveTexture = std::make_shared<engine::Texture2D>(main->GetWidth(), main->GetHeight());
}

const std::vector<std::string>& PrincessRole::MakeUpMeshNames(E_DressUpType type) {
    switch (type) {
        case E::Eyeline: return kEyeline;
        case E::Eyeshadow: return kEyeshadow;
        case E::Blusher: return kBlusher;
        // Both lip slots paint on one mesh, so saving or loading either of them touches the same
        // surface.
        case E::Lipstick:
        case E::Lipgloss: return kLipstick;
        default: return kNone;
    }
}

void PrincessRole::InitMakeUp() {
    mMakeUpElements.clear();
    // Lipstick must stay last in this list: the Lipgloss entry below is made from back(), which
    // has to be the lipstick entry.
    for (E slot : {E::Eyeline, E::Eyeshadow, E::Blusher, E::Lipstick}) {
        std::vector<std::shared_ptr<MakeUpElement>> elements;
        for (const std::string& name : MakeUpMeshNames(slot)) {
            engine::GameObject* mesh = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), name);
            // A missing mesh only shortens its slot's list. The slot still gets an entry, so the
            // order that back() depends on holds.
            if (!mesh) {
                engine::Debug::LogWarning("PrincessRole.InitMakeUp: no paint mesh " + name);
                continue;
            }
            elements.push_back(std::make_shared<MakeUpElement>(mesh));
        }
        mMakeUpElements.emplace_back(slot, std::move(elements));
    }
    // Lipgloss paints on the lipstick mesh: the same element, not a copy.
    mMakeUpElements.emplace_back(E::Lipgloss, mMakeUpElements.back().second);
    // By now the element constructors have read the size of the main textures. The lipstick canvas
    // is visited twice, once for each slot that shares it.
    for (const auto& [slot, elements] : mMakeUpElements)
        for (const auto& element : elements)
            if (engine::GameObject* go = element->target.Get())
                if (auto* canvas = go->GetComponent<RVCanvas>()) canvas->SetDefaultCanvasMaterial();
}

// Bakes the canvases of one slot into their save textures in memory; files are written later by
// SaveMakeUp. A name that matches no painted slot does nothing and logs nothing.
void PrincessRole::SavePaint(const std::string& dressTypeStr) {
    for (const auto& [slot, elements] : mMakeUpElements) {
        if (ConversionDressUpToString(slot) != dressTypeStr) continue;
        for (const auto& element : elements) {
            engine::GameObject* go = element->target.Get();
            auto* canvas = go ? go->GetComponent<RVCanvas>() : nullptr;
            const engine::Material* material = canvas ? canvas->GetCanvasMaterial() : nullptr;
            // Baking needs a target texture and a canvas material with a main texture. When one is
            // missing, isSaved keeps its value and the slot's other meshes are still baked.
            if (!element->saveTexture || !material || !material->GetMainTexture()) {
                engine::Debug::LogWarning("PrincessRole.SavePaint: " + (go ? go->GetName() : std::string("a mesh")) +
                                          " has no paint surface with a main texture; not baked");
                continue;
            }
            canvas->SaveResultToTexture(element->saveTexture.get());
            // SaveMakeUp passes over elements without this flag, so a mesh that was never baked
            // does not replace its picture with an unfilled texture.
            element->isSaved = true;
        }
        return;
    }
}

bool PrincessRole::SaveMakeUp() {
    bool ok = true;
    for (const auto& [slot, elements] : mMakeUpElements)
        for (const auto& element : elements) {
            engine::GameObject* go = element->target.Get();
            if (!element->isSaved || !go) continue;
            // The call stands before "&& ok" so that one failed write does not stop the later
            // ones. A baked lipstick is written twice under the same name, because both lip slots
            // hold its element. With nothing baked the result is true.
            ok = GameUtils::SaveTextureToPersistent(element->saveTexture.get(), go->GetName()) && ok;
        }
    return ok;
}

void PrincessRole::ClearDressSave(const std::string& _roleKey) {
    RoleUtils::ClearSlotSaves<PrincessRole>(_roleKey);
    // The pictures are named by mesh, without a role key, so the same seven are removed whichever
    // role is passed.
    for (const std::string& name : kAllMeshes) GameUtils::RemoveTextureToPersistent(name);
}

// An unpainted slot is stored as one text, its worn key. A painted slot is stored as an array of
// mesh names, whose pictures are copied into the folder; with both pictures present, Eyeline holds
// eyeline_R and eyeline_L.
bool PrincessRole::SaveRolePList(const std::string& destDirectory) {
    const char* caller = "PrincessRole.SaveRolePList";
    const std::filesystem::path folder = RoleSnapshot::Folder(destDirectory, caller);
    if (folder.empty()) return false;
    engine::PListValue dict = engine::PListValue::Dict();
    dict.Add(RoleSnapshot::kRoleKeyEntry, engine::PListValue::String(mRoleKey));
    bool ok = true;
    RoleUtils::ForEachSlot<PrincessRole>([&](E slot) {
        // Returning from the callback does not end the slot loop, so after a failed copy the
        // remaining slots are passed over here. The result is then false and the list is not
        // written.
        if (!ok) return;
        if (!IsPaintedSlot(slot)) {
            const std::string key = QueryDress(slot);
            if (!key.empty()) dict.Add(ConversionDressUpToString(slot), engine::PListValue::String(key));
            return;
        }
        engine::PListValue names = engine::PListValue::Array();
        for (const std::string& name : MakeUpMeshNames(slot)) {
            // A mesh without a picture is normal and is left out; a failed copy is what counts as
            // an error.
            if (!RoleSnapshot::HasPicture(name)) continue;
            if (!RoleSnapshot::CopyPicture(name, folder, caller)) {
                ok = false;
                return;
            }
            names.items.push_back(engine::PListValue::String(name));
        }
        if (!names.items.empty()) dict.Add(ConversionDressUpToString(slot), std::move(names));
    });
    return ok && RoleSnapshot::Write(folder, dict, caller);
}

bool PrincessRole::LoadRolePList(const std::string& destDirectory) {
    const char* caller = "PrincessRole.LoadRolePList";
    const std::filesystem::path folder = RoleSnapshot::Folder(destDirectory, caller);
    if (folder.empty()) return false;
    const std::optional<engine::PListValue> dict = RoleSnapshot::Read(folder, caller);
    if (!dict) return false;
    for (const auto& [name, value] : dict->entries) {
        if (name == RoleSnapshot::kRoleKeyEntry) continue;
        const E slot = RoleSnapshot::SlotNamed<PrincessRole>(name);
        // The slot decides which kind of value is accepted, matching what SaveRolePList writes: an
        // array under Dress, for example, is skipped.
        const auto wanted = IsPaintedSlot(slot) ? engine::PListValue::Kind::Array : engine::PListValue::Kind::String;
        if (slot == E::Count || value.kind != wanted) {
            engine::Debug::LogWarning(std::string(caller) + ": skipping the entry '" + name + "'");
            continue;
        }
        if (!IsPaintedSlot(slot)) {
            // These two calls go around PutonDress, so mCurrentDresses and the saved keys keep
            // their values and the ride dress rules do not run.
            RemoveDress(slot);
            LoadNewDress(slot, value.text, false);
            continue;
        }
        for (const engine::PListValue& item : value.items) {
            // Only the paint meshes' own names become file and object names.
            if (item.kind != engine::PListValue::Kind::String || !IsMakeUpMesh(item.text)) {
                engine::Debug::LogWarning(std::string(caller) + ": skipping a picture name under '" + name + "'");
                continue;
            }
            engine::GameObject* mesh = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), item.text);
            auto* canvas = mesh ? mesh->GetComponent<RVCanvas>() : nullptr;
            if (!canvas) continue;
            const std::filesystem::path picture = folder / (item.text + ".png");
            std::error_code ec;
            // With the error code, a failed file check counts as no picture instead of throwing.
            if (std::filesystem::is_regular_file(picture, ec)) {
                engine::Material* material = canvas->GetCanvasMaterial();
                // Falls back to the mesh's first material when the canvas has none, so the picture
                // can still be shown.
                if (!material) material = MeshMaterial(mesh);
                if (auto texture = GameUtils::GetTexture(picture.string()); texture && material)
                    material->SetMainTexture(texture);
            }
            // The canvas is cleared whether or not a picture was found.
            canvas->Clear();
        }
    }
    return true;
}

bool PrincessRole::DeleteRolePList(const std::string& destDirectory) {
    return RoleSnapshot::Remove(destDirectory, "PrincessRole.DeleteRolePList");
}

}  // namespace NORVA
