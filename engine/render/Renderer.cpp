/*
 * Keeps a renderer's material slots and the list of enabled renderers. A slot holds a material and
 * a flag telling whether it belongs to this renderer; the shared setters clear the flag, while
 * GetMaterial and GetMaterials replace an unflagged material with a copy and set it. Template
 * fields fill the same slots, and a colour that arrives before its material waits for one.
 * OnEnable and OnDisable keep s_enabled in step, and the destructor unlists a renderer that is
 * still registered.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"

namespace engine {
namespace {
std::vector<Renderer*> s_enabled;

// A material written out in a renderer's values. Equal values give one
// material while a renderer holds it, as a material file does; one that was
// built with warnings is built again each time, so that each use says why.
std::shared_ptr<Material> InlineMaterial(const nlohmann::json& j, const Renderer& r) {
    struct Entry {
        nlohmann::json values;
        std::weak_ptr<Material> material;
    };
    // Keyed by the hash of the values; different values can share a hash, so the stored JSON is
    // compared as well. The weak pointers let a material die with its last holder, and a dead
    // entry is erased when a later lookup of the same hash passes it.
    static std::unordered_multimap<size_t, Entry> s_built;
    const size_t hash = std::hash<nlohmann::json>{}(j);
    auto [it, end] = s_built.equal_range(hash);
    while (it != end) {
        if (std::shared_ptr<Material> alive = it->second.material.lock()) {
            if (it->second.values == j) return alive;
            ++it;
        } else {
            it = s_built.erase(it);
        }
    }
    const uint64_t problems = Debug::ProblemCount();
    std::shared_ptr<Material> m = Material::FromJson(j, "renderer on '" + r.GetName() + "'");
    if (m && Debug::ProblemCount() == problems) s_built.emplace(hash, Entry{j, m});
    return m;
}

std::shared_ptr<Material> MaterialFromField(const nlohmann::json& j, const Renderer& r) {
    if (j.is_string()) return Material::Load(j.get<std::string>());
    if (j.is_object()) return InlineMaterial(j, r);
    Debug::LogWarning("renderer on '" + r.GetName() + "': a material must be a resource path or an object");
    return nullptr;
}
}  // namespace

ENGINE_IMPLEMENT_TYPE(Renderer)

void Renderer::Reflect(TypeBuilder<Renderer>& b) {
    b.FieldSetter("material", [](Renderer& r, const nlohmann::json& j) {
        if (j.is_null()) {
            r.SetSharedMaterial(nullptr);
            return;
        }
        // An unusable value gives null here and still replaces slot 0, while later slots stay as
        // they are.
        r.SetSharedMaterial(MaterialFromField(j, r));
        r.ApplyPendingColor();
    });
    b.FieldSetter("materials", [](Renderer& r, const nlohmann::json& j) {
        if (!j.is_array()) {
            Debug::LogWarning("renderer on '" + r.GetName() + "': 'materials' must be a list");
            return;
        }
        r.mSlots.clear();
        r.mSlots.reserve(j.size());
        // An unusable entry still takes a slot, holding null, so later materials keep their index:
        // in ["a", 5, "b"] the last one stays at slot 2.
        for (const auto& e : j) r.mSlots.push_back({MaterialFromField(e, r), false});
        r.ApplyPendingColor();
    });
    b.Field("color", &Renderer::mPendingColor, [](Renderer& r, const nlohmann::json& j) {
        r.mPendingColor = j.get<Color>();
        r.ApplyPendingColor();
    });
    b.Field("sortingOrder", &Renderer::mSortingOrder);
    // A copy shares the original's materials; instances made for it come later.
    b.CopyWith([](Renderer& dst, const Renderer& src) {
        dst.mSlots.reserve(src.mSlots.size());
        for (const Slot& s : src.mSlots) dst.mSlots.push_back({s.material, false});
    });
}

Renderer::~Renderer() {
    // A virtual call in a destructor does not reach derived classes, so this runs Renderer's own
    // OnDisable. Without it s_enabled would keep a dangling pointer.
    if (mRegistered) OnDisable();
}

void Renderer::ApplyPendingColor() {
    // Until both a colour and a first material are there, the colour keeps waiting. It is then set
    // through GetMaterial, so it lands on this renderer's own copy and not on the shared material.
    // The reset stops it from tinting a material assigned later.
    if (!mPendingColor || !GetSharedMaterial()) return;
    GetMaterial()->SetColor(*mPendingColor);
    mPendingColor.reset();
}

Material* Renderer::GetSharedMaterial() const { return mSlots.empty() ? nullptr : mSlots.front().material.Get(); }

void Renderer::SetSharedMaterial(AssetRef<Material> material) {
    if (mSlots.empty()) mSlots.emplace_back();
    mSlots.front() = {std::move(material), false};
}

std::vector<Material*> Renderer::GetSharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(mSlots.size());
    for (const Slot& s : mSlots) out.push_back(s.material.Get());
    return out;
}

void Renderer::SetSharedMaterials(std::vector<AssetRef<Material>> materials) {
    mSlots.clear();
    for (auto& m : materials) mSlots.push_back({std::move(m), false});
}

Material* Renderer::GetMaterial() {
    if (mSlots.empty()) return nullptr;
    Slot& s = mSlots.front();
    Material* shared = s.material.Get();
    if (!shared) return nullptr;
    if (!s.own) {
        // The copy and its name are taken while the slot still holds the original, because
        // assigning to the slot may release the last reference to it. The flag makes the next call
        // return this same copy.
        auto copy = std::make_shared<Material>(*shared);
        copy->SetName(shared->GetName() + " (Instance)");
        s = {std::move(copy), true};
    }
    return s.material.Get();
}

void Renderer::SetMaterial(AssetRef<Material> material) {
    if (mSlots.empty()) mSlots.emplace_back();
    // Read before the parameter is moved from. A null material leaves the slot unowned.
    const bool present = material.Get() != nullptr;
    mSlots.front() = {std::move(material), present};
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    out.reserve(mSlots.size());
    for (Slot& s : mSlots) {
        Material* shared = s.material.Get();
        if (shared && !s.own) {
            auto copy = std::make_shared<Material>(*shared);
            copy->SetName(shared->GetName() + " (Instance)");
            s = {std::move(copy), true};
        }
        out.push_back(s.material.Get());
    }
    return out;
}

Material* Renderer::GetMaterialAt(int index) const {
    if (index < 0 || index >= static_cast<int>(mSlots.size())) return nullptr;
    return mSlots[static_cast<size_t>(index)].material.Get();
}

Bounds Renderer::GetBounds() const {
    const Transform* t = GetTransform();
    return Bounds(t ? t->GetPosition() : Vector3::Zero(), Vector3::Zero());
}

// This is the live list: enabling or disabling a renderer while looping over it can invalidate the
// loop's iterators.
const std::vector<Renderer*>& Renderer::AllEnabled() { return s_enabled; }

void Renderer::OnEnable() {
    if (mRegistered) return;
    mRegistered = true;
    s_enabled.push_back(this);
}

void Renderer::OnDisable() {
    if (!mRegistered) return;
    mRegistered = false;
    s_enabled.erase(std::remove(s_enabled.begin(), s_enabled.end(), this), s_enabled.end());
}

}  // namespace engine
