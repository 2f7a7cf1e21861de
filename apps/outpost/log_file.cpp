#include "apps/outpost/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"

namespace outpost_app {

LogFile::~LogFile() {
    // The sink writes through file_ and this object, so it must be gone before the file closes.
    if (sink_) engine::Log::RemoveSink(sink_);
    if (file_) std::fclose(file_);
}

bool LogFile::Open(const std::filesystem::path& file, std::string& error) {
    if (engine::EnsureFolder(file.parent_path(), "log folder", &error).empty()) return false;
    // The previous run's log stays, as FILE.1. rename moves a link as a
    // link, and the new file is never opened through one.
    std::filesystem::path previous = file;
    previous += ".1";
    std::string notKept;
    if (std::rename(file.c_str(), previous.c_str()) != 0 && errno != ENOENT) {
        notKept = "the previous log was not kept as " + previous.string() + ": " + std::strerror(errno);
    }
    // Opened without blocking (a FIFO left at the name has no reader) and
    // used only when it is a regular file.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat info {};
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        error = "cannot write the log file " + file.string() + ": it is " + engine::SpecialKind(info.st_mode) +
                ", not a regular file";
        close(fd);
        return false;
    }
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!f) {
        error = "cannot write the log file " + file.string() + ": " + std::strerror(errno);
        if (fd >= 0) close(fd);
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
    if (!notKept.empty()) engine::Log::Warning("app", notKept);
    return true;
}

int LogFile::Fd() const { return file_ ? fileno(file_) : -1; }

}  // namespace outpost_app
