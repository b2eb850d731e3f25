/*
 * Loads the atlas named by a reflected path on first request and keeps it, asking again while
 * null.
 */
#include "engine/ui/UIAtlasHolder.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(UIAtlasHolder)

void UIAtlasHolder::Reflect(TypeBuilder<UIAtlasHolder>& b) { b.Field("atlas", &UIAtlasHolder::atlas); }

UIAtlasPtr UIAtlasHolder::GetAtlas() {
    if (!mAtlas && !atlas.empty()) mAtlas = UIAtlas::Load(atlas);
    return mAtlas;
}

}  // namespace engine
