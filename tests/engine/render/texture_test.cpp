/*
 * Tests textures and render textures on the CPU side: PNG encoding and decoding, loading pictures
 * from the resource folder, pixel access, sampling, and copying from a render target into a
 * texture. Most tests write known texels, send them through one operation and compare exactly. The
 * fixture captures log output, because refused input is expected to leave an error or warning as
 * well as a failed result. Texel rows run from bottom to top throughout, while PNG rows run from
 * top to bottom.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "tests/engine/scene/test_util.h"
#include "fixtures/EngineTest.h"

namespace {
using engine::Color;
using engine::Color32;
using engine::LogLevel;
using engine::RenderTexture;
using engine::Texture2D;

class RenderTextureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // CountContaining looks at captured messages, so capturing has to be on before a test
        // provokes any.
        engine::Debug::SetCapture(true);
    }
};

// Every texel different, alpha included, so that any swap or flip shows.
std::shared_ptr<Texture2D> Gradient(int w, int h) {
    // The values stay distinct only for small sizes: x * 40 passes 255 from x = 7 and y * 50 from
    // y = 6, where the cast to a byte would wrap.
    auto t = std::make_shared<Texture2D>(w, h);
    std::vector<Color32> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(Color32(static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 50),
                                 static_cast<uint8_t>(x * 7 + y * 13), static_cast<uint8_t>(255 - x * 11 - y * 3)));
    // EXPECT and not ASSERT, since ASSERT needs a function that returns void.
    EXPECT_TRUE(t->SetPixels32(px));
    return t;
}

TEST_F(RenderTextureTest, PngRoundTripKeepsEveryTexel) {
    auto src = Gradient(5, 3);
    const std::vector<uint8_t> png = src->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    // A PNG signature is eight bytes long and has the letters PNG from byte 1 on.
    EXPECT_EQ(png[1], 'P');
    // Starts at another size on purpose: loading has to resize the texture to the picture's 5 x 3.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.GetWidth(), 5);
    EXPECT_EQ(back.GetHeight(), 3);
    EXPECT_EQ(back.GetPixels32(), src->GetPixels32());
}

TEST_F(RenderTextureTest, PngFileStartsWithTheTopRow) {
    // Texel (0, 0) is bottom-left; a PNG's first row is the top one.
    Texture2D t(2, 2);
    t.SetPixel(0, 1, Color::Red());   // top-left
    t.SetPixel(1, 0, Color::Blue());  // bottom-right
    const std::vector<uint8_t> png = t.EncodeToPNG();
    png_image image;
    // libpng's simplified API wants the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // Set between the two read calls, this picks the layout of the decoded bytes, four to a pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rows(16);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rows.data(), 8, nullptr));
    EXPECT_EQ(rows[0], 255);   // first row, first pixel: red
    // Byte 14 is row 1 (8 bytes) plus pixel 1 (4 bytes) plus the blue channel (2).
    EXPECT_EQ(rows[14], 255);  // last row, last pixel: blue
    EXPECT_EQ(rows[3], 255);   // opaque
}

TEST_F(RenderTextureTest, BadImageDataIsRefusedAndLeavesTheTextureAsItWas) {
    auto t = Gradient(3, 2);
    const auto before = t->GetPixels32();
    std::vector<uint8_t> truncated = t->EncodeToPNG();
    // Half a file still begins with a valid signature, so the failure comes only while decoding.
    truncated.resize(truncated.size() / 2);
    // A valid file wider than the largest supported texture.
    png_image wide;
    std::memset(&wide, 0, sizeof(wide));
    wide.version = PNG_IMAGE_VERSION;
    wide.width = Texture2D::kMaxSize + 1;
    wide.height = 1;
    wide.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> row(static_cast<size_t>(wide.width) * 4, 0);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the data.
    ASSERT_TRUE(png_image_write_to_memory(&wide, nullptr, &size, 0, row.data(), 0, nullptr));
    std::vector<uint8_t> tooWide(size);
    ASSERT_TRUE(png_image_write_to_memory(&wide, tooWide.data(), &size, 0, row.data(), 0, nullptr));
    const std::vector<std::vector<uint8_t>> cases = {{}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, truncated, tooWide};
    for (const auto& data : cases) {
        // Cleared for each case, so an error from an earlier one can't satisfy the count.
        engine::Debug::ClearCapture();
        EXPECT_FALSE(t->LoadImage(data));
        EXPECT_GE(engine::Debug::CountContaining(LogLevel::Error, "Texture2D.LoadImage"), 1);
        // The refused data must not resize the texture or change a texel, even when decoding fails
        // halfway.
        EXPECT_EQ(t->GetWidth(), 3);
        EXPECT_EQ(t->GetPixels32(), before);
    }
}

TEST_F(RenderTextureTest, LoadReadsAPictureBelowTheResourceFolderOnce) {
    scenetest::TempData data;
    auto src = Gradient(4, 4);
    const auto png = src->EncodeToPNG();
    data.Write("resources/UI/Logo.png", std::string(png.begin(), png.end()));
    auto a = Texture2D::Load("UI/Logo");
    ASSERT_NE(a, nullptr);
    // The name is the file's name without folder and extension.
    EXPECT_EQ(a->GetName(), "Logo");
    EXPECT_EQ(a->GetPixels32(), src->GetPixels32());
    // Comparing pointers shows that both spellings of the path lead to one shared object. `a`
    // keeps it alive meanwhile.
    EXPECT_EQ(Texture2D::Load("UI/Logo.png"), a);  // still held: the same picture
}

TEST_F(RenderTextureTest, LoadRefusesMissingUnsafeAndBrokenPictures) {
    scenetest::TempData data;
    data.Write("resources/UI/Broken.png", "not a png");
    // This file exists just above the resource folder, where "../outside" and "UI/../../outside"
    // point, so those paths don't simply name a missing file.
    data.Write("outside.png", "x");
    // The explicit length of 6 keeps the zero byte inside the string; without it the path would
    // end at "UI/a".
    const std::vector<std::string> paths = {"UI/Missing", "../outside",       "/etc/passwd",
                                            "UI\\Logo",   "UI/../../outside", std::string("UI/a\0b", 6),
                                            "UI/Broken"};
    for (const auto& p : paths) {
        engine::Debug::ClearCapture();
        EXPECT_EQ(Texture2D::Load(p), nullptr) << p;
        EXPECT_GE(engine::Debug::CountContaining(LogLevel::Error, "Texture2D"), 1) << p;
    }
}

TEST_F(RenderTextureTest, PixelAccessHonoursBoundsAndWrapModes) {
    Texture2D t(4, 2);
    t.SetPixel(0, 0, Color::Red());
    t.SetPixel(3, 1, Color::Green());
    // Writing doesn't follow the wrap mode: wrapped, this would have landed on (0, 0). Reading
    // below does follow it.
    t.SetPixel(4, 0, Color::Blue());   // outside: ignored
    t.SetPixel(-1, 0, Color::Blue());  // outside: ignored
    for (const Color& c : t.GetPixels()) EXPECT_NE(c, Color::Blue());
    EXPECT_EQ(t.GetPixel(4, 0), Color::Red());      // repeat wraps to (0, 0)
    EXPECT_EQ(t.GetPixel(-1, -1), Color::Green());  // and backwards to (3, 1)
    t.SetWrapMode(engine::TextureWrapMode::Clamp);
    EXPECT_EQ(t.GetPixel(100, -100), t.GetPixel(3, 0));
    // Clamped to (0, 1), which was never written: a new texture's texels are clear.
    EXPECT_EQ(t.GetPixel(-5, 9), Color::Clear());  // (0, 1)
    // A 4 x 2 texture needs eight colours; seven are refused.
    EXPECT_FALSE(t.SetPixels(std::vector<Color>(7, Color::White())));
    // The block would cover columns 3 and 4 and the last is 3, so nothing is returned, not even
    // the part inside.
    EXPECT_TRUE(t.GetPixels(3, 1, 2, 1).empty());
    ASSERT_TRUE(t.SetPixels(1, 0, 2, 2, std::vector<Color>(4, Color::White())));
    EXPECT_EQ(t.GetPixel(0, 0), Color::Red());
    EXPECT_EQ(t.GetPixel(2, 1), Color::White());
}

TEST_F(RenderTextureTest, SamplingByFilterMode) {
    Texture2D t(2, 1);
    t.SetPixel(0, 0, Color::Black());
    t.SetPixel(1, 0, Color::White());
    t.SetWrapMode(engine::TextureWrapMode::Clamp);
    t.SetFilterMode(engine::FilterMode::Point);
    // On two texels u = 0.49 falls at 0.98, in texel 0, and u = 0.51 at 1.02, in texel 1.
    EXPECT_EQ(t.Sample(0.49f, 0.5f), Color::Black());
    EXPECT_EQ(t.Sample(0.51f, 0.5f), Color::White());
    t.SetFilterMode(engine::FilterMode::Bilinear);
    // Halfway between the texel centres at 0.25 and 0.75, so both weigh the same.
    EXPECT_NEAR(t.Sample(0.5f, 0.5f).r, 0.5f, 1e-5f);
    EXPECT_EQ(t.Sample(0.25f, 0.5f), Color::Black());  // texel centre
    // Nonsense coordinates read something in range instead of failing.
    const Color odd = t.Sample(std::nanf(""), 1e30f);
    // A NaN result would fail both comparisons as well.
    EXPECT_GE(odd.r, 0.0f);
    EXPECT_LE(odd.r, 1.0f);
}

TEST_F(RenderTextureTest, RenderTextureBuffersComeOnUseAndGoWithASizeChange) {
    RenderTexture rt(3, 2, 24);
    EXPECT_FALSE(rt.IsCreated());
    // Reading before any buffer exists gives the clear colour.
    EXPECT_EQ(rt.GetPixel(0, 0), Color::Clear());
    rt.SetPixel(2, 1, Color::Red());
    EXPECT_TRUE(rt.IsCreated());
    EXPECT_EQ(rt.ColorBuffer().size(), 6u);
    EXPECT_EQ(rt.DepthBuffer().size(), 6u);
    EXPECT_EQ(rt.GetPixel(2, 1), Color::Red());
    rt.SetPixel(3, 0, Color::Red());  // outside: ignored
    // A new size drops the buffers along with their contents; the Clear below makes them again at
    // 4 x 4.
    rt.SetSize(4, 4);
    EXPECT_FALSE(rt.IsCreated());
    rt.Clear(true, true, Color::Blue());
    EXPECT_EQ(rt.GetPixel(3, 3), Color::Blue());
    // Made without a depth argument, the target has no depth buffer even once it is in use.
    RenderTexture flat(2, 2);
    EXPECT_TRUE(flat.DepthBuffer().empty());
}

TEST_F(RenderTextureTest, ReadPixelsCopiesFromTheActiveTargetOrTheScreen) {
    RenderTexture rt(4, 4);
    rt.Clear(false, true, Color::Blue());
    rt.SetPixel(1, 2, Color::Red());
    RenderTexture::SetActive(&rt);
    ASSERT_EQ(RenderTexture::Active(), &rt);
    Texture2D t(3, 3);
    // Source (1, 2) goes to (1, 0) and source (2, 3) to (2, 1), so a wrong offset or a flip would
    // miss the red pixel.
    t.ReadPixels(engine::Rect(1, 2, 2, 2), 1, 0);
    EXPECT_EQ(t.GetPixel(1, 0), Color::Red());
    EXPECT_EQ(t.GetPixel(2, 1), Color::Blue());
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());  // not written
    EXPECT_EQ(engine::Debug::CountContaining(LogLevel::Warning, "ReadPixels"), 0);
    // A rectangle reaching outside reads only the overlap, with a warning.
    t.ReadPixels(engine::Rect(3, 3, 5, 5), 0, 0);
    // Of the 5 x 5 rectangle only source pixel (3, 3) exists in the 4 x 4 target, and it lands on
    // (0, 0).
    EXPECT_EQ(t.GetPixel(0, 0), Color::Blue());
    EXPECT_EQ(engine::Debug::CountContaining(LogLevel::Warning, "ReadPixels"), 1);
    // Without an active target the screen is read.
    RenderTexture::SetActive(nullptr);
    // The screen buffer is read at this size, so it has to be set before the buffer is cleared and
    // copied.
    engine::Screen::SetResolution(8, 6);
    RenderTexture::ScreenBuffer().Clear(true, true, Color::Green());
    t.ReadPixels(engine::Rect(0, 0, 3, 3), 0, 0);
    EXPECT_EQ(t.GetPixel(2, 2), Color::Green());
    // An active target that is gone reads as none.
    {
        RenderTexture shortLived(2, 2);
        RenderTexture::SetActive(&shortLived);
    }
    // The destroyed target must not stay behind as a dangling pointer; a later ReadPixels would
    // then read freed memory.
    EXPECT_EQ(RenderTexture::Active(), nullptr);
}

}  // namespace
