#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationEvent.h"

namespace engine {

// The data of a state-machine animator, read from a resource:
// {"parameters": [{"name": "Run", "type": "bool"|"int"|"float"|"trigger", "default": v}],
//  "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
//    "states": [{"name": "Idle", "length": 1, "loop": true, "speed": 1,
//                "events": [{"time": 0.5, "function": "Step", "string": "a"}],
//                "behaviours": ["TypeName"]}],
//    "transitions": [{"from": "Idle" | "Any", "to": "Run", "hasExitTime": false,
//                     "exitTime": 0.9, "duration": 0.25,
//                     "conditions": [{"parameter": "Run", "mode": "If"|"IfNot"|"Greater"|
//                                     "Less"|"Equals"|"NotEqual", "threshold": 0}]}]}]}
// A transition's duration is normalized: a fraction of the source state's length.
class AnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultValue = 0.0f;
    };
    struct Condition {
        enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
        Mode mode = Mode::If;
        int parameter = -1;  // index into the parameters; -1 never holds
        float threshold = 0.0f;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = -1;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        std::vector<Condition> conditions;
    };
    struct State {
        std::string name;
        int32_t nameHash = 0;
        float length = 1.0f;
        bool loop = false;
        float speed = 1.0f;
        std::vector<AnimationEvent> events;
        std::vector<std::string> behaviours;
    };
    struct Layer {
        std::string name;
        float weight = 1.0f;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int FindState(int32_t hash) const;
    };

    // The controller at a resource path, parsed once and cached; null with a
    // warning when missing or malformed.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // Builds a controller from its JSON form (null when it is not an object).
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc);
    static void ClearCache();

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    int FindParameter(const std::string& name) const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
