#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RenderTexture;

// A screen-overlay canvas: its objects (with RectTransform) are drawn over
// every camera's picture, in hierarchy order, and receive pointer events. The
// canvas fills the screen; canvas units are scaled to pixels from the
// reference resolution, between matching its width (0) and its height (1).
// Canvases draw by ascending sorting order. A canvas below another canvas is
// not a root: it only groups.
class Canvas : public Behaviour {
    ENGINE_TYPE(Canvas, Behaviour)
public:
    Vector2 referenceResolution{1334.0f, 750.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    ~Canvas() override;
    bool IsRoot() const;
    float GetScaleFactor() const;
    Rect GetScreenRect() const;

    // Enabled root canvases, by ascending sorting order (then age).
    static std::vector<Canvas*> RootCanvases();
    // Draws every canvas over the target (the screen buffer after the cameras).
    static void DrawAll(RenderTexture& target);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
