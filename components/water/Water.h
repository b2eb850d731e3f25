#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace NORVA {

// A water surface: a flat grid mesh on its object, wave settings handed to
// the object's water material, and a refraction camera that follows the main
// camera and renders everything but water into the material's "_RefractionTex".
// The refraction camera is found by name, so water objects of one name share it.
class Water : public engine::Script {
    ENGINE_TYPE(Water, engine::Script)
public:
    static constexpr const char* kCameraSuffix = "______norva_refraction_camera";

    int TileWidth = 10;
    int TileHeight = 10;
    float TileScale = 1.0f;
    float WaveAmplitude = 2.0f;
    float WaveFrequency = 1.0f;
    float WaveSteepness = 10.0f;
    float WaveSpeed = 1.0f;
    float WaveDirection = 0.0f;
    float RenderTexturePrecision = 1.0f;

    void ResetMesh();
    void ResetWave();
    void ResetRefractionTexture();

    engine::Camera* RefractionCamera() const { return mRefractionCamera.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindOrMakeRefractionCamera();

    engine::Ref<engine::Camera> mRefractionCamera;
    engine::Ref<engine::Material> mMaterial;
    bool mWarnedNoMainCamera = false;
};

}  // namespace NORVA
