/*
 * Copies engine log lines to a file through a sink. Open prepares the folder and file before
 * registering the sink, which stamps each line with the seconds since Open; the destructor undoes
 * this in reverse.
 */
#include "apps/outpost/log_file.h"

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace outpost_app {

LogFile::~LogFile() {
    // The sink writes through file_ and this object, so it must be gone before the file closes.
    if (sink_) engine::Log::RemoveSink(sink_);
    if (file_) std::fclose(file_);
}

bool LogFile::Open(const std::filesystem::path& file, std::string& error) {
    if (engine::EnsureFolder(file.parent_path(), "log folder", &error).empty()) return false;
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
        error = "cannot write the log file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // Set before AddSink, so the first line received already has a file and a start time.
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
