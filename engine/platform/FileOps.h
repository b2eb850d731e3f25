#pragma once
#include <filesystem>
#include <string>

namespace engine {

// File helpers that report failure instead of throwing. Writes go to a file
// beside the target and are renamed over it, so a reader never sees half a file.
class FileOps {
public:
    // Creates the folder and its parents; true when it exists afterwards.
    static bool MakeFolder(const std::filesystem::path& folder, std::string* error = nullptr);
    static bool WriteFile(const std::filesystem::path& file, const std::string& bytes, std::string* error = nullptr);
    // Copies a regular file over `to` (replacing it).
    static bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string* error = nullptr);
    // Removes the folder with its content; links are removed, never followed.
    // A missing folder is no error.
    static bool RemoveFolder(const std::filesystem::path& folder, std::string* error = nullptr);
};

}  // namespace engine
