/*
 * Makes, writes, copies and removes files and folders, turning each failure it detects into a
 * false result and an optional message. CopyFile goes through WriteFile, so both replace their
 * target by the same temporary file and rename.
 */
#include "engine/platform/FileOps.h"

#include <fstream>
#include <iterator>

namespace engine {

namespace fs = std::filesystem;

namespace {
bool Report(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}
}  // namespace

bool FileOps::MakeFolder(const fs::path& folder, std::string* error) {
    std::error_code ec;
    // The result is not looked at; the check that follows decides, so a folder that was already
    // there counts as success.
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder, ec)) return true;
    return Report(error, "cannot make the folder " + folder.string());
}

bool FileOps::WriteFile(const fs::path& file, const std::string& bytes, std::string* error) {
    fs::path temp = file;
    // For "a.dat" this is "a.dat.tmp" in the same folder, which keeps the rename within one
    // directory.
    temp += ".tmp";
    {
        // The block ends the stream's life, closing the file before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return Report(error, "cannot write " + temp.string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            // Closed first because some platforms refuse to remove an open file.
            out.close();
            std::error_code ec;
            fs::remove(temp, ec);
            return Report(error, "cannot write " + temp.string());
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Report(error, "cannot replace " + file.string());
    }
    return true;
}

bool FileOps::CopyFile(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return Report(error, "no file " + from.string());
    std::ifstream in(from, std::ios::binary);
    if (!in) return Report(error, "cannot read " + from.string());
    // The whole file is held in memory, and the target is not touched until reading has succeeded.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Report(error, "cannot read " + from.string());
    return WriteFile(to, bytes, error);
}

bool FileOps::RemoveFolder(const fs::path& folder, std::string* error) {
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone still counts as present and is
    // removed.
    const fs::file_status st = fs::symlink_status(folder, ec);
    if (!fs::exists(st)) return true;
    // remove_all removes a link itself and does not descend through links.
    fs::remove_all(folder, ec);
    if (ec) return Report(error, "cannot remove " + folder.string() + ": " + ec.message());
    return true;
}

}  // namespace engine
