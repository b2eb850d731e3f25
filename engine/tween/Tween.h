#pragma once
#include "engine/tween/TweenOptions.h"

namespace engine {

// Handle to a tween (or to any tween-like node, e.g. a sequence seen as a tween).
class Tween final : public TweenOptions<Tween> {
public:
    Tween() = default;
    Tween(const TweenHandle& other) : TweenOptions<Tween>(other) {}

private:
    friend class TweenEngine;
    explicit Tween(const std::shared_ptr<TweenNode>& node) : TweenOptions<Tween>(node) {}
};

}  // namespace engine
