#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class RenderTexture;
class Texture2D;
class UITexture;
}  // namespace engine

namespace NORVA {

// Called when a watermark overlay has been drawn into the last capture.
using EventAppendWatermarkOver = std::function<void(engine::Texture2D* texture)>;

// The pending 2D watermark overlay.
struct AppendWatermarkInfo {
    bool NeedAppendWatermark = false;
    float WaitTime = 0.0f;
    engine::Ref<engine::GameObject> CurWatermarkTemp;
    float UICameraDepth = 0.0f;
    EventAppendWatermarkOver OnAppendWatermarkOver;
};

// Screen capture helpers of the utilities: a picture of what a camera shows
// (drawn by the software renderer, widgets included) in one shared texture,
// with an optional watermark, saved as PNG to a file, the temporary folder
// or the photo album. The render target and texture are shared by every
// capture and live until ReleaseLastScreenshot.
class QDCapture {
public:
    // The main camera's picture with the watermark picture at resource path
    // `texResPath` in the bottom-right corner; null without a main camera.
    static engine::Texture2D* CaptureScreenWithWaterMark3D(const std::string& texResPath, bool isTransparent,
                                                           int cullingMask);
    // The main camera's picture; null (with a log line) without one.
    static engine::Texture2D* CaptureScreen(bool isTransparent, int cullingMask);
    // `camera`'s picture in the shared texture. cullingMask -1 keeps the
    // camera's own mask; any other mask applies to this shot only. An opaque
    // capture has alpha 1 everywhere; a transparent one keeps the alpha drawn.
    static engine::Texture2D* CaptureScreen(engine::Camera* camera, bool isTransparent, int cullingMask);
    static void ReleaseLastScreenshot();

    // Writes the last picture (or the file it was loaded from) to the path.
    static bool SaveLastScreenshot(const std::string& toFileNameFullPath, bool isTransparent);
    // To the temporary folder as "screenshot.png"; the path, or none.
    static std::optional<std::string> SaveLastScreenshot(bool isTransparent);
    static void SaveLastScreenshotToSystemAlbum(const std::string& folderName);
    // Album names are the local time "yyyyMMddHHmmss.png"; a second photo in
    // the same second gets "_1", "_2", ... so that none is overwritten.
    static void SaveTextureToSystemAlbum(const engine::Texture2D* texture, const std::string& folderName);
    static std::string SaveTextureToTemporaryFolderPath(const engine::Texture2D* texture);
    static std::string SaveTextureToDisk(const engine::Texture2D* texture, const std::string& path);
    // Makes the last picture one loaded from a picture file; saving then copies that file.
    static bool CaptureFromFile(const std::string& fileName);

    // The folders: the native host's answer, else "temp" / "album" below the
    // persistent data folder.
    static std::string TemporaryFolder();
    static std::string AlbumFolder();
    // The last file saved to the album (empty before any).
    static const std::string& LastAlbumFile() { return s_lastAlbumFile; }

    // The 2D watermark overlay drawn by the UI camera over the last capture.
    static void AppendWatermarkTemplate(engine::GameObject* watermarkTemplate, EventAppendWatermarkOver callback,
                                        float waitTime = 0.1f, int cameraDepth = -10);
    static void AppendWatermarkBegin(engine::GameObject* watermarkTemplate);
    static engine::Texture2D* AppendWatermark(engine::GameObject* watermarkTemplate);
    static engine::UITexture* GetWatermarkTemplateTexture(engine::GameObject* watermarkTemplate);
    static void LateUpdateAppendWatermark();

    static engine::RenderTexture* LastRender() { return s_lastCSRender.get(); }
    static engine::Texture2D* LastTexture() { return s_lastCSTexture.get(); }
    static bool LastTextureHasAlpha() { return s_lastCSTextureAlpha; }
    static const std::string& LastFromFileName() { return s_lastCSFromFileName; }
    static AppendWatermarkInfo& WatermarkInfo() { return s_watermarkInfo; }

    // Hooks the engine reset (once) and the widget drawing pass.
    static void RegisterModule();

private:
    static void RenderInto(engine::Camera& camera, engine::RenderTexture& target);
    static void ReadBack(bool keepAlpha);
    static inline std::shared_ptr<engine::RenderTexture> s_lastCSRender;
    static inline std::shared_ptr<engine::Texture2D> s_lastCSTexture;
    static inline bool s_lastCSTextureAlpha = false;
    static inline std::string s_lastCSFromFileName;
    static inline std::string s_lastAlbumFile;
    static inline AppendWatermarkInfo s_watermarkInfo;
};

}  // namespace NORVA
