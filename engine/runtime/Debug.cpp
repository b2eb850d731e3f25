#include "engine/runtime/Debug.h"

#include <algorithm>

namespace engine {
namespace {
struct SinkEntry {
    int token;
    Debug::Sink sink;
};
struct LogState {
    std::vector<SinkEntry> sinks;
    int nextToken = 1;
    bool capture = true;
    std::vector<LogEntry> captured;
    uint64_t problems = 0;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Log, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level != LogLevel::Log) ++s.problems;
    std::string line(text);
    if (s.capture) s.captured.push_back({level, line});
    // Copy so a sink may add or remove sinks while being called.
    auto sinks = s.sinks;
    for (auto& e : sinks) e.sink(level, line);
}

uint64_t Debug::ProblemCount() { return State().problems; }

int Debug::AddSink(Sink sink) {
    LogState& s = State();
    int t = s.nextToken++;
    s.sinks.push_back({t, std::move(sink)});
    return t;
}

void Debug::RemoveSink(int token) {
    auto& v = State().sinks;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const SinkEntry& e) { return e.token == token; }), v.end());
}

const std::vector<LogEntry>& Debug::Captured() { return State().captured; }
void Debug::ClearCapture() { State().captured.clear(); }
void Debug::SetCapture(bool on) { State().capture = on; }

int Debug::CountContaining(std::string_view needle) {
    int n = 0;
    for (auto& e : State().captured)
        if (e.text.find(needle) != std::string::npos) ++n;
    return n;
}

int Debug::CountContaining(LogLevel level, std::string_view needle) {
    int n = 0;
    for (auto& e : State().captured)
        if (e.level == level && e.text.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
