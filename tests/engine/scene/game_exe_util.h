#pragma once
// Runs the `game` binary built beside the test executable and collects what it
// printed (stdout and stderr) and its exit status.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace gameexe {

struct RunResult {
    int exitCode = -1;  // -1: killed by a signal, or not run
    std::string output;
};

inline std::filesystem::path GameBinary() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path() / "game";
}

inline RunResult RunGame(const std::string& args) {
    RunResult r;
    const std::string cmd = "'" + GameBinary().string() + "' " + args + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace gameexe
