#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Log = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's log at three levels. Every line goes to the installed sinks; a
// capture keeps lines in memory so that tests can read them back.
class Debug {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    // A line of two parts, joined without a new string of the caller's.
    static void Log(std::string_view a, std::string_view b);
    static void LogWarning(std::string_view a, std::string_view b);
    static void LogError(std::string_view a, std::string_view b);
    static void Write(LogLevel level, std::string_view text);

    template <typename... Args>
    static void Logf(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Log, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Returns a token for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);

    // Captured lines (all levels), kept until ClearCapture.
    static const std::vector<LogEntry>& Captured();
    static void ClearCapture();
    static void SetCapture(bool on);
    // Warnings and errors written so far (captured or not): a reader can tell
    // whether a step of its own went cleanly.
    static uint64_t ProblemCount();
    // Number of captured lines whose text contains `needle` (optionally at one level).
    static int CountContaining(std::string_view needle);
    static int CountContaining(LogLevel level, std::string_view needle);
};

}  // namespace engine
