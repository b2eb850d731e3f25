/*
 * Lends out render textures and keeps them for reuse. GetTemporary looks for a free texture of the
 * same size and depth bits or adds one, and ReleaseTemporary marks it free without giving back its
 * memory. Reset empties the pool.
 */
#include "engine/render/RenderTexturePool.h"

#include <algorithm>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/runtime/Player.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {

struct Entry {
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
};

// Never destroyed by static teardown: textures are engine objects.
std::vector<Entry>& Pool() {
    static auto* s_pool = new std::vector<Entry>();
    return *s_pool;
}
bool s_hooked = false;

}  // namespace

RenderTexture* RenderTexturePool::GetTemporary(int width, int height, int depthBits) {
    width = std::max(1, width);
    height = std::max(1, height);
    depthBits = std::max(0, depthBits);
    for (Entry& e : Pool()) {
        RenderTexture& t = *e.texture;
        if (!e.inUse && t.GetWidth() == width && t.GetHeight() == height && t.GetDepthBits() == depthBits) {
            e.inUse = true;
            t.Create();
            // The last borrower's picture is still in it; clearing makes a reused texture look
            // like a new one.
            t.Clear(true, true, Color(0.0f, 0.0f, 0.0f, 0.0f));
            return &t;
        }
    }
    Entry e{std::make_shared<RenderTexture>(width, height, depthBits), true};
    e.texture->SetName("TempBuffer");
    e.texture->Create();
    Pool().push_back(std::move(e));
    // The entry holds the texture by pointer, so the address handed out stays valid when the
    // vector grows and moves its entries.
    return Pool().back().texture.get();
}

void RenderTexturePool::ReleaseTemporary(RenderTexture* texture) {
    if (!texture) return;
    for (Entry& e : Pool()) {
        if (e.texture.get() == texture) {
            // Otherwise pixel reads would go on using a texture that may soon be lent to someone
            // else.
            if (e.inUse && RenderTexture::Active() == texture) RenderTexture::SetActive(nullptr);
            e.inUse = false;
            return;
        }
    }
}

int RenderTexturePool::InUseCount() {
    return static_cast<int>(std::count_if(Pool().begin(), Pool().end(), [](const Entry& e) { return e.inUse; }));
}

void RenderTexturePool::Reset() {
    // The active target is let go before the pool drops its textures. Pointers handed out earlier
    // must not be used after this.
    if (RenderTexture* active = RenderTexture::Active()) {
        for (const Entry& e : Pool())
            if (e.texture.get() == active) RenderTexture::SetActive(nullptr);
    }
    Pool().clear();
}

void RenderTexturePool::RegisterModule() {
    if (s_hooked) return;
    s_hooked = true;
    Player::AddResetHandler([] { Reset(); });
}

ENGINE_ON_LINK(RenderTexturePool) { RenderTexturePool::RegisterModule(); }

}  // namespace engine
