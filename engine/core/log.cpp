/*
 * Delivers log lines to the registered sinks, or to stderr while there are none. The level
 * shortcuts all go through Write, which reads the sink list and verbose flag shared by the whole
 * process. That state has no lock, so callers must not use it from several threads at once.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

// Built on first use, so a static initializer elsewhere can already log or add a sink.
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}

int g_nextId = 1;
bool g_verbose = false;

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view text) {
    LogLine line{level, std::string(tag), std::string(text)};
    auto& sinks = Sinks();
    if (sinks.empty()) {
        if (level != LogLevel::Info || g_verbose) {
            std::fprintf(stderr, "%s: %s: %s\n", LogLevelName(level), line.tag.c_str(), line.text.c_str());
        }
        return;
    }
    // A sink may add or remove sinks; work on a copy.
    const auto copy = sinks;
    // A sink removed during this loop still gets the current line; one added gets its first line
    // from the next Write.
    for (const auto& entry : copy) entry.sink(line);
}

void Log::Info(std::string_view tag, std::string_view text) { Write(LogLevel::Info, tag, text); }
void Log::Warning(std::string_view tag, std::string_view text) { Write(LogLevel::Warning, tag, text); }
void Log::Error(std::string_view tag, std::string_view text) { Write(LogLevel::Error, tag, text); }

int Log::AddSink(Sink sink) {
    const int id = g_nextId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    // An unknown id matches nothing and is ignored.
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetVerbose(bool verbose) { g_verbose = verbose; }
bool Log::Verbose() { return g_verbose; }

}  // namespace engine
