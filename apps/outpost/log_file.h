#pragma once
// The log of the last run, kept in the per-user state folder
// (engine::StateFolder, engine/platform/data_folder.h). The file is
// started afresh at every run, the one before kept beside it as
// outpost.log.1, and written line by line, so it survives a crash up to
// the last line logged (and CrashLog, crash_log.h, adds the crash).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace outpost_app {

class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Creates the folder and the file and starts receiving every log line.
    // A file of that name is first renamed to FILE.1 (replacing the one
    // there); a link is renamed, never followed. Warnings and errors are
    // also echoed to stderr, as without a sink. On failure returns false
    // with `error` naming the path and the reason.
    bool Open(const std::filesystem::path& file, std::string& error);
    const std::filesystem::path& Path() const { return path_; }
    // The open file's descriptor, -1 before Open; every line is flushed to
    // it at once, so more can be written there directly (crash_log.h).
    int Fd() const;
    // When Open started the file: the zero of the times on its lines.
    std::chrono::steady_clock::time_point Start() const { return start_; }

private:
    std::FILE* file_ = nullptr;
    int sink_ = 0;
    std::filesystem::path path_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace outpost_app
