/*
 * Checks data paths by their text alone, without asking the file system, and makes them printable
 * for log lines.
 */
#include "engine/scene/ResourcePath.h"

namespace engine {

const char* UnsafeDataPathReason(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string_view::npos) return "the path contains a NUL character";
    if (path.find('\\') != std::string_view::npos) return "the path contains a backslash";
    if (path.front() == '/') return "the path is absolute";
    // Catches drive paths such as C:/data, which have no leading slash.
    if (path.size() >= 2 && path[1] == ':') return "the path is absolute";
    // Matches inside names too, so a..b is refused.
    if (path.find("..") != std::string_view::npos) return "the path contains \"..\"";
    return nullptr;
}

std::string ShownPath(std::string_view path) {
    std::string shown(path);
    for (char& c : shown)
        if (c == '\0') c = '?';
    return shown;
}

}  // namespace engine
