/*
 * Stores the writable folder, creating it on disk, and handles the quit request.
 */
#include "engine/runtime/Application.h"

#include <system_error>

#include "engine/runtime/Debug.h"

namespace engine {

void Application::SetPersistentDataPath(const std::filesystem::path& p) {
    s_persistentFolder = p;
    // With an error code, failure is logged, not thrown; the path stays set.
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec) Debug::LogError("Cannot create the persistent data folder " + p.string() + ": " + ec.message());
}

void Application::Quit() { s_quitRequested = true; }

void Application::Reset() {
    s_targetFrameRate = -1;
    s_quitRequested = false;
}

}  // namespace engine
