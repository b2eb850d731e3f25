/*
 * Helpers with which a role changes its look: swapping a mesh's materials and textures, gathering
 * bones, playing change effects and fading the ground shadow. LoadMaterialAt and
 * SetMainTextureOnOwnCopy both finish in ReplaceMaterialAt, which hands the renderer a complete
 * new list, while SetMainTexture edits the material it is given. No state is kept here: the effect
 * point cache and the shadow object are passed in by the caller.
 */
#include "characters/RoleUtils.h"

#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "framework/Common.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::AssetRef;
using engine::GameObject;
using engine::Material;
using engine::Renderer;
using engine::Transform;

// Keeps empty parts, so positions in two paired lists stay aligned: "a,,b" gives "a", "" and "b",
// and an empty text gives one empty part.
std::vector<std::string> RoleUtils::Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The underscore stays in the result: "hair_01_28" gives "_28". A key without one gives the empty
// string.
std::string RoleUtils::SuffixFromLastUnderscore(const std::string& key) {
    const size_t at = key.find_last_of('_');
    return at == std::string::npos ? std::string() : key.substr(at);
}

void RoleUtils::ReplaceMaterialAt(Renderer* renderer, int index, AssetRef<Material> material, const std::string& who) {
    if (!renderer || !material) return;
    const int count = renderer->GetMaterialCount();
    if (index < 0 || index >= count) {
        engine::Debug::LogError(who + ": the mesh " + renderer->GetName() + " has no material " +
                                std::to_string(index));
        return;
    }
    // The list is set as a whole, so the other slots are refilled with their present materials and
    // only the one at index changes.
    std::vector<AssetRef<Material>> list;
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        list.emplace_back(i == index ? material : AssetRef<Material>(renderer->GetMaterialAt(i)));
    renderer->SetSharedMaterials(std::move(list));
}

void RoleUtils::LoadMaterialAt(Renderer* renderer, int index, const std::string& resName, const std::string& who) {
    if (!renderer) return;
    if (auto loaded = Material::Load(resName)) ReplaceMaterialAt(renderer, index, AssetRef<Material>(loaded), who);
}

void RoleUtils::SetMainTexture(Material* material, const std::string& texturePath) {
    if (!material) return;
    if (auto tex = engine::Texture2D::Load(texturePath)) material->SetMainTexture(AssetRef<engine::Texture>(tex));
}

void RoleUtils::SetMainTextureOnOwnCopy(Renderer* renderer, int index, const std::string& texturePath,
                                        const std::string& who) {
    if (!renderer) return;
    Material* current = renderer->GetMaterialAt(index);
    if (!current) {
        engine::Debug::LogError(who + ": the mesh " + renderer->GetName() + " has no material " +
                                std::to_string(index));
        return;
    }
    // Loaded before the copy is made, so a missing texture leaves the mesh as it was.
    auto tex = engine::Texture2D::Load(texturePath);
    if (!tex) return;
    // Other meshes may share this material; setting the texture on a copy keeps the change to this
    // renderer.
    auto copy = std::make_shared<Material>(*current);
    copy->SetMainTexture(AssetRef<engine::Texture>(tex));
    ReplaceMaterialAt(renderer, index, AssetRef<Material>(copy), who);
}

std::vector<engine::Ref<Transform>> RoleUtils::CollectBones(GameObject* root) {
    std::vector<engine::Ref<Transform>> bones;
    if (!root) return bones;
    // Returning false stops the descent, so active bones below an inactive object are left out as
    // well.
    root->GetTransform()->VisitSubtree([&bones](Transform* t) {
        if (!t->GetGameObject()->ActiveSelf()) return false;  // skip inactive branches
        bones.emplace_back(t);
        return true;
    });
    return bones;
}

// Drops destroyed bones and closes the gaps, so an index here may differ from the one in the
// input: A, destroyed, C becomes A, C.
std::vector<Transform*> RoleUtils::LiveBones(const std::vector<engine::Ref<Transform>>& bones) {
    std::vector<Transform*> live;
    live.reserve(bones.size());
    for (const auto& b : bones)
        if (Transform* t = b.Get()) live.push_back(t);
    return live;
}

// A child whose destruction has been requested can still be listed under its parent, so it is
// passed over.
GameObject* RoleUtils::FirstLiveChild(Transform* parent) {
    if (!parent) return nullptr;
    for (Transform* child : parent->Children()) {
        GameObject* go = child->GetGameObject();
        if (go && !go->IsDestroyRequested()) return go;
    }
    return nullptr;
}

void RoleUtils::DestroyObject(GameObject* go) {
    if (go && !go->IsDestroyRequested()) engine::Object::Destroy(go);
}

// Searches the subtree once per name. A failed search is cached too, as an empty reference, so
// that name keeps giving null. The cache is keyed by name alone and so must be used with one root.
GameObject* RoleUtils::FindEffectPoint(std::map<std::string, engine::Ref<GameObject>>& cache, GameObject* root,
                                       const std::string& name) {
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, engine::Ref<GameObject>(QDUtils::FindGameObjectByNameInAllChildren(root, name))).first;
    return it->second.Get();
}

void RoleUtils::ShowChangeEffects(std::map<std::string, engine::Ref<GameObject>>& cache, GameObject* root,
                                  const std::string& effectNames, const std::string& effectPoints) {
    if (effectNames.empty() || effectPoints.empty()) return;
    const std::vector<std::string> names = Split(effectNames, ',');
    const std::vector<std::string> points = Split(effectPoints, ',');
    // Names and points pair by position; points beyond the last name are ignored.
    for (size_t i = 0; i < names.size(); ++i) {
        // A name without a paired point plays at the scene root, like a missing point.
        GameObject* point = i < points.size() ? FindEffectPoint(cache, root, points[i]) : nullptr;
        Common::ShowParticles(names[i], point, 5.0f, true);
    }
}

Material* RoleUtils::ShadowMaterial(GameObject* shadow) {
    if (!shadow) return nullptr;
    Renderer* r = shadow->GetComponentInChildren<Renderer>(true);
    return r ? r->GetMaterial() : nullptr;
}

GameObject* RoleUtils::MakeShadow(GameObject* role) {
    if (!role) return nullptr;
    GameObject* shadow = QDUtils::InstantiatePrefab(kShadowTemplate, role, true);
    if (!shadow) return nullptr;
    shadow->GetTransform()->SetLocalScale(engine::Vector3(1.2f, 1.0f, 1.6f));
    // Starts fully transparent, so the shadow stays unseen until ShowShadow fades it in.
    if (Material* m = ShadowMaterial(shadow)) m->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    return shadow;
}

namespace {
engine::Tween TweenShadowColour(Material* m, const engine::Color& to, float duration) {
    return engine::TweenEngine::Main().To(
        m, [](Material* o) { return o->GetColor(); }, [](Material* o, engine::Color c) { o->SetColor(c); }, to,
        duration);
}
}  // namespace

void RoleUtils::ShowShadow(GameObject* shadow) {
    if (!shadow) return;
    shadow->SetActive(true);
    Material* m = ShadowMaterial(shadow);
    if (!m) return;
    // A fade-out still running would compete for the same colour and switch the shadow off when it
    // completed.
    engine::TweenEngine::Main().Kill(m);
    TweenShadowColour(m, engine::Color(1.0f, 1.0f, 1.0f, 0.2f), 0.3f);
}

void RoleUtils::HideShadow(GameObject* shadow, float duration) {
    if (!shadow) return;
    Material* m = ShadowMaterial(shadow);
    // Without a material there is nothing to fade, so the shadow goes at once.
    if (!m) {
        shadow->SetActive(false);
        return;
    }
    engine::TweenEngine::Main().Kill(m);
    // The shadow may be destroyed before the fade ends; the callback therefore holds a Ref and
    // tests it instead of keeping a raw pointer.
    engine::Ref<GameObject> keep(shadow);
    TweenShadowColour(m, engine::Color(1.0f, 1.0f, 1.0f, 0.0f), duration).OnComplete([keep] {
        if (GameObject* s = keep.Get()) s->SetActive(false);
    });
}

}  // namespace NORVA
