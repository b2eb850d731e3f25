#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace NORVA {

// Helpers shared by the dressable roles (princess, prince, horse). The roles
// have no common base; these are the parts of work they do alike.
class RoleUtils {
public:
    RoleUtils() = delete;

    static constexpr const char* kShadowTemplate = "Entities/Items/Prefab/shadow";
    static constexpr const char* kCleanTexture = "Entities/Character/Texture/clean";

    // Splits at every `sep`; the empty text gives one empty part.
    static std::vector<std::string> Split(const std::string& text, char sep);
    static bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
    static bool Contains(std::string_view text, std::string_view part) {
        return text.find(part) != std::string_view::npos;
    }
    // The text from the last "_" on ("Hair_05" -> "_05"); empty without one.
    static std::string SuffixFromLastUnderscore(const std::string& key);

    // Replaces one entry of the renderer's material list and sets the list
    // back; the other entries stay the very same material objects. A null
    // material or an index outside the list changes nothing (logged).
    static void ReplaceMaterialAt(engine::Renderer* renderer, int index, engine::AssetRef<engine::Material> material,
                                  const std::string& who);
    // The material at `resName` put into slot `index`; nothing when it cannot be loaded.
    static void LoadMaterialAt(engine::Renderer* renderer, int index, const std::string& resName,
                               const std::string& who);
    // The main texture of `material` := the picture at `texturePath`; nothing
    // when either is missing (the loader logs the missing picture).
    static void SetMainTexture(engine::Material* material, const std::string& texturePath);
    // Sets the main texture of slot `index` on a private copy of that slot's
    // material, so a material shared with other meshes (or cached by the
    // loader) is never changed.
    static void SetMainTextureOnOwnCopy(engine::Renderer* renderer, int index, const std::string& texturePath,
                                        const std::string& who);

    // Every active transform of `root`'s subtree, `root` included, in hierarchy order.
    static std::vector<engine::Ref<engine::Transform>> CollectBones(engine::GameObject* root);
    // The live ones as plain pointers, for the skin binding.
    static std::vector<engine::Transform*> LiveBones(const std::vector<engine::Ref<engine::Transform>>& bones);

    // The first child of `parent` that is not already marked for destruction.
    static engine::GameObject* FirstLiveChild(engine::Transform* parent);
    // Marks an object for destruction (null is ignored).
    static void DestroyObject(engine::GameObject* go);

    // The effect point of that name below `root`, looked up once and cached
    // (a name that finds nothing is cached as empty).
    static engine::GameObject* FindEffectPoint(std::map<std::string, engine::Ref<engine::GameObject>>& cache,
                                               engine::GameObject* root, const std::string& name);
    // The change effects of an item row: `effectNames` and `effectPoints`
    // are ","-lists paired by position; each effect plays under its point
    // (at the scene root when the point is missing), is destroyed after
    // 5 seconds and plays its sound. Nothing when either list is empty.
    static void ShowChangeEffects(std::map<std::string, engine::Ref<engine::GameObject>>& cache,
                                  engine::GameObject* root, const std::string& effectNames,
                                  const std::string& effectPoints);

    // The ground shadow: the shadow template under `role`, layer copied,
    // scale (1.2, 1, 1.6), colour (1, 1, 1, 0). Null when the template is missing.
    static engine::GameObject* MakeShadow(engine::GameObject* role);
    // Shown, then its colour tweens to (1, 1, 1, 0.2) in 0.3 s (running
    // tweens on the material are killed first).
    static void ShowShadow(engine::GameObject* shadow);
    // Its colour tweens to (1, 1, 1, 0) over `duration`, then it is hidden.
    static void HideShadow(engine::GameObject* shadow, float duration);
    static engine::Material* ShadowMaterial(engine::GameObject* shadow);
};

}  // namespace NORVA
