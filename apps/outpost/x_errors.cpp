/*
 * Keeps one process-wide handler for X errors, put in place through functions looked up at run
 * time. While at least one catch is alive the handler stores the text of the first error; with
 * none alive it logs the error and passes it to the handler it replaced. Without the Xlib header,
 * First() returns an empty string.
 */
#include "apps/outpost/x_errors.h"

#include <dlfcn.h>

#include "engine/core/log.h"

// Only the types come from Xlib: its functions are looked up at run time in
// the copy SDL loaded, so the program does not link Xlib itself.
#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define OUTPOST_XLIB 1
#else
#define OUTPOST_XLIB 0
#endif

namespace outpost_app {
namespace {

#if OUTPOST_XLIB
using SetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);
using GetErrorTextFn = int (*)(Display*, int, char*, int);

struct XErrorState {
    XErrorHandler previous = nullptr;
    GetErrorTextFn errorText = nullptr;
    int catching = 0;  // live XErrorCatch objects
    std::string first;
};

XErrorState& State() {
    static XErrorState state;
    return state;
}

std::string Describe(Display* display, const XErrorEvent& e) {
    // Stays empty when XGetErrorText was not found; error code 8 with request 150 and minor code 3
    // then reads "error 8 in request 150.3".
    char name[256] = "";
    if (State().errorText) State().errorText(display, e.error_code, name, sizeof name);
    const std::string what = name[0] != '\0' ? name : "error " + std::to_string(e.error_code);
    return what + " in request " + std::to_string(e.request_code) + "." + std::to_string(e.minor_code);
}

int OnXError(Display* display, XErrorEvent* e) {
    XErrorState& s = State();
    if (s.catching > 0) {
        if (s.first.empty()) s.first = Describe(display, *e);
        return 0;
    }
    engine::Log::Error("window", "X error: " + Describe(display, *e));
    return s.previous ? s.previous(display, e) : 0;
}

// The static local limits this to one run: a second would save OnXError as its own predecessor,
// and it would call itself without end.
void InstallOnce() {
    [[maybe_unused]] static const bool installed = [] {
        auto set = reinterpret_cast<SetErrorHandlerFn>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
        State().errorText = reinterpret_cast<GetErrorTextFn>(dlsym(RTLD_DEFAULT, "XGetErrorText"));
        if (set) State().previous = set(&OnXError);
        return true;
    }();
}
#endif

}  // namespace

XErrorCatch::XErrorCatch() {
#if OUTPOST_XLIB
    InstallOnce();
    // A nested catch keeps the error already held by the outer one.
    if (State().catching++ == 0) State().first.clear();
#endif
}

XErrorCatch::~XErrorCatch() {
#if OUTPOST_XLIB
    --State().catching;
#endif
}

std::string XErrorCatch::First() const {
#if OUTPOST_XLIB
    return State().first;
#else
    return {};
#endif
}

}  // namespace outpost_app
