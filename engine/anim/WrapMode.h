#pragma once

namespace engine {

// How a clip's time maps onto the clip once it runs past its length.
// Default follows the clip's own loop flag (Loop when set, Once otherwise).
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

}  // namespace engine
