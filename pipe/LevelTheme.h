#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Material;
}

namespace PipeGame {

struct ColorSet {
    engine::Color mainColor = engine::Color::White();
    engine::Color lightColor = engine::Color::White();
};
void from_json(const nlohmann::json& j, ColorSet& c);

// A level's random colours: three different sets of the list colour the
// blocks (and the fill bar), the obstacles and the sky.
class LevelTheme : public engine::Script {
    ENGINE_TYPE(LevelTheme, engine::Script)
public:
    engine::Ref<engine::Image> fill;
    std::shared_ptr<engine::Material> background;
    std::shared_ptr<engine::Material> pipe;
    std::shared_ptr<engine::Material> obstacles;
    std::vector<ColorSet> listOfColors;

    static void UpdateColors(const ColorSet& colorSet, engine::Material* material);
    static void UpdateSky(const ColorSet& colorSet, engine::Material* material);

protected:
    void Awake() override;
};

}  // namespace PipeGame
