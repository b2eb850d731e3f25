/*
 * Passes each log line to an in-memory capture list and to the registered sinks. The public calls
 * end in WriteParts, which counts problems, joins the two parts and picks buffers by nesting
 * depth, and Dispatch then records and delivers the line.
 */
#include "engine/runtime/Debug.h"

#include <algorithm>
#include <array>
#include <memory>

namespace engine {
namespace {
// Sharing the sink keeps it alive while it runs, even if it removes itself.
struct SinkEntry {
    int token;
    std::shared_ptr<const Debug::Sink> sink;
};
// Lines written from inside a sink nest; the first levels keep their line
// text and sink list between writes, so a line needs no heap once they have
// grown to fit.
constexpr int kKeptLevels = 4;
struct LogState {
    std::vector<SinkEntry> sinks;
    int nextToken = 1;
    bool capture = true;
    std::vector<LogEntry> captured;
    uint64_t problems = 0;
    int depth = 0;
    std::array<std::string, kKeptLevels> lines;
    std::array<std::vector<SinkEntry>, kKeptLevels> snapshots;
};
LogState& State() {
    static LogState s;
    return s;
}

// A sink removed during delivery still gets the current line; one added gets the next.
void Dispatch(LogState& s, LogLevel level, std::string& line, std::vector<SinkEntry>& snapshot) {
    if (s.capture) s.captured.push_back({level, line});
    // A copy of the list, so a sink may add or remove sinks while being called.
    snapshot.assign(s.sinks.begin(), s.sinks.end());
    // Raised before the sinks run, so a nested write uses lines[1] while lines[0] is still being
    // read.
    ++s.depth;
    for (auto& e : snapshot) (*e.sink)(level, line);
    --s.depth;
    // Releases the sinks but keeps the capacity for the next line.
    snapshot.clear();
}

void WriteParts(LogLevel level, std::string_view a, std::string_view b) {
    LogState& s = State();
    // Counted before the early return, so problems add up even when nobody listens.
    if (level != LogLevel::Log) ++s.problems;
    if (s.sinks.empty() && !s.capture) return;
    if (s.depth < kKeptLevels) {
        const auto d = static_cast<size_t>(s.depth);
        std::string& line = s.lines[d];
        line.assign(a).append(b);
        Dispatch(s, level, line, s.snapshots[d]);
    } else {
        std::string line;
        line.assign(a).append(b);
        std::vector<SinkEntry> snapshot;
        Dispatch(s, level, line, snapshot);
    }
}
}  // namespace

void Debug::Log(std::string_view text) { WriteParts(LogLevel::Log, text, {}); }
void Debug::LogWarning(std::string_view text) { WriteParts(LogLevel::Warning, text, {}); }
void Debug::LogError(std::string_view text) { WriteParts(LogLevel::Error, text, {}); }
void Debug::Log(std::string_view a, std::string_view b) { WriteParts(LogLevel::Log, a, b); }
void Debug::LogWarning(std::string_view a, std::string_view b) { WriteParts(LogLevel::Warning, a, b); }
void Debug::LogError(std::string_view a, std::string_view b) { WriteParts(LogLevel::Error, a, b); }
void Debug::Write(LogLevel level, std::string_view text) { WriteParts(level, text, {}); }

uint64_t Debug::ProblemCount() { return State().problems; }

int Debug::AddSink(Sink sink) {
    LogState& s = State();
    // Tokens count up from 1 and are not reused, so an old token cannot remove a newer sink.
    int t = s.nextToken++;
    s.sinks.push_back({t, std::make_shared<const Sink>(std::move(sink))});
    return t;
}

void Debug::RemoveSink(int token) {
    auto& v = State().sinks;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const SinkEntry& e) { return e.token == token; }), v.end());
}

// This is the live list; a later captured line may move its entries.
const std::vector<LogEntry>& Debug::Captured() { return State().captured; }
void Debug::ClearCapture() { State().captured.clear(); }
void Debug::SetCapture(bool on) { State().capture = on; }

// Counts lines, not occurrences; an empty needle matches each line.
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
