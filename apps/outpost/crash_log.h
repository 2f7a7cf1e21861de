#pragma once
// A crash leaves its mark in the log. While a CrashLog lives, a fatal
// signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes one error line
// to the log naming the signal (and, after std::terminate, the uncaught
// exception), the backtrace below it one frame a line, and a line on
// stderr that says where the log is. Then the process ends as it would
// have: the handler that was there before runs (in sanitizer builds
// AddressSanitizer's, which reports the fault), else the signal's default,
// so the exit status and a core stay as they were. Everything the handler
// does is async-signal-safe: it writes with write(2) to the log's open
// file descriptor.
//
// Without a log (no state folder) the line and the backtrace go to stderr.
#include <string>

#include "apps/outpost/log_file.h"

namespace outpost_app {

class CrashLog {
public:
    // `log` must outlive this object; it may be one that did not open.
    explicit CrashLog(const LogFile& log);
    ~CrashLog();
    CrashLog(const CrashLog&) = delete;
    CrashLog& operator=(const CrashLog&) = delete;
};

// The crash line names `path`, the session's recording (recording.h),
// which stays for a replay; empty: no recording.
void SetCrashRecording(const std::string& path);

// A crash on purpose, for the tests of the crash report: "segv" (a write
// to an unmapped address), "abort" or "throw" (an exception that reaches
// std::terminate). Returns only for any other name (false).
bool CrashOnPurpose(const std::string& how);

}  // namespace outpost_app
