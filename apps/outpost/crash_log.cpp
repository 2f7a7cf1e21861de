#include "apps/outpost/crash_log.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <stdexcept>

namespace outpost_app {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the handler reads: set before it is installed, never freed.
struct CrashState {
    std::atomic<int> fd{-1};  // the log; -1: stderr only
    std::int64_t startNs = 0;  // the log's start, on CLOCK_MONOTONIC (steady_clock)
    char logPath[1024] = "";
    char recordingPath[1024] = "";  // the session's recording, kept for a replay; empty: none
    char exception[512] = "";  // what std::terminate found, for the SIGABRT that follows
    std::atomic<bool> reporting{false};
    struct sigaction previous[NSIG] = {};
    std::terminate_handler previousTerminate = nullptr;
};

CrashState& Crash() {
    static CrashState state;
    return state;
}

const char* CrashSignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGFPE: return "SIGFPE (arithmetic fault)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGABRT: return "SIGABRT (aborted)";
        default: return "a fatal signal";
    }
}

// A line built on the stack, without allocation.
class CrashLine {
public:
    void Text(const char* s) {
        while (*s && n_ < sizeof buffer_ - 1) buffer_[n_++] = *s++;
    }
    void Number(std::uint64_t v, int width, int base = 10) {
        char digits[24];
        int d = 0;
        do {
            digits[d++] = "0123456789abcdef"[v % static_cast<unsigned>(base)];
            v /= static_cast<unsigned>(base);
        } while (v != 0 && d < 24);
        for (int pad = width - d; pad > 0; --pad) Text(" ");
        while (d > 0 && n_ < sizeof buffer_ - 1) buffer_[n_++] = digits[--d];
    }
    void WriteTo(int fd) const {
        std::size_t done = 0;
        while (done < n_) {
            const ssize_t w = write(fd, buffer_ + done, n_ - done);
            if (w <= 0) return;
            done += static_cast<std::size_t>(w);
        }
    }

private:
    char buffer_[1024];
    std::size_t n_ = 0;
};

void ReportCrash(int signal, const siginfo_t* info) {
    CrashState& s = Crash();
    const int fd = s.fd.load();
    CrashLine line;
    // The log's own layout: "   12.345 error   crash: ...".
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ms =
        std::max<std::int64_t>(0, (static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec - s.startNs) / 1000000);
    line.Number(static_cast<std::uint64_t>(ms / 1000), 5);
    line.Text(".");
    char fraction[4] = {static_cast<char>('0' + ms % 1000 / 100), static_cast<char>('0' + ms % 100 / 10),
                        static_cast<char>('0' + ms % 10), '\0'};
    line.Text(fraction);
    line.Text(" error   crash: ");
    line.Text(CrashSignalName(signal));
    if ((signal == SIGSEGV || signal == SIGBUS) && info) {
        line.Text(" at address 0x");
        line.Number(reinterpret_cast<std::uintptr_t>(info->si_addr), 0, 16);
    }
    if (signal == SIGABRT && s.exception[0] != '\0') {
        line.Text(" after ");
        line.Text(s.exception);
    }
    if (s.recordingPath[0] != '\0') {
        line.Text("; the recording of the session so far is kept in ");
        line.Text(s.recordingPath);
        line.Text(" (outpost-sim --replay plays it)");
    }
    line.Text("; backtrace:\n");
    const int out = fd >= 0 ? fd : 2;
    line.WriteTo(out);
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, out);
    if (fd >= 0) {
        CrashLine note;
        note.Text("outpost: crashed on ");
        note.Text(CrashSignalName(signal));
        note.Text("; the backtrace is in ");
        note.Text(s.logPath);
        note.Text("\n");
        note.WriteTo(2);
    }
}

void OnSignal(int signal, siginfo_t* info, void* context) {
    CrashState& s = Crash();
    if (!s.reporting.exchange(true)) ReportCrash(signal, info);
    // Then what would have happened without this handler.
    const struct sigaction& before = s.previous[signal];
    if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
        before.sa_sigaction(signal, info, context);
        return;
    }
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
        return;
    }
    // The default action: delivered again once this handler returns (a
    // fault also recurs at its instruction), now unhandled.
    struct sigaction plain{};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    raise(signal);
}

void CopyCrashText(char* to, std::size_t size, const char* from) {
    std::size_t i = 0;
    for (; from[i] != '\0' && i + 1 < size; ++i) to[i] = from[i];
    to[i] = '\0';
}

[[noreturn]] void OnTerminate() {
    CrashState& s = Crash();
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            char text[sizeof s.exception];
            CopyCrashText(text, sizeof text, "an uncaught exception: ");
            const std::size_t used = std::strlen(text);
            CopyCrashText(text + used, sizeof text - used, x.what());
            CopyCrashText(s.exception, sizeof s.exception, text);
        } catch (...) {
            CopyCrashText(s.exception, sizeof s.exception, "an uncaught exception that is not a std::exception");
        }
    } else {
        CopyCrashText(s.exception, sizeof s.exception, "std::terminate without an exception");
    }
    // The standard handler says what it caught on stderr and aborts.
    if (s.previousTerminate) s.previousTerminate();
    std::abort();
}

}  // namespace

CrashLog::CrashLog(const LogFile& log) {
    CrashState& s = Crash();
    // backtrace loads its unwinder on its first call, which may allocate:
    // done here, not in the handler.
    void* warmUp[4];
    backtrace(warmUp, 4);
    s.startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(log.Start().time_since_epoch()).count();
    CopyCrashText(s.logPath, sizeof s.logPath, log.Path().c_str());
    s.exception[0] = '\0';
    s.fd.store(log.Fd());
    // A stack of its own for the handler: on the stack of an overflow it
    // could not run at all. Unless one is set already (AddressSanitizer's).
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        static char handlerStack[64 * 1024];
        stack_t own{};
        own.ss_sp = handlerStack;
        own.ss_size = sizeof handlerStack;
        sigaltstack(&own, nullptr);
    }
    struct sigaction action{};
    action.sa_sigaction = &OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kCrashSignals) sigaction(signal, &action, &s.previous[signal]);
    s.previousTerminate = std::set_terminate(&OnTerminate);
}

CrashLog::~CrashLog() {
    CrashState& s = Crash();
    std::set_terminate(s.previousTerminate);
    for (int signal : kCrashSignals) sigaction(signal, &s.previous[signal], nullptr);
    s.fd.store(-1);
}

namespace {
void ThrowCrashTest() { throw std::runtime_error("crash test"); }
void (*volatile gThrowCrashTest)() = &ThrowCrashTest;
// The exception cannot leave: std::terminate, with the stack intact.
void CallPastNoexcept() noexcept { gThrowCrashTest(); }
}  // namespace

void SetCrashRecording(const std::string& path) {
    CopyCrashText(Crash().recordingPath, sizeof Crash().recordingPath, path.c_str());
}

bool CrashOnPurpose(const std::string& how) {
    if (how == "segv") {
        // An address no program has mapped (the first page), read at run
        // time so that the compiler sees no null pointer.
        volatile std::uintptr_t address = 16;
        *reinterpret_cast<volatile int*>(address) = 1;
    } else if (how == "abort") {
        std::abort();
    } else if (how == "throw") {
        CallPastNoexcept();
    }
    return false;
}

}  // namespace outpost_app
