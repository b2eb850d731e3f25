/*
 * Loads the points and options that NVPathMove turns into a path tween.
 */
#include "components/motion/WaypointPath.h"

#include "engine/core/JsonMath.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(WaypointPath)

void WaypointPath::Reflect(engine::TypeBuilder<WaypointPath>& b) {
    b.Field("Waypoints", &WaypointPath::Waypoints);
    // The string "Linear" or the integer 0 selects Linear; other strings and integers give
    // CatmullRom, and other JSON types keep the present value.
    b.Field("Type", &WaypointPath::Type, [](WaypointPath& p, const nlohmann::json& j) {
        if (j.is_string())
            p.Type = j.get<std::string>() == "Linear" ? engine::PathType::Linear : engine::PathType::CatmullRom;
        else if (j.is_number_integer())
            p.Type = j.get<int>() == 0 ? engine::PathType::Linear : engine::PathType::CatmullRom;
    });
    b.Field("Local", &WaypointPath::Local);
}

}  // namespace NORVA
