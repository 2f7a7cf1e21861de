#pragma once
// X errors while the window opens. Xlib's own handler prints a report and
// ends the process at the first X error, before anything reaches the log;
// the OpenGL library triggers one where the X server cannot give the
// context it asks for (indirect rendering, for one). While an XErrorCatch
// lives, X errors are kept for the window to say what failed, and the
// program goes on. Outside one, an X error is logged and then handled as
// Xlib handles it (a report on stderr and exit status 1).
//
// The handler is installed by the first XErrorCatch, which must come before
// SDL starts its video: SDL's own handler then passes errors on to it.
// Where the program does not use Xlib nothing changes.
#include <string>

namespace outpost_app {

class XErrorCatch {
public:
    XErrorCatch();
    ~XErrorCatch();
    XErrorCatch(const XErrorCatch&) = delete;
    XErrorCatch& operator=(const XErrorCatch&) = delete;

    // The first X error seen while this lived, as "BadValue (integer
    // parameter out of range for operation) in request 150.3"; empty: none.
    std::string First() const;
};

}  // namespace outpost_app
