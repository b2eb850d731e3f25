// The game in a real X window, as on a person's desktop: a virtual X server
// (Xvfb) shows the window, a click through the X server on the title page's
// Play button leads to the princess scene, and the X screen shows the same
// picture as the game's own capture of that frame, and a script plays in real
// time. Without a display, --window is refused with status 2.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color32.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Player.h"
#include "engine/scene/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/EngineTest.h"
#include "tests/engine/scene/game_exe_util.h"

namespace {
namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

const fs::path kData = GAME_DATA_DIR;

std::optional<fs::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// A child process whose standard output (and error, when asked) is read
// through a pipe; killed when dropped.
class Child {
public:
    // `outFd` is where the child writes into the pipe: 1 for its output, or
    // another descriptor number it is told (as Xvfb's -displayfd).
    bool Start(std::vector<std::string> args, const std::vector<std::string>& env, int outFd = 1) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        mPid = ::fork();
        if (mPid < 0) return false;
        if (mPid == 0) {
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 0);
            if (outFd == 1) {
                ::dup2(fds[1], 1);
                ::dup2(fds[1], 2);
            } else {
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
                ::dup2(fds[1], outFd);
            }
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        mOut = fds[0];
        return true;
    }
    ~Child() {
        if (mPid > 0) {
            // Asked first, so that the X server removes its socket and lock.
            ::kill(mPid, SIGTERM);
            if (Wait(10) < 0 && mPid > 0) {
                ::kill(mPid, SIGKILL);
                ::waitpid(mPid, nullptr, 0);
            }
        }
        if (mOut >= 0) ::close(mOut);
    }
    // Reads until the output holds `needle` (true) or `seconds` pass or the output ends.
    bool WaitFor(const std::string& needle, double seconds) {
        const auto end = std::chrono::steady_clock::now() + Seconds(seconds);
        while (mText.find(needle) == std::string::npos) {
            const double left = Seconds(end - std::chrono::steady_clock::now()).count();
            if (left <= 0) return false;
            pollfd p{mOut, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) return false;
            char buf[4096];
            const ssize_t n = ::read(mOut, buf, sizeof buf);
            if (n <= 0) return false;
            mText.append(buf, static_cast<size_t>(n));
        }
        return true;
    }
    // Waits for the child to exit: its exit status, or -1 when it is still
    // running after `seconds` or ended by a signal.
    int Wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + Seconds(seconds);
        WaitFor("\x01never", seconds);  // drain the output until it closes
        int status = 0;
        while (::waitpid(mPid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) return -1;  // still running
            ::usleep(20000);
        }
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Text() const { return mText; }

private:
    pid_t mPid = -1;
    int mOut = -1;
    std::string mText;
};

std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows top first
};

uint32_t Big32(const std::string& d, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8 | static_cast<uint8_t>(d[at + 3]);
}

// A true-colour X window dump (xwd's format): a big-endian header, a colour
// map, then rows of pixels whose channels the header's masks pick.
bool ReadXwd(const std::string& d, Rgb& out) {
    if (d.size() < 100) return false;
    const uint32_t headerSize = Big32(d, 0), width = Big32(d, 16), height = Big32(d, 20), byteOrder = Big32(d, 28),
                   bitsPerPixel = Big32(d, 44), bytesPerLine = Big32(d, 48),
                   masks[3] = {Big32(d, 56), Big32(d, 60), Big32(d, 64)}, colours = Big32(d, 76);
    const size_t bytesPerPixel = bitsPerPixel / 8;
    const size_t start = headerSize + static_cast<size_t>(colours) * 12;
    if (bytesPerPixel < 3 || bytesPerPixel > 4 || width == 0 || height == 0 ||
        d.size() < start + static_cast<size_t>(bytesPerLine) * height)
        return false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<size_t>(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = start + static_cast<size_t>(y) * bytesPerLine + x * bytesPerPixel;
            uint32_t v = 0;
            for (size_t b = 0; b < bytesPerPixel; ++b) {
                const uint32_t byte = static_cast<uint8_t>(d[at + b]);
                v |= byteOrder == 0 ? byte << (8 * b) : byte << (8 * (bytesPerPixel - 1 - b));
            }
            for (int c = 0; c < 3; ++c) {
                int shift = 0;
                while (masks[c] && !((masks[c] >> shift) & 1u)) ++shift;
                out.pixels[(static_cast<size_t>(y) * width + x) * 3 + c] =
                    static_cast<uint8_t>((v & masks[c]) >> shift);
            }
        }
    }
    return true;
}

class WindowPlayTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::error_code ec;
        if (!fs::is_regular_file(gameexe::GameBinary(), ec)) GTEST_SKIP() << "the game executable is not built";
        mTemp = fs::temp_directory_path() / ("window_play_" + std::to_string(::getpid()));
        fs::remove_all(mTemp, ec);
        fs::create_directories(mTemp);
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(mTemp, ec);
    }
    // Where the title page's Play button is on the screen (origin bottom-left),
    // from the start-up played here as the game plays it.
    engine::Vector2 PlayButtonOnScreen() {
        engine::PlayerPrefs::Open(mTemp / "probe");
        engine::Application::SetDataFolder(kData);
        engine::Application::SetPersistentDataPath(mTemp / "probe");
        engine::Clock::SetFixed({2026, 3, 14, 10, 0, 0});
        EXPECT_TRUE(engine::SceneManager::Initialize(kData));
        engine::SceneManager::LoadScene(0);
        engine::Player::StepSeconds(5.0f, 1.0f / 60.0f);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainPage");
        engine::GameObject* play = engine::GameObject::Find("Play");
        EXPECT_NE(play, nullptr);
        const engine::Vector2 at = play ? engine::InputScript::ScreenPositionOf(play) : engine::Vector2();
        engine::Player::ResetAll();
        engine::PlayerPrefs::Close();
        return at;
    }
    fs::path mTemp;
};

TEST_F(WindowPlayTest, WithoutADisplayTheWindowIsRefused) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" + gameexe::GameBinary().string() +
                            "' --window --data '" + kData.string() + "' --persistent '" + (mTemp / "p").string() +
                            "' 2>&1; echo \"status $?\"";
    const std::string out = Capture(cmd);
    EXPECT_NE(out.find("game: --window "), std::string::npos) << out;
    EXPECT_NE(out.find("status 2"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(mTemp / "p")) << "nothing else happens";
}

TEST_F(WindowPlayTest, AClickOnPlayInARealXWindowReachesThePrincessScene) {
#ifndef GAME_HAVE_WINDOW
    GTEST_SKIP() << "this build has no SDL2, so no desktop window";
#else
    const auto xvfb = FindProgram("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it), so no X window is tried";
    const auto xdotool = FindProgram("xdotool"), xwd = FindProgram("xwd");
    ASSERT_TRUE(xdotool && xwd) << "xdotool and xwd come with Xvfb in scripts/deps.sh";
    const engine::Vector2 play = PlayButtonOnScreen();
    ASSERT_FALSE(HasFailure());

    // The X server picks a free display number and writes it when it is ready.
    Child server;
    ASSERT_TRUE(
        server.Start({xvfb->string(), "-displayfd", "3", "-screen", "0", "1600x900x24", "-nolisten", "tcp"}, {}, 3));
    ASSERT_TRUE(server.WaitFor("\n", 30)) << "Xvfb did not start: " << server.Text();
    const std::string display = ":" + server.Text().substr(0, server.Text().find('\n'));
    const std::string x = "DISPLAY=" + display + " ";

    // The session bus library that SDL uses on a desktop keeps a buffer to the
    // end; a sanitized game is told that this one is not its own leak.
    const fs::path suppressions = mTemp / "lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    Child game;
    const fs::path shots = mTemp / "shots";
    ASSERT_TRUE(game.Start({gameexe::GameBinary().string(), "--window", "--data", kData.string(), "--persistent",
                            (mTemp / "p").string(), "--shots", shots.string()},
                           {"DISPLAY=" + display, "LSAN_OPTIONS=suppressions=" + suppressions.string()}));
    // The title page's picture is taken 2 s after it loads; the page is still then.
    ASSERT_TRUE(game.WaitFor("Screenshot of MainPage written", 180)) << game.Text();
    const std::string window = Capture(x + "'" + xdotool->string() + "' search --name '^PrincessStable$'");
    const std::string id = window.substr(0, window.find('\n'));
    ASSERT_FALSE(id.empty()) << "no window named PrincessStable";
    Rgb shown;
    ASSERT_TRUE(ReadXwd(Capture(x + "'" + xwd->string() + "' -silent -id " + id), shown));

    std::ifstream file(shots / "02-MainPage.png", std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::Texture2D picture(2, 2);
    ASSERT_TRUE(picture.LoadImage(png));
    ASSERT_EQ(shown.width, picture.GetWidth());
    ASSERT_EQ(shown.height, picture.GetHeight());
    int differing = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int px = 0; px < shown.width; ++px) {
            // Pictures keep their rows bottom first.
            const engine::Color32 want = engine::Color32::FromColor(picture.GetPixel(px, shown.height - 1 - y));
            const uint8_t* got = &shown.pixels[(static_cast<size_t>(y) * shown.width + px) * 3];
            if (got[0] != want.r || got[1] != want.g || got[2] != want.b) ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of the X window unlike the game's picture of the frame";

    // A click through the X server on Play (window pixels count from the top-left).
    const int clickX = static_cast<int>(std::lround(play.x));
    const int clickY = shown.height - 1 - static_cast<int>(std::lround(play.y));
    Capture(x + "'" + xdotool->string() + "' mousemove --window " + id + " " + std::to_string(clickX) + " " +
            std::to_string(clickY) + " click 1");
    EXPECT_TRUE(game.WaitFor("Loaded scene P001", 180)) << game.Text();
    // Ctrl+Q quits as a phone's exit does: the preferences are saved, the run ends normally.
    Capture(x + "'" + xdotool->string() + "' key ctrl+q");
    EXPECT_EQ(game.Wait(120), 0) << game.Text();
    EXPECT_NE(game.Text().find("Ran "), std::string::npos) << game.Text();
    EXPECT_FALSE(fs::is_empty(mTemp / "p")) << "the preferences are saved";

    // With a script, the window plays it in real time: a game second takes a wall second.
    std::ofstream(mTemp / "script.txt") << "0.5 shot scripted\n";
    Child scripted;
    ASSERT_TRUE(scripted.Start(
        {gameexe::GameBinary().string(), "--window", "--data", kData.string(), "--persistent", (mTemp / "p").string(),
         "--shots", shots.string(), "--input", (mTemp / "script.txt").string(), "--seconds", "1"},
        {"DISPLAY=" + display, "LSAN_OPTIONS=suppressions=" + suppressions.string()}));
    EXPECT_EQ(scripted.Wait(120), 0) << scripted.Text();
    EXPECT_TRUE(fs::is_regular_file(shots / "scripted.png")) << scripted.Text();
    const size_t ran = scripted.Text().find(" game seconds, ");
    ASSERT_NE(ran, std::string::npos) << scripted.Text();
    EXPECT_GE(std::atof(scripted.Text().c_str() + ran + 15), 0.95) << scripted.Text();
#endif
}

}  // namespace
