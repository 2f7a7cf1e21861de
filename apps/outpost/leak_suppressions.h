#pragma once
// Mesa, LLVM, fontconfig and the X and D-Bus libraries keep some allocations until the
// process ends; under the leak checker (sanitizer builds) those would fail
// every run that opened a window. Include this header in exactly one source
// file of each program that opens one. Leaks in our own code still count.
//
// SDL loads the OpenGL libraries itself and unloads them when video stops;
// the leak checker then cannot tell whose an allocation was. Sanitizer
// builds therefore keep those libraries loaded to the end of the process.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {
[[maybe_unused]] const bool kGraphicsLibrariesKept = [] {
    for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0", "libEGL.so.1", "libEGL_mesa.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    }
    return true;
}();
}  // namespace
#endif

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libfontconfig\n"
           "leak:libSDL2\n";
}
