#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"

namespace engine {

// Something drawn with materials. `sharedMaterial(s)` are the materials as
// given, possibly shared with other renderers; GetMaterial(s) give this
// renderer its own copy of each on first access ("<name> (Instance)"), so
// that changes stay on this renderer. Enabled renderers on active objects are
// listed for the rasterizer (no scene search).
//
// Template fields: "material": a material resource path or an inline material
// object (see Material; renderers given equal inline values share one
// material, as they would share a material file); "materials": a list of those; "color": the colour of
// this renderer's own material (applied once a material is there, whatever
// the field order); "sortingOrder": int.
class Renderer : public Behaviour {
    ENGINE_TYPE(Renderer, Behaviour)
public:
    Renderer() = default;
    ~Renderer() override;

    Material* GetSharedMaterial() const;
    void SetSharedMaterial(AssetRef<Material> material);
    std::vector<Material*> GetSharedMaterials() const;
    void SetSharedMaterials(std::vector<AssetRef<Material>> materials);
    int GetMaterialCount() const { return static_cast<int>(mSlots.size()); }
    // The first material as this renderer's own copy (null without a material).
    Material* GetMaterial();
    // Sets the first material as this renderer's own (no copy is made of it).
    void SetMaterial(AssetRef<Material> material);
    std::vector<Material*> GetMaterials();
    // The material at a slot, shared or own as it stands now (null out of range).
    Material* GetMaterialAt(int index) const;

    int GetSortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }

    // World-space box of what is drawn (the object's position when empty).
    virtual Bounds GetBounds() const;

    // Enabled renderers on active objects, in enable order.
    static const std::vector<Renderer*>& AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        AssetRef<Material> material;
        bool own = false;
    };
    void ApplyPendingColor();

    std::vector<Slot> mSlots;
    int mSortingOrder = 0;
    std::optional<Color> mPendingColor;  // "color" from data, waiting for a material
    bool mRegistered = false;
};

}  // namespace engine
