// The game executable: runs the game headless on its data for a number of
// game seconds at a fixed frame step, optionally driven by an input script;
// with --window, in a desktop window in real time.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/TableDump.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIRenderer.h"
#include "framework/progress/GameProgressData.h"
#ifdef GAME_HAVE_WINDOW
#include "engine/platform/DesktopWindow.h"
#include "engine/runtime/FramePacer.h"
#endif

using namespace engine;

namespace {
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadOptions = 2;

void PrintLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Draws every camera of the current scene (widgets and texts included) into
// the screen buffer and writes it as PNG. A window has drawn the frame it
// shows there already, so its pictures are taken as they are.
bool s_frameShown = false;
bool WriteScreenshot(const std::filesystem::path& file) {
    RenderTexture& screen = RenderTexture::ScreenBuffer();
    if (!s_frameShown) {
        screen.Clear(true, true, Color::Black());
        Rasterizer::DrawAll();
    }
    RenderTexture* previous = RenderTexture::Active();
    RenderTexture::SetActive(&screen);
    auto picture = std::make_shared<Texture2D>(screen.GetWidth(), screen.GetHeight());
    picture->ReadPixels(Rect(0.0f, 0.0f, static_cast<float>(screen.GetWidth()), static_cast<float>(screen.GetHeight())),
                        0, 0);
    RenderTexture::SetActive(previous);
    const std::vector<uint8_t> png = picture->EncodeToPNG();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

// Why progress could not be kept in `folder` (made if missing), or empty when
// a file can be written there.
std::string UnusableFolderReason(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(folder, ec)) return "it is not a folder";
    const std::filesystem::path probe = folder / ".write-probe";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out || !out.put('\n').flush()) return "no file can be written there";
    }
    std::filesystem::remove(probe, ec);
    return {};
}
}  // namespace

int main(int argc, char** argv) {
    GameOptions opt;
    std::string error;
    if (!opt.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "game: %s\n%s", error.c_str(), GameOptions::Usage().c_str());
        return kExitBadOptions;
    }
    if (opt.help) {
        std::fputs(GameOptions::Usage().c_str(), stdout);
        return kExitOk;
    }
    if (opt.dumpTables) {
        std::fputs(DumpItemTables().c_str(), stdout);
        return kExitOk;
    }
    if (opt.window) {
#ifdef GAME_HAVE_WINDOW
        if (!DesktopWindow::HasDisplay()) {
            std::fputs("game: --window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set\n", stderr);
            return kExitBadOptions;
        }
#else
        std::fputs("game: --window is not available: this build has no SDL2\n", stderr);
        return kExitBadOptions;
#endif
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(opt.dataFolder, ec)) {
        std::fprintf(stderr, "game: the data folder %s does not exist\n", opt.dataFolder.string().c_str());
        return kExitBadOptions;
    }

    // A long run must not keep every log line in memory; warnings and errors print as they happen.
    Debug::SetCapture(false);
    Debug::ClearCapture();
    AudioMixer::SetLogging(false);  // nor a log of every sound started
    Debug::AddSink([](LogLevel level, const std::string& text) {
        if (level == LogLevel::Warning) PrintLine("warning: " + text);
        else if (level == LogLevel::Error) PrintLine("error: " + text);
    });

    // A window is for a person to play; it plays a script only when given one.
    if (!opt.inputGiven && !opt.window &&
        std::filesystem::is_regular_file(opt.dataFolder / GameOptions::kDefaultScript, ec))
        opt.inputFile = opt.dataFolder / GameOptions::kDefaultScript;
    InputScript input;
    if (!opt.inputFile.empty() && !input.LoadFile(opt.inputFile, error)) {
        std::fprintf(stderr, "game: --input: %s\n", error.c_str());
        return kExitBadOptions;
    }

    // "shot NAME" events picture the cameras' view as NAME.png in --shots.
    if (!opt.shotsFolder.empty()) {
        input.SetShotHandler([&opt](const std::string& name) {
            const std::filesystem::path file = opt.shotsFolder / (name + ".png");
            if (WriteScreenshot(file)) PrintLine("Screenshot " + name + " written to " + file.string());
            else PrintLine("error: cannot write the screenshot " + file.string());
        });
    }
    Application::SetDataFolder(opt.dataFolder);
    if (const std::string why = UnusableFolderReason(opt.persistentFolder); !why.empty()) {
        std::fprintf(stderr, "game: the persistent folder %s is unusable: %s\n", opt.persistentFolder.string().c_str(),
                     why.c_str());
        return kExitFailure;
    }
    Application::SetPersistentDataPath(opt.persistentFolder);
#ifdef GAME_HAVE_WINDOW
    DesktopWindow window;
    if (opt.window && !window.Open(Application::ProductName(), error)) {
        std::fprintf(stderr, "game: --window: %s\n", error.c_str());
        return kExitFailure;
    }
    s_frameShown = window.IsOpen();
    FramePacer pacer(opt.fps);
#endif
    Application::SetTargetFrameRate(opt.fps);
    PlayerPrefs::Open(opt.persistentFolder);

    // Each scene change prints the coin balance; with --shots, a picture of
    // each scene reached (not the loading screens) is taken 2 s after it loads.
    struct PendingShot {
        std::string scene;
        double at = -1.0;
        int count = 0;
    } shot;
    SceneManager::SceneLoaded().Add([&shot, &opt](Scene scene, LoadSceneMode) {
        char at[32];
        std::snprintf(at, sizeof at, " at %.2f s", Time::UnscaledTime());
        PrintLine("Loaded scene " + scene.name + at + ", coins " +
                  std::to_string(NORVA::GameProgressData::Instance()->GetCoins()));
        if (opt.shotsFolder.empty() || scene.name.find("Loading") != std::string::npos) return;
        shot.scene = scene.name;
        shot.at = Time::UnscaledTime() + 2.0;
    });
    SceneManager::Initialize(opt.dataFolder);  // reports its own problems
    if (SceneManager::SceneCountInBuildSettings() == 0) {
        PrintLine("error: no scene to start: " + (opt.dataFolder / "build.json").string() + " lists none");
        PlayerPrefs::Close();
        return kExitFailure;
    }
    int startIndex = 0;
    if (!opt.startScene.empty()) {
        startIndex = SceneManager::GetBuildIndex(opt.startScene);
        if (startIndex < 0) {
            std::fprintf(stderr, "game: --scene: no scene '%s' in %s\n", opt.startScene.c_str(),
                         (opt.dataFolder / "build.json").string().c_str());
            PlayerPrefs::Close();
            return kExitBadOptions;
        }
    }
    SceneManager::LoadScene(startIndex);

    const float dt = 1.0f / static_cast<float>(opt.fps);
    // At least one frame, so the start scene loads even for --seconds 0.
    double seconds = opt.seconds;
    if (seconds < 0.0) seconds = input.Events().empty() ? 10.0 : input.Events().back().time + 5.0;
    const long long frames = std::max(1LL, std::llround(seconds * opt.fps));
    const auto wallStart = std::chrono::steady_clock::now();
    long long ran = 0;
    int exitCode = kExitOk;
    for (; !Application::IsQuitRequested(); ++ran) {
        float step = dt;
        double feedUntil = static_cast<double>(ran + 1) / opt.fps;
        if (!opt.window && ran >= frames) break;
#ifdef GAME_HAVE_WINDOW
        // In a window: until it closes (or --seconds), each step the wall time since the last frame.
        if (opt.window) {
            if (ran > 0 && opt.seconds >= 0.0 && Time::UnscaledTime() + kTimeEpsilon >= opt.seconds) break;
            window.PumpEvents();
            step = pacer.NextStep();
            feedUntil = Time::UnscaledTime() + step;
        }
#endif
        input.FeedUntil(feedUntil);
        Player::Step(step);
        // The start scene loads in the first frame; without it there is no game to run.
        if (ran == 0 && !SceneManager::GetSceneByBuildIndex(startIndex).IsValid()) {
            PrintLine("error: the start scene '" + SceneManager::GetBuildSceneName(startIndex) +
                      "' could not be loaded");
            exitCode = kExitFailure;
            ++ran;
            break;
        }
        if (shot.at >= 0.0 && Time::UnscaledTime() >= shot.at) {
            shot.at = -1.0;
            char name[32];
            std::snprintf(name, sizeof name, "%02d-", ++shot.count);
            const std::filesystem::path file = opt.shotsFolder / (name + shot.scene + ".png");
            if (WriteScreenshot(file)) PrintLine("Screenshot of " + shot.scene + " written to " + file.string());
            else PrintLine("error: cannot write the screenshot " + file.string());
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (exitCode == kExitOk && !opt.screenshotFile.empty()) {
        if (WriteScreenshot(opt.screenshotFile)) {
            PrintLine("Screenshot written to " + opt.screenshotFile.string());
        } else {
            PrintLine("error: cannot write the screenshot " + opt.screenshotFile.string());
            exitCode = kExitFailure;
        }
    }

    // Quit: scripts hear it and preferences are saved; then every object goes
    // (OnDisable, OnDestroy), and what those changed is saved too.
    Player::Shutdown();
    World::Get().Clear();
    PlayerPrefs::Save();
    PlayerPrefs::Close();
#ifdef GAME_HAVE_WINDOW
    window.Close();
#endif
    char summary[160];
    std::snprintf(summary, sizeof summary, "Ran %lld frames, %.3f game seconds, %.3f wall seconds", ran,
                  Time::UnscaledTime(), wall);
    PrintLine(summary);
    return exitCode;
}
