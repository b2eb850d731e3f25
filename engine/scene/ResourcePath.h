#pragma once
#include <string>
#include <string_view>

namespace engine {

// Data paths given by game code or data files are relative and stay inside
// their folder: no absolute paths, no "..", no backslashes, no NUL. Returns
// the reason a path is refused, or null when it is acceptable.
const char* UnsafeDataPathReason(std::string_view path);
inline bool IsSafeDataPath(std::string_view path) { return UnsafeDataPathReason(path) == nullptr; }
// A path or name as it may appear in a log line: a NUL would cut the line
// short, so each is shown as '?'.
std::string ShownPath(std::string_view path);

}  // namespace engine
