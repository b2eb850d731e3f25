#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/runtime/Input.h"

namespace engine {

class GameObject;

// A timed list of input events fed to Input between frames (the game
// executable's --input file, and tests). One event a line:
//   <time> tap <x> <y>          touch down and up at a pixel
//   <time> tap @<object name>   the same at the object's screen position
//   <time> tap? @<object name>  the same when an active object of that name
//                               exists; silently nothing otherwise
//   <time> key <code|name>      press and release (escape/back, menu, space, a..z, alpha0..alpha9, ...)
//   <time> down|move|up <id> <x> <y>
//   <time> shot <name>          a picture of the cameras' view, named <name>
//                               (no path separator, "..", or NUL)
// Times are seconds of unscaled game time, at most kMaxTime; '#' starts a
// comment. A malformed line is reported (with its line number) and skipped.
class InputScript {
public:
    struct Event {
        enum class Kind { TapPixel, TapObject, Key, Down, Move, Up, Shot };
        double time = 0.0;
        Kind kind = Kind::TapPixel;
        Vector2 position;
        int fingerId = 0;
        KeyCode key = KeyCode::None;
        std::string object;  // the tapped object's name, or the picture's
        bool quiet = false;  // a missing object is skipped without a warning
        int line = 0;
    };

    // The longest run there is (the game executable's cap too): later times are refused.
    static constexpr double kMaxTime = 1e7;

    // Reads a script file; false (with `error` set) when it cannot be read.
    bool LoadFile(const std::filesystem::path& file, std::string& error);
    // Parses script text; `source` names it in reports. Returns the number of malformed lines.
    int Parse(std::string_view text, const std::string& source = "input");

    // Feeds every event due at or before `time` that was not fed yet.
    void FeedUntil(double time);

    // What takes a "shot" event's picture, given its name (the game executable
    // writes it into its --shots folder). Without one a shot is reported and
    // skipped.
    using ShotHandler = std::function<void(const std::string& name)>;
    void SetShotHandler(ShotHandler handler) { mShotHandler = std::move(handler); }
    // Why a picture name is refused, or null when it is usable as a file name.
    static const char* UnsafeShotNameReason(std::string_view name);

    const std::vector<Event>& Events() const { return mEvents; }
    size_t Remaining() const { return mEvents.size() - mNext; }

    static std::optional<KeyCode> ParseKey(std::string_view text);
    // Where a tap on an object lands: its world position through the
    // front-most camera that draws the object's layer (the main camera when
    // none does), else its position taken as pixels.
    // Sources added here are asked first (the canvas answers for its
    // rectangles with their centre); the first that answers wins.
    static Vector2 ScreenPositionOf(const GameObject* go);
    using PositionSource = std::function<std::optional<Vector2>(const GameObject*)>;
    static void AddScreenPositionSource(PositionSource source);

private:
    void Feed(const Event& e);

    std::string mSource = "input";
    std::vector<Event> mEvents;  // sorted by time, file order within a time
    ShotHandler mShotHandler;
    size_t mNext = 0;
};

}  // namespace engine
