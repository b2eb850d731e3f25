#pragma once
#include <string_view>

namespace engine {

// Data paths given by game code or data files are relative and stay inside
// their folder: no absolute paths, no "..", no backslashes, no NUL. Returns
// the reason a path is refused, or null when it is acceptable.
const char* UnsafeDataPathReason(std::string_view path);
inline bool IsSafeDataPath(std::string_view path) { return UnsafeDataPathReason(path) == nullptr; }

}  // namespace engine
