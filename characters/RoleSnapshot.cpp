/*
 * Turns snapshot names into folders and writes, reads and deletes what they hold. Folder checks a
 * name and builds the path that Write, Read and CopyPicture are given; Remove takes the name and
 * calls Folder itself. The file helpers fill an error text, which is logged here under the
 * caller's name, so callers only test the result.
 */
#include "characters/RoleSnapshot.h"

#include "engine/platform/FileOps.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

namespace NORVA {

namespace fs = std::filesystem;

namespace {

// Gives the reason a name is refused, or null when it may be used. The ".." test looks anywhere in
// the text, so "a..b" is refused too.
const char* UnsafeFolderName(const std::string& name) {
    if (name.empty()) return "it is empty";
    if (name == ".") return "it names the snapshots folder itself";
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return "it holds a path separator";
    if (name.find("..") != std::string::npos) return "it holds \"..\"";
    if (name.find('\0') != std::string::npos) return "it holds a NUL character";
    return nullptr;
}

// Spells a NUL as the two characters \0, so the log shows where it sits in a refused name.
std::string Shown(const std::string& name) {
    std::string out;
    for (char c : name) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

}  // namespace

fs::path RoleSnapshot::Folder(const std::string& name, const char* caller) {
    if (const char* reason = UnsafeFolderName(name)) {
        engine::Debug::Errorf("{}: refusing the snapshot name '{}': {}", caller, Shown(name), reason);
        return {};
    }
    const fs::path& persistent = engine::Application::PersistentDataPath();
    // Joined to an empty base, the path would be relative and point into the working directory.
    if (persistent.empty()) {
        engine::Debug::Errorf("{}: no persistent-data folder is set", caller);
        return {};
    }
    return persistent / kSnapshotsFolder / name;
}

bool RoleSnapshot::Write(const fs::path& folder, const engine::PListValue& dict, const char* caller) {
    std::string error;
    // The folder has to exist before the file is written; if making it fails, the write is
    // skipped.
    if (!engine::FileOps::MakeFolder(folder, &error) ||
        !engine::FileOps::WriteFile(folder / kFileName, engine::PropertyList::Write(dict), &error)) {
        engine::Debug::Errorf("{}: {}", caller, error);
        return false;
    }
    return true;
}

std::optional<engine::PListValue> RoleSnapshot::Read(const fs::path& folder, const char* caller) {
    const fs::path file = folder / kFileName;
    std::error_code ec;
    // This overload does not throw: a check that fails counts as a missing file.
    if (!fs::exists(file, ec)) return std::nullopt;
    std::string error;
    std::optional<engine::PListValue> root = engine::PropertyList::ReadFile(file, &error);
    if (!root) {
        engine::Debug::Errorf("{}: {} is not a readable property list: {}", caller, file.string(), error);
        return std::nullopt;
    }
    if (root->kind != engine::PListValue::Kind::Dict) {
        engine::Debug::Errorf("{}: the root of {} is not a dictionary", caller, file.string());
        return std::nullopt;
    }
    return root;
}

bool RoleSnapshot::Remove(const std::string& name, const char* caller) {
    const fs::path folder = Folder(name, caller);
    // Folder has already logged the reason; going on would pass an empty path to RemoveFolder.
    if (folder.empty()) return false;
    std::string error;
    if (!engine::FileOps::RemoveFolder(folder, &error)) {
        engine::Debug::Errorf("{}: {}", caller, error);
        return false;
    }
    return true;
}

bool RoleSnapshot::HasPicture(const std::string& pictureName) {
    const fs::path& persistent = engine::Application::PersistentDataPath();
    std::error_code ec;
    // A folder of that name does not count, and a failed check gives false.
    return !persistent.empty() && fs::is_regular_file(persistent / (pictureName + ".png"), ec);
}

bool RoleSnapshot::CopyPicture(const std::string& pictureName, const fs::path& folder, const char* caller) {
    const std::string file = pictureName + ".png";
    std::string error;
    if (!engine::FileOps::MakeFolder(folder, &error) ||
        !engine::FileOps::CopyFile(engine::Application::PersistentDataPath() / file, folder / file, &error)) {
        engine::Debug::Errorf("{}: {}", caller, error);
        return false;
    }
    return true;
}

}  // namespace NORVA
