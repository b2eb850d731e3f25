/*
 * Keeps a picture as one bottom-up array of Color32 and moves texels between it and colour lists,
 * PNG data and the active render target. Load turns a resource path into a file, hands back the
 * picture if someone still holds it, and otherwise decodes the bytes through LoadImage. The size
 * fields and mPixels have to change together, because IndexOf computes positions from mWidth
 * without checking them against the array.
 */
#include "engine/render/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <unordered_map>

#include "engine/render/RenderTexture.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/ResourcePath.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {
// libpng reads and writes the Color32 array directly as four bytes per texel, so padding would
// shift the channels.
static_assert(sizeof(Color32) == 4, "Color32 must be four packed bytes");

int ClampSize(int v) { return std::clamp(v, 1, Texture2D::kMaxSize); }

// Pictures loaded by path and still held somewhere, by full file path.
std::unordered_map<std::string, std::weak_ptr<Texture2D>>& LoadedPictures() {
    // Weak pointers let a picture die with its last holder; the dead entry stays until a later
    // Load removes it.
    static std::unordered_map<std::string, std::weak_ptr<Texture2D>> s_loaded;
    return s_loaded;
}
}  // namespace

ENGINE_IMPLEMENT_TYPE_EMPTY(Texture2D)

Texture2D::Texture2D(int width, int height) : Texture(ClampSize(width), ClampSize(height)) {
    // Uses the fields set by the base class, not the arguments, so the array matches the clamped
    // size.
    mPixels.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), Color32(0, 0, 0, 0));
}

Color Texture2D::ReadTexel(int x, int y) const { return mPixels[IndexOf(x, y)].ToColor(); }

Color Texture2D::GetPixel(int x, int y) const { return GetTexel(x, y); }

void Texture2D::SetPixel(int x, int y, const Color& c) {
    // Without this test x = mWidth would land on the first texel of the next row. GetPixel wraps
    // such positions instead.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    mPixels[IndexOf(x, y)] = Color32::FromColor(c);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(mPixels.size());
    for (const Color32& p : mPixels) out.push_back(p.ToColor());
    return out;
}

bool Texture2D::BlockInside(int x, int y, int w, int h) const {
    // Subtracting from the size avoids the overflow that x + w could cause. With mWidth = 8 and x
    // = 6, w may be at most 2; an empty block passes even at x = 8.
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && w <= mWidth - x && h <= mHeight - y;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    if (!BlockInside(x, y, blockWidth, blockHeight)) {
        Debug::Errorf("Texture2D.GetPixels: the block ({}, {}, {} x {}) is outside the {} x {} texture '{}'", x, y,
                      blockWidth, blockHeight, mWidth, mHeight, GetName());
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight));
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col) out.push_back(mPixels[IndexOf(x + col, y + row)].ToColor());
    return out;
}

bool Texture2D::SetPixels(std::span<const Color> colors) { return SetPixels(0, 0, mWidth, mHeight, colors); }

bool Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
    if (!BlockInside(x, y, blockWidth, blockHeight)) {
        Debug::Errorf("Texture2D.SetPixels: the block ({}, {}, {} x {}) is outside the {} x {} texture '{}'", x, y,
                      blockWidth, blockHeight, mWidth, mHeight, GetName());
        return false;
    }
    const size_t need = static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight);
    // The loop below reads colors[i++] unchecked, so the count has to match before the first
    // write: a 3 x 2 block needs exactly 6 colours, row by row from the bottom.
    if (colors.size() != need) {
        Debug::Errorf("Texture2D.SetPixels: {} colours given for a block of {} texels in '{}'", colors.size(), need,
                      GetName());
        return false;
    }
    size_t i = 0;
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col) mPixels[IndexOf(x + col, y + row)] = Color32::FromColor(colors[i++]);
    return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
    // std::copy writes as many texels as it is given, so a longer list would run past the end of
    // mPixels.
    if (colors.size() != mPixels.size()) {
        Debug::Errorf("Texture2D.SetPixels32: {} colours given for {} texels in '{}'", colors.size(), mPixels.size(),
                      GetName());
        return false;
    }
    std::copy(colors.begin(), colors.end(), mPixels.begin());
    return true;
}

void Texture2D::Fill(const Color& c) { std::fill(mPixels.begin(), mPixels.end(), Color32::FromColor(c)); }

void Texture2D::Reinitialize(int width, int height) {
    // The size comes first because the next line computes the texel count from the new fields.
    SetSizeFields(ClampSize(width), ClampSize(height));
    mPixels.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), Color32(0, 0, 0, 0));
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    png_image image;
    // libpng's simplified interface expects a zeroed struct with the version set before use.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(mWidth);
    image.height = static_cast<png_uint_32>(mHeight);
    image.format = PNG_FORMAT_RGBA;
    // Rows are stored bottom-up; a negative stride tells the writer so.
    const png_int_32 stride = -static_cast<png_int_32>(mWidth * 4);
    // One pass into a buffer of the largest size the picture can take.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> out(size);
    // On success size drops from the upper bound to the bytes really written, and the resize below
    // trims the buffer to it.
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, mPixels.data(), stride, nullptr) || size == 0) {
        Debug::Errorf("Texture2D.EncodeToPNG: cannot encode '{}': {}", GetName(), image.message);
        png_image_free(&image);
        return {};
    }
    out.resize(size);
    return out;
}

// Reads the header, checks the size, decodes into a separate array and only then replaces the
// fields. Every failing exit comes before that replacement, which is what leaves the old picture
// intact.
bool Texture2D::LoadImage(std::span<const uint8_t> data) {
    if (data.empty()) {
        Debug::LogError("Texture2D.LoadImage: no image data");
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        Debug::Errorf("Texture2D.LoadImage: not a readable PNG picture: {}", image.message);
        png_image_free(&image);
        return false;
    }
    // The declared size is checked before memory is reserved for the texels. At 8192 a side they
    // take at most 8192 * 8192 * 4 bytes, or 256 MiB, and the int conversions and stride below
    // stay in range.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSize) ||
        image.height > static_cast<png_uint_32>(kMaxSize)) {
        Debug::Errorf("Texture2D.LoadImage: a picture of {} x {} is outside the supported 1 to {} texels a side",
                      image.width, image.height, kMaxSize);
        // The begin call has allocated decoder state, so an exit before the finishing call has to
        // free it.
        png_image_free(&image);
        return false;
    }
    // Makes libpng convert other channel layouts, such as grey or palette, to four bytes per
    // texel.
    image.format = PNG_FORMAT_RGBA;
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    std::vector<Color32> pixels;
    try {
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    } catch (const std::bad_alloc&) {
        Debug::Errorf("Texture2D.LoadImage: not enough memory for a picture of {} x {}", w, h);
        png_image_free(&image);
        return false;
    }
    // A negative stride puts the file's top row at the end of the array, giving the bottom-up
    // order.
    const png_int_32 stride = -static_cast<png_int_32>(w * 4);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        Debug::Errorf("Texture2D.LoadImage: cannot decode the PNG picture: {}", image.message);
        png_image_free(&image);
        return false;
    }
    SetSizeFields(w, h);
    mPixels = std::move(pixels);
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    RenderTexture* active = RenderTexture::Active();
    const RenderTexture& src = active ? *active : RenderTexture::ScreenBuffer();
    // Non-finite edges count as 0, and the clamp keeps the rounded values small enough that the
    // long long sums below cannot overflow.
    auto toInt = [](float v) {
        if (!std::isfinite(v)) return 0LL;
        return static_cast<long long>(std::lround(std::clamp(v, -1.0e9f, 1.0e9f)));
    };
    // The edges are rounded and the size is their difference, so 0.4 to 2.6 becomes 0 to 3, three
    // texels wide. A height of zero or less copies nothing and gives no warning.
    const long long sx = toInt(source.XMin()), sy = toInt(source.YMin());
    const long long sw = toInt(source.XMax()) - sx, sh = toInt(source.YMax()) - sy;
    bool clipped = false;
    for (long long row = 0; row < sh; ++row) {
        // Source and destination advance together, so skipped rows do not shift the rest: with sy
        // = -2 and destY = 0, source row 0 lands in row 2.
        const long long srcY = sy + row, dstY = destY + row;
        if (srcY < 0 || srcY >= src.GetHeight() || dstY < 0 || dstY >= mHeight) {
            clipped = true;
            continue;
        }
        for (long long col = 0; col < sw; ++col) {
            const long long srcX = sx + col, dstX = destX + col;
            if (srcX < 0 || srcX >= src.GetWidth() || dstX < 0 || dstX >= mWidth) {
                clipped = true;
                continue;
            }
            mPixels[IndexOf(static_cast<int>(dstX), static_cast<int>(dstY))] =
                Color32::FromColor(src.GetPixel(static_cast<int>(srcX), static_cast<int>(srcY)));
        }
    }
    // Reported once after the loops, however many texels were skipped.
    if (clipped)
        Debug::Warningf(
            "Texture2D.ReadPixels: the rectangle ({}, {}, {} x {}) to ({}, {}) reaches outside the {} x {} "
            "source or the {} x {} texture '{}'; only the overlap was read",
            sx, sy, sw, sh, destX, destY, src.GetWidth(), src.GetHeight(), mWidth, mHeight, GetName());
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& resourcePath) {
    // A non-null reason rejects the path before it is looked up on disk.
    if (const char* reason = UnsafeDataPathReason(resourcePath)) {
        Debug::Errorf("Texture2D.Load: refusing the path '{}': {}", ShownPath(resourcePath), reason);
        return nullptr;
    }
    const std::filesystem::path file = Resources::ResolvePath(resourcePath, {".png"});
    if (file.empty()) {
        Debug::Errorf("Texture2D.Load: no picture at '{}' (looked for {}.png)", resourcePath,
                      (Resources::Root() / resourcePath).string());
        return nullptr;
    }
    auto& loaded = LoadedPictures();
    // The key is the resolved file, so different spellings that resolve to the same path share one
    // picture.
    const std::string key = file.string();
    auto it = loaded.find(key);
    if (it != loaded.end()) {
        // lock() tests and takes a share in one step, so the picture cannot expire before it is
        // returned.
        if (auto alive = it->second.lock()) return alive;
        loaded.erase(it);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::Errorf("Texture2D.Load: cannot open {}", key);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 1 x 1 size is a placeholder that LoadImage replaces.
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!texture->LoadImage(bytes)) {
        Debug::Errorf("Texture2D.Load: '{}' ({}) is not a usable PNG picture", resourcePath, key);
        return nullptr;
    }
    texture->SetName(file.stem().string());
    // Drop entries of pictures nobody holds any more, so the table stays small.
    for (auto e = loaded.begin(); e != loaded.end();) e = e->second.expired() ? loaded.erase(e) : std::next(e);
    // Only a decoded picture is entered, so after a failure the next call tries the file again.
    loaded[key] = texture;
    return texture;
}

}  // namespace engine
