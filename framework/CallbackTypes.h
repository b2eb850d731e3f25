#pragma once
#include <string>

#include "engine/core/Event.h"

namespace engine {
class GameObject;
}

namespace NORVA {

// The framework's plain multicast callbacks (listeners added and removed by
// identity, called in the order added).
using ED_Void = engine::Event<void()>;
using ED_Void_F = engine::Event<void(float)>;
using ED_Void_I = engine::Event<void(int)>;
using ED_Void_S = engine::Event<void(const std::string&)>;
using ED_Void_Go = engine::Event<void(engine::GameObject*)>;
template <typename R>
using ED_0Param_Return = engine::Event<R()>;
template <typename T>
using ED_1Param = engine::Event<void(T)>;
// The first type argument is the result.
template <typename R, typename T>
using ED_1Param_Return = engine::Event<R(T)>;
template <typename T1, typename T2>
using ED_2Param = engine::Event<void(T1, T2)>;

}  // namespace NORVA
