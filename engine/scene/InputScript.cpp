/*
 * Turns script text into timed input events and plays them into Input as time advances. Parse
 * checks each line, sorts the accepted events and merges them into those still waiting; mNext
 * marks the border between fed and waiting events. FeedUntil moves that border forward and hands
 * each due event to Feed, which sends touches and keys to Input and shots to the handler. Object
 * taps are resolved only at that moment, through the position sources and then the cameras.
 */
#include "engine/scene/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#if __has_include("engine/render/Camera.h")
#include "engine/render/Camera.h"
#define ENGINE_INPUT_SCRIPT_HAS_CAMERA 1
#endif

namespace engine {
namespace {

// The casts to unsigned char matter: isspace is undefined for negative char values, which UTF-8
// bytes can be. Trimming also removes the '\r' of Windows line ends.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The tokens are views into s, never empty, and valid only while its text lives. Parse relies on
// this to find a token's offset in its line.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Copies the text because strtod needs a terminating NUL. The whole token must be used up, so
// "1.5s" fails, and isfinite turns away "nan", "inf" and overflow such as "1e999".
bool ParseDouble(std::string_view s, double& out) {
    if (s.empty()) return false;
    std::string tmp(s);
    char* end = nullptr;
    out = std::strtod(tmp.c_str(), &end);
    return end == tmp.c_str() + tmp.size() && std::isfinite(out);
}

// Accepts a token only as a whole: "12px" fails, as do a leading '+' and numbers too large for
// int.
bool ParseInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A '#' at the start of the line or after a space begins a comment.
std::string_view StripComment(std::string_view line) {
    // A '#' inside a word stays, so "tap @Item#2" keeps its full name while "tap @Item #2" is cut
    // to "tap @Item".
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}
}  // namespace

std::optional<KeyCode> InputScript::ParseKey(std::string_view text) {
    int code = 0;
    // Numbers are tried first, so "7" means key code 7 and not the digit key. A number too large
    // for int fails here and then matches no name either.
    if (ParseInt(text, code)) {
        if (code <= 0 || code > 1000) return std::nullopt;
        return static_cast<KeyCode>(code);
    }
    const std::string k = Lower(text);
    // Relies on the letter codes being consecutive: "c" gives A + 2. The digit keys below work the
    // same way.
    if (k.size() == 1 && k[0] >= 'a' && k[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k[0] - 'a'));
    // Digits alone are key codes; the digit keys are "alpha0".."alpha9".
    if (k.size() == 6 && k.rfind("alpha", 0) == 0 && k[5] >= '0' && k[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k[5] - '0'));
    static const std::pair<const char*, KeyCode> names[] = {
        {"escape", KeyCode::Escape},    {"esc", KeyCode::Escape},     {"back", KeyCode::Escape},
        {"menu", KeyCode::Menu},        {"space", KeyCode::Space},    {"return", KeyCode::Return},
        {"enter", KeyCode::Return},     {"tab", KeyCode::Tab},        {"backspace", KeyCode::Backspace},
        {"up", KeyCode::UpArrow},       {"down", KeyCode::DownArrow}, {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
    };
    for (const auto& [name, key] : names)
        if (k == name) return key;
    return std::nullopt;
}

// Checked while parsing, so a refused name never becomes an event and cannot reach the shot
// handler.
const char* InputScript::UnsafeShotNameReason(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name.find('\0') != std::string_view::npos) return "it holds a NUL character";
    if (name.find_first_of("/\\") != std::string_view::npos) return "it holds a path separator";
    if (name.find("..") != std::string_view::npos) return "it holds \"..\"";
    return nullptr;
}

bool InputScript::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // Tested first because on some platforms a folder opens like a file and would then pass as an
    // empty script.
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + " is a folder, not a script";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    // Malformed lines do not make the load fail; Parse reports them and its count is dropped here.
    Parse(buf.str(), file.string());
    return true;
}

int InputScript::Parse(std::string_view text, const std::string& source) {
    mSource = source;
    int bad = 0;
    int lineNo = 0;
    size_t pos = 0;
    std::vector<Event> parsed;
    // The bound is inclusive and the last line sets pos to size + 1, which ends the loop. For
    // "a\nb" pos goes 0, 2, 4. Text ending in a newline gives one more empty line, which is
    // skipped.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        std::string_view line = Trim(StripComment(raw));
        if (line.empty()) continue;
        auto report = [&](const std::string& why) {
            ++bad;
            Debug::LogWarning(source + ":" + std::to_string(lineNo) + ": " + why + " (skipped): " + std::string(line));
        };
        auto tok = Split(line);
        Event e;
        e.line = lineNo;
        // The time is a plain decimal number of seconds; short-circuiting keeps tok[0] from being
        // read before the size check.
        if (tok.size() < 2 || !ParseDouble(tok[0], e.time) || e.time < 0.0) {
            report("expected '<time> <event> ...' with a time of zero or more seconds");
            continue;
        }
        if (e.time > kMaxTime) {
            report("the time is beyond the longest run of " + std::to_string(static_cast<long long>(kMaxTime)) +
                   " seconds");
            continue;
        }
        const std::string verb = Lower(tok[1]);
        if (verb == "tap?") {
            // A quiet tap names an object that may or may not be there.
            if (tok.size() < 3 || tok[2].front() != '@') {
                report("expected 'tap? @<object>'");
                continue;
            }
        }
        if (verb == "tap" || verb == "tap?") {
            e.quiet = verb == "tap?";
            if (tok.size() >= 3 && tok[2].front() == '@') {
                // The name is the rest of the line: object names may contain spaces.
                std::string_view rest = Trim(line.substr(static_cast<size_t>(tok[2].data() - line.data()) + 1));
                if (rest.empty()) {
                    report("'tap @' needs an object name");
                    continue;
                }
                e.kind = Event::Kind::TapObject;
                e.object = std::string(rest);
            } else {
                double x = 0, y = 0;
                if (tok.size() != 4 || !ParseDouble(tok[2], x) || !ParseDouble(tok[3], y)) {
                    report("expected 'tap <x> <y>' or 'tap @<object>'");
                    continue;
                }
                e.kind = Event::Kind::TapPixel;
                e.position = Vector2(static_cast<float>(x), static_cast<float>(y));
            }
        } else if (verb == "key") {
            std::optional<KeyCode> key = tok.size() == 3 ? ParseKey(tok[2]) : std::nullopt;
            if (!key) {
                report("expected 'key <code|name>' with a known key");
                continue;
            }
            e.kind = Event::Kind::Key;
            e.key = *key;
        } else if (verb == "down" || verb == "move" || verb == "up") {
            double x = 0, y = 0;
            // Each line is checked by itself; nothing here requires a "down" before a "move" or
            // "up" of the same finger.
            if (tok.size() != 5 || !ParseInt(tok[2], e.fingerId) || e.fingerId < 0 || !ParseDouble(tok[3], x) ||
                !ParseDouble(tok[4], y)) {
                report("expected '" + verb + " <id> <x> <y>'");
                continue;
            }
            e.kind = verb == "down" ? Event::Kind::Down : verb == "move" ? Event::Kind::Move : Event::Kind::Up;
            e.position = Vector2(static_cast<float>(x), static_cast<float>(y));
        } else if (verb == "shot") {
            if (tok.size() != 3) {
                report("expected 'shot <name>'");
                continue;
            }
            if (const char* why = UnsafeShotNameReason(tok[2])) {
                report(std::string("refusing the picture name: ") + why);
                continue;
            }
            e.kind = Event::Kind::Shot;
            e.object = std::string(tok[2]);
        } else {
            report("unknown event '" + std::string(tok[1]) + "'");
            continue;
        }
        parsed.push_back(std::move(e));
    }
    // Must be stable: a "down" and an "up" written for the same time have to keep their file
    // order.
    std::stable_sort(parsed.begin(), parsed.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    // Events not fed yet merge with the new ones; fed ones stay fed.
    std::vector<Event> rest(mEvents.begin() + static_cast<std::ptrdiff_t>(mNext), mEvents.end());
    // Only the waiting tail is taken out, so the fed events keep their places and mNext stays
    // valid.
    mEvents.erase(mEvents.begin() + static_cast<std::ptrdiff_t>(mNext), mEvents.end());
    std::vector<Event> merged;
    // At equal times the older events go first. With times 1, 2, 3 and the first one fed, adding
    // 0.5 and 2 gives 1, then 0.5, 2, 2, 3; the late 0.5 is fed by the next FeedUntil.
    std::merge(rest.begin(), rest.end(), parsed.begin(), parsed.end(), std::back_inserter(merged),
               [](const Event& a, const Event& b) { return a.time < b.time; });
    for (auto& e : merged) mEvents.push_back(std::move(e));
    return bad;
}

// The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to just
// under 1.0 and still reach an event at 1.0. Each event is counted as fed before it is acted on,
// so a missing object is not tried again.
void InputScript::FeedUntil(double time) {
    while (mNext < mEvents.size() && mEvents[mNext].time <= time + 1e-9) Feed(mEvents[mNext++]);
}

namespace {
std::vector<InputScript::PositionSource>& PositionSources() {
    // Created on first use, so sources can be added during static initialisation whatever the
    // order, and never destroyed.
    static auto* s_sources = new std::vector<InputScript::PositionSource>();
    return *s_sources;
}
}  // namespace

void InputScript::AddScreenPositionSource(PositionSource source) { PositionSources().push_back(std::move(source)); }

// The object must not be null: once no source answers, its transform is read directly.
Vector2 InputScript::ScreenPositionOf(const GameObject* go) {
    for (const PositionSource& source : PositionSources())
        if (std::optional<Vector2> p = source(go)) return *p;
    Vector3 world = go->GetTransform()->GetPosition();
#ifdef ENGINE_INPUT_SCRIPT_HAS_CAMERA
    // The camera that draws the object's layer (the front-most of them), so
    // that widgets are tapped through the UI camera; else the main camera.
    Camera* best = nullptr;
    const int layer = go->GetLayer();
    // Shifting a 32-bit mask by a negative count or by 32 or more is undefined, so such a layer
    // goes straight to the main camera.
    if (layer >= 0 && layer < 32) {
        for (Camera* cam : Camera::AllCameras()) {
            if (!cam || !cam->IsActiveAndEnabled()) continue;
            // Tests the layer's bit in the mask: layer 5 needs bit value 32. The cast makes the
            // shift unsigned.
            if (!((static_cast<uint32_t>(cam->GetCullingMask()) >> layer) & 1u)) continue;
            // The strict comparison keeps the first camera found when depths are equal.
            if (!best || cam->GetDepth() > best->GetDepth()) best = cam;
        }
    }
    if (!best) best = Camera::Main();
    if (best) {
        Vector3 p = best->WorldToScreenPoint(world);
        return Vector2(p.x, p.y);
    }
#endif
    return Vector2(world.x, world.y);
}

void InputScript::Feed(const Event& e) {
    switch (e.kind) {
        case Event::Kind::TapPixel:
            // Down and up are sent in the same call, using finger 0, which scripted "down 0"
            // events share.
            Input::TouchDown(0, e.position);
            Input::TouchUp(0, e.position);
            break;
        case Event::Kind::TapObject: {
            // Looked up when the tap is due, not when parsed, so a script can name objects that
            // are created later.
            GameObject* go = GameObject::Find(e.object);
            if (!go) {
                if (e.quiet) break;
                Debug::LogWarning(mSource + ":" + std::to_string(e.line) + ": no active object named '" + e.object +
                                  "' to tap");
                break;
            }
            Vector2 p = ScreenPositionOf(go);
            Input::TouchDown(0, p);
            Input::TouchUp(0, p);
            break;
        }
        case Event::Kind::Key: Input::TapKey(e.key); break;
        case Event::Kind::Down: Input::TouchDown(e.fingerId, e.position); break;
        case Event::Kind::Move: Input::TouchMove(e.fingerId, e.position); break;
        case Event::Kind::Up: Input::TouchUp(e.fingerId, e.position); break;
        case Event::Kind::Shot:
            if (mShotHandler) mShotHandler(e.object);
            else
                Debug::LogWarning(mSource + ":" + std::to_string(e.line) + ": no picture is taken for 'shot " +
                                  e.object + "' (no --shots folder)");
            break;
    }
}

}  // namespace engine
