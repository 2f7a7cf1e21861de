#include "apps/outpost/log_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace outpost_app {

std::optional<std::filesystem::path> StateFolder() {
    // Relative XDG paths are invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "outpost";
    }
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "state" / "outpost";
    }
    return std::nullopt;
}

LogFile::~LogFile() {
    if (sink_) engine::Log::RemoveSink(sink_);
    if (file_) std::fclose(file_);
}

bool LogFile::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create the log folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
        error = "cannot write the log file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    file_ = f;
    path_ = file;
    start_ = std::chrono::steady_clock::now();
    sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::fprintf(file_, "%9.3f %-7s %s: %s\n", t, engine::LogLevelName(line.level), line.tag.c_str(),
                     line.text.c_str());
        std::fflush(file_);
        if (line.level != engine::LogLevel::Info) {
            std::fprintf(stderr, "%s: %s: %s\n", engine::LogLevelName(line.level), line.tag.c_str(), line.text.c_str());
        }
    });
    return true;
}

}  // namespace outpost_app
