#pragma once
// Logging with a subsystem tag: Log::Info("save", "Save Game").
// Every line goes to the installed sinks; with none installed, to stderr
// (warnings and errors) or nowhere (info). Tests install a capturing sink and
// fail on errors nobody expected (tests/support/log_capture.h).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view tag, std::string_view text);
    static void Warning(std::string_view tag, std::string_view text);
    static void Error(std::string_view tag, std::string_view text);
    static void Write(LogLevel level, std::string_view tag, std::string_view text);

    // Adds a sink and returns its id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // When set, info lines also reach stderr while no sink is installed.
    static void SetVerbose(bool verbose);
    static bool Verbose();
};

const char* LogLevelName(LogLevel level);

}  // namespace engine
