/*
 * Renders a camera into one shared render target, copies the pixels into one shared texture, and
 * writes that texture out as a PNG. CaptureScreen comes first: it creates both buffers, and the
 * saving and watermark methods work on what they hold. The 3D watermark is a temporary quad in
 * front of the camera during the shot, while the 2D one is drawn afterwards by the UI camera over
 * the picture already in the target. That overlay runs either at once through AppendWatermark, or
 * delayed through AppendWatermarkTemplate, which needs LateUpdateAppendWatermark called repeatedly
 * to complete.
 */
#include "framework/capture/QDCapture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UITexture.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::Camera;
using engine::GameObject;
using engine::RenderTexture;
using engine::Texture2D;
using engine::Vector3;

namespace fs = std::filesystem;

namespace {

// Creates missing parent folders and replaces an existing file. An error from creating the folders
// is not examined here, because it shows up as a failed open just below. An empty byte vector
// still leaves an empty file and counts as success.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    const fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::Debug::LogError("QDUtils: cannot write " + path);
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A non-empty host answer wins. Without one the result is `fallback` below the persistent data
// folder, or an empty string when that folder is not set, which JoinPath accepts.
std::string FolderOr(const std::string& answer, const char* fallback) {
    if (!answer.empty()) return answer;
    const fs::path& persistent = engine::Application::PersistentDataPath();
    if (persistent.empty()) return {};
    return (persistent / fallback).string();
}

// An empty folder yields the bare name, so "screenshot.png" then lands in the process's working
// directory; with folder "data/temp" it becomes "data/temp/screenshot.png".
std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : (fs::path(folder) / name).string();
}

// The camera of the UI: the main event camera, else any camera with the event component.
Camera* UICameraOfScene() {
    if (engine::UICamera* ui = engine::UICamera::mainUICamera())
        if (Camera* c = ui->GetComponent<Camera>()) return c;
    for (engine::UICamera* ui : engine::UICamera::list())
        if (ui)
            if (Camera* c = ui->GetComponent<Camera>()) return c;
    return nullptr;
}

// Stays true across engine resets, since the reset handler stays added and must not be added
// twice.
bool s_registered = false;

}  // namespace

// Runs at link time and again on each capture, so everything after the guard happens once only.
// The handler drops the shared buffers and any pending overlay, whose callback is then not called.
void QDCapture::RegisterModule() {
    engine::UIRenderer::RegisterModule();
    if (s_registered) return;
    s_registered = true;
    engine::Player::AddResetHandler([] {
        s_lastCSRender.reset();
        s_lastCSTexture.reset();
        s_lastCSTextureAlpha = false;
        s_lastCSFromFileName.clear();
        s_lastAlbumFile.clear();
        s_watermarkInfo = AppendWatermarkInfo{};
    });
}

// ---- Capture ---------------------------------------------------------------------

void QDCapture::RenderInto(Camera& camera, RenderTexture& target) {
    // The camera's own target is put back after the draw, so that its normal output goes on where
    // it did before.
    RenderTexture* previous = camera.GetTargetTexture();
    camera.SetTargetTexture(&target);
    engine::Rasterizer::DrawCamera(camera);
    camera.SetTargetTexture(previous);
}

// Copies the whole render target into the shared texture. Both must exist, which callers check or
// ensure first, as neither pointer is tested here.
void QDCapture::ReadBack(bool keepAlpha) {
    RenderTexture* previous = RenderTexture::Active();
    // ReadPixels reads from the active target, so ours is made active for the copy and the earlier
    // one restored at the end.
    RenderTexture::SetActive(s_lastCSRender.get());
    const int w = s_lastCSRender->GetWidth(), h = s_lastCSRender->GetHeight();
    s_lastCSTexture->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    if (!keepAlpha) {
        // An opaque picture: no texel keeps coverage from the drawing.
        std::vector<engine::Color32> px = s_lastCSTexture->GetPixels32();
        for (auto& p : px) p.a = 255;
        s_lastCSTexture->SetPixels32(px);
    }
    // Follows the alpha change so that the applied texels include it.
    s_lastCSTexture->Apply();
    RenderTexture::SetActive(previous);
}

Texture2D* QDCapture::CaptureScreen(bool isTransparent, int cullingMask) {
    Camera* cam = Camera::Main();
    if (!cam) {
        engine::Debug::Log("QDUtils CaptureScreen: not found the mainCamera.");
        return nullptr;
    }
    return CaptureScreen(cam, isTransparent, cullingMask);
}

// Returns a non-owning pointer to the shared texture. The next capture overwrites the same texels,
// or replaces the object when the screen size has changed, so a caller that wants to keep a
// picture must save or copy it first.
Texture2D* QDCapture::CaptureScreen(Camera* camera, bool isTransparent, int cullingMask) {
    RegisterModule();
    if (!camera) return nullptr;
    // From here on the last picture is a rendered one; with the name left in place, saving would
    // copy the earlier loaded file instead.
    s_lastCSFromFileName.clear();
    const int oldMask = camera->GetCullingMask();
    if (cullingMask != -1) camera->SetCullingMask(cullingMask);

    // Keeps the size valid for a texture: a 0 x 0 screen gives a 1 x 1 picture, and a side above
    // kMaxSize is cut to kMaxSize.
    const int w = std::clamp(engine::Screen::Width(), 1, Texture2D::kMaxSize);
    const int h = std::clamp(engine::Screen::Height(), 1, Texture2D::kMaxSize);
    // A screen size change remakes both, so the read never reaches past either buffer.
    if (s_lastCSRender && (s_lastCSRender->GetWidth() != w || s_lastCSRender->GetHeight() != h)) {
        s_lastCSRender->Release();
        s_lastCSRender.reset();
    }
    // Tested apart from the target because CaptureFromFile can put in a texture of another size
    // while the target still fits the screen.
    if (s_lastCSTexture && (s_lastCSTexture->GetWidth() != w || s_lastCSTexture->GetHeight() != h))
        s_lastCSTexture.reset();
    if (!s_lastCSRender) {
        s_lastCSRender = std::make_shared<RenderTexture>(w, h, 24);
        s_lastCSRender->SetName("LastScreenCapture");
    }
    if (!s_lastCSTexture) {
        s_lastCSTexture = std::make_shared<Texture2D>(w, h);
        s_lastCSTexture->SetName("LastScreenCaptureTexture");
        s_lastCSTexture->SetWrapMode(engine::TextureWrapMode::Clamp);
    }
    // The texture follows each capture's request: a transparent shot after an
    // opaque one keeps its alpha.
    s_lastCSTextureAlpha = isTransparent;

    // The target is reused between shots, so without this the previous picture could show through
    // wherever the camera draws nothing.
    s_lastCSRender->Clear(true, true, engine::Color::Clear());
    RenderInto(*camera, *s_lastCSRender);
    ReadBack(isTransparent);

    // Uses the same test as the change above, so the camera leaves with the mask it came with.
    if (cullingMask != -1) camera->SetCullingMask(oldMask);
    return s_lastCSTexture.get();
}

Texture2D* QDCapture::CaptureScreenWithWaterMark3D(const std::string& texResPath, bool isTransparent, int cullingMask) {
    Camera* cam = Camera::Main();
    if (!cam) {
        engine::Debug::Log("QDUtils CaptureScreen: not found the mainCamera.");
        return nullptr;
    }
    // When the picture cannot be loaded, the quad is skipped and the capture goes on without a
    // watermark.
    std::shared_ptr<Texture2D> tex = Texture2D::Load(texResPath);
    GameObject* camObject = cam->GetGameObject();
    GameObject* quad = nullptr;
    if (tex) {
        if (engine::Resources::Exists("Prefabs/WaterMark3D"))
            quad = QDUtils::InstantiatePrefab("Prefabs/WaterMark3D", camObject, true);
        if (!quad) {
            // Built in code when the data has no template: a transparent textured quad.
            quad = GameObject::Create("WaterMark3D", camObject->GetTransform());
            // Takes the camera object's layer. A `cullingMask` that leaves this layer out also
            // leaves out the watermark.
            quad->SetLayer(camObject->GetLayer());
            quad->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Quad());
            auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
            quad->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        }
        if (auto* r = quad->GetComponent<engine::MeshRenderer>())
            if (engine::Material* m = r->GetMaterial()) m->SetMainTexture(tex);
        engine::Transform* qt = quad->GetTransform();
        engine::Transform* ct = camObject->GetTransform();
        // Just beyond the near plane: in front of practically the whole scene, yet not clipped.
        const float z = cam->GetNearClipPlane() + 0.01f;
        const float sw = static_cast<float>(engine::Screen::Width()), sh = static_cast<float>(engine::Screen::Height());
        // Measures one UI unit at depth `z`: the point one unit right of the screen centre is
        // taken into camera space, where its x is that unit's length. Multiplying by the texture's
        // width and height gives the quad's scale.
        const Vector3 unitWorld = cam->ScreenToWorldPoint(Vector3(sw / 2.0f + QDUtils::Ngui2Pixel(1.0f), sh / 2.0f, z));
        const float unit = ct->InverseTransformPoint(unitWorld).x;
        const float tw = static_cast<float>(tex->GetWidth()), th = static_cast<float>(tex->GetHeight());
        qt->SetLocalRotation(engine::Quaternion::Identity());
        qt->SetLocalScale(Vector3(unit * tw, unit * th, 1.0f));
        // Places the quad's centre half its pixel size in from the right and bottom edges. If
        // Ngui2Pixel doubles its input, a 200 x 50 texture covers 400 x 100 pixels, and on a 1920
        // wide screen its centre is at x = 1920 - 200 = 1720, y = 50.
        qt->SetPosition(
            cam->ScreenToWorldPoint(Vector3(sw - QDUtils::Ngui2Pixel(tw) / 2.0f, QDUtils::Ngui2Pixel(th) / 2.0f, z)));
    }
    Texture2D* result = CaptureScreen(isTransparent, cullingMask);
    // The picture is already read back at this point. The quad is a child of the camera object and
    // would appear in later frames if it stayed.
    if (quad) GameObject::DestroyImmediate(quad);
    return result;
}

// Pointers handed out by earlier captures do not keep the texture alive, so they must not be used
// after this.
void QDCapture::ReleaseLastScreenshot() {
    if (s_lastCSRender) s_lastCSRender->Release();
    s_lastCSRender.reset();
    s_lastCSTexture.reset();
}

bool QDCapture::CaptureFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Decoded into a separate texture, so a file that cannot be read as a picture leaves the last
    // capture untouched.
    auto tex = std::make_shared<Texture2D>(2, 2);
    if (!tex->LoadImage(bytes)) return false;
    s_lastCSTexture = std::move(tex);
    s_lastCSTextureAlpha = true;
    s_lastCSFromFileName = fileName;
    return true;
}

// ---- Saving ----------------------------------------------------------------------

bool QDCapture::SaveLastScreenshot(const std::string& toFileNameFullPath, bool /*isTransparent*/) {
    if (!s_lastCSFromFileName.empty()) {
        std::error_code ec;
        const fs::path to(toFileNameFullPath);
        if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
        // Saving onto the source file itself is already done, whereas copy_file would report an
        // error for it. Any error set by this comparison is overwritten by the copy, so the copy
        // alone decides the result.
        if (fs::equivalent(s_lastCSFromFileName, to, ec)) return true;
        fs::copy_file(s_lastCSFromFileName, to, fs::copy_options::overwrite_existing, ec);
        return !ec;
    }
    if (!s_lastCSTexture) return false;
    return WriteFile(toFileNameFullPath, s_lastCSTexture->EncodeToPNG());
}

std::optional<std::string> QDCapture::SaveLastScreenshot(bool isTransparent) {
    // The name is fixed, so each save replaces the previous one.
    const std::string path = JoinPath(TemporaryFolder(), "screenshot.png");
    if (!SaveLastScreenshot(path, isTransparent)) return std::nullopt;
    return path;
}

void QDCapture::SaveLastScreenshotToSystemAlbum(const std::string& folderName) {
    SaveTextureToSystemAlbum(s_lastCSTexture.get(), folderName);
}

void QDCapture::SaveTextureToSystemAlbum(const Texture2D* texture, const std::string& /*folderName*/) {
    if (!texture) return;
    const std::string folder = AlbumFolder();
    const std::string stamp = engine::Clock::Now().Compact();
    std::string path = JoinPath(folder, stamp + ".png");
    std::error_code ec;
    // An error while checking counts as "does not exist" and ends the search with the current
    // name.
    for (int n = 1; fs::exists(path, ec) && n < 10000; ++n)
        path = JoinPath(folder, stamp + "_" + std::to_string(n) + ".png");
    // Changes only after a successful write, so LastAlbumFile keeps naming the previous photo when
    // this one fails.
    if (WriteFile(path, texture->EncodeToPNG())) s_lastAlbumFile = path;
}

std::string QDCapture::SaveTextureToTemporaryFolderPath(const Texture2D* texture) {
    return SaveTextureToDisk(texture, JoinPath(TemporaryFolder(), "temptexture.png"));
}

// The path comes back in every case, even for a null texture, so it does not tell whether a file
// was written.
std::string QDCapture::SaveTextureToDisk(const Texture2D* texture, const std::string& path) {
    if (texture) WriteFile(path, texture->EncodeToPNG());
    return path;
}

std::string QDCapture::TemporaryFolder() {
    return FolderOr(QDUtils::CallAction_Retstr(QDUtils::ACTION_RETSTR_TEMPORARY_PATH, ""), "temp");
}

std::string QDCapture::AlbumFolder() {
    return FolderOr(QDUtils::CallAction_Retstr(QDUtils::ACTION_RETSTR_GET_ALBUM_PATH, ""), "album");
}

// ---- 2D watermark overlay --------------------------------------------------------------

engine::UITexture* QDCapture::GetWatermarkTemplateTexture(GameObject* watermarkTemplate) {
    GameObject* go =
        watermarkTemplate ? QDUtils::FindGameObjectByNameInAllChildren(watermarkTemplate, "Texture") : nullptr;
    engine::UITexture* t = go ? go->GetComponent<engine::UITexture>() : nullptr;
    if (!t) engine::Debug::LogError("Error Watermark Template!");
    return t;
}

void QDCapture::AppendWatermarkBegin(GameObject* watermarkTemplate) {
    if (!watermarkTemplate || !s_lastCSTexture) return;
    if (engine::UITexture* t = GetWatermarkTemplateTexture(watermarkTemplate)) {
        t->SetMainTexture(s_lastCSTexture.get(), s_lastCSTexture->GetWidth(), s_lastCSTexture->GetHeight());
        // Sizes the widget in UI units so that it covers the captured picture. The cast drops
        // fractions: if Pixel2Ngui halves its input, 1281 x 720 pixels become 640 x 360.
        t->SetDimensions(static_cast<int>(QDUtils::Pixel2Ngui(static_cast<float>(s_lastCSTexture->GetWidth()))),
                         static_cast<int>(QDUtils::Pixel2Ngui(static_cast<float>(s_lastCSTexture->GetHeight()))));
    }
    watermarkTemplate->SetActive(true);
}

// Immediate form of the overlay, with no wait and no callback. The template must already be
// active, as AppendWatermarkBegin leaves it, and is hidden afterwards even if nothing could be
// drawn.
Texture2D* QDCapture::AppendWatermark(GameObject* watermarkTemplate) {
    Camera* ui = UICameraOfScene();
    if (ui && s_lastCSRender && s_lastCSTexture) {
        // The target is not cleared first, so the UI is drawn on top of the captured picture.
        RenderInto(*ui, *s_lastCSRender);
        ReadBack(s_lastCSTextureAlpha);
    }
    if (watermarkTemplate) watermarkTemplate->SetActive(false);
    return s_lastCSTexture.get();
}

void QDCapture::AppendWatermarkTemplate(GameObject* watermarkTemplate, EventAppendWatermarkOver callback,
                                        float waitTime, int cameraDepth) {
    AppendWatermarkInfo& info = s_watermarkInfo;
    // Only one overlay can be pending. A new request hides the old template, and the old callback
    // is replaced without being called.
    if (info.NeedAppendWatermark)
        if (GameObject* old = info.CurWatermarkTemp.Get()) old->SetActive(false);
    info.CurWatermarkTemp = nullptr;
    if (!s_lastCSRender || !s_lastCSTexture) {
        engine::Debug::LogError("Please use CaptureScreen before call me!");
        info.WaitTime = 0.0f;
        info.NeedAppendWatermark = false;
        info.OnAppendWatermarkOver = nullptr;
        return;
    }
    info.OnAppendWatermarkOver = std::move(callback);
    info.CurWatermarkTemp = watermarkTemplate;
    info.WaitTime = waitTime;
    info.NeedAppendWatermark = true;
    if (Camera* ui = UICameraOfScene()) {
        // The old depth is stored before the change, because LateUpdateAppendWatermark restores it
        // after drawing.
        info.UICameraDepth = ui->GetDepth();
        ui->SetDepth(static_cast<float>(cameraDepth));
    }
    AppendWatermarkBegin(watermarkTemplate);
}

void QDCapture::LateUpdateAppendWatermark() {
    AppendWatermarkInfo& info = s_watermarkInfo;
    if (!info.NeedAppendWatermark) return;
    // The draw happens on the first call that finds the time below zero. With 0.1 s and frames of
    // 0.04 s it goes 0.06, 0.02, -0.02, and the fourth call draws. A wait of 0 still lets one call
    // pass, while a negative wait draws on the first.
    if (info.WaitTime >= 0.0f) {
        info.WaitTime -= engine::Time::DeltaTime();
        return;
    }
    // Cleared before the work, so each request is drawn once.
    info.NeedAppendWatermark = false;
    Camera* ui = UICameraOfScene();
    if (ui && s_lastCSRender && s_lastCSTexture) {
        RenderInto(*ui, *s_lastCSRender);
        ui->SetDepth(info.UICameraDepth);
        ReadBack(s_lastCSTextureAlpha);
    }
    if (GameObject* t = info.CurWatermarkTemp.Get()) t->SetActive(false);
    info.CurWatermarkTemp = nullptr;
    // Runs last, with the template hidden and the texture updated. The texture is null if the
    // screenshot was released during the wait.
    if (info.OnAppendWatermarkOver) info.OnAppendWatermarkOver(s_lastCSTexture.get());
}

ENGINE_ON_LINK(QDCapture) { QDCapture::RegisterModule(); }

}  // namespace NORVA
