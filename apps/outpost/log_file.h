#pragma once
// The log of the last run, kept in the per-user state folder
// ($XDG_STATE_HOME/outpost, else ~/.local/state/outpost). The file is
// started afresh at every run and written line by line, so it survives a
// crash up to the last line logged.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace outpost_app {

// The state folder from the environment; nothing when neither a usable
// XDG_STATE_HOME (absolute) nor HOME is set.
std::optional<std::filesystem::path> StateFolder();

class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Creates the folder and the file and starts receiving every log line.
    // Warnings and errors are also echoed to stderr, as without a sink.
    // On failure returns false with `error` naming the path and the reason.
    bool Open(const std::filesystem::path& file, std::string& error);
    const std::filesystem::path& Path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    int sink_ = 0;
    std::filesystem::path path_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace outpost_app
