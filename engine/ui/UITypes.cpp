/*
 * Registers the toolkit's component types by calling StaticType on each, after the render and
 * physics types they build on.
 */
#include "engine/ui/UITypes.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void RegisterUITypes() {
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    // The results are dropped, as the calls are made for the registration that comes with them; a
    // new component type of the toolkit needs its own line here to be found by name.
    UIRoot::StaticType();
    UIPanel::StaticType();
    UIWidget::StaticType();
    UISprite::StaticType();
    UILabel::StaticType();
    UITexture::StaticType();
    UIButton::StaticType();
    UIAnchor::StaticType();
    UIProgressBar::StaticType();
    UISlider::StaticType();
    UIScrollView::StaticType();
    SpringPanel::StaticType();
    UIDragScrollView::StaticType();
    UICamera::StaticType();
}

}  // namespace engine
