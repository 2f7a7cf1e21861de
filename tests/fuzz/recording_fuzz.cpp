// Fuzz target of the session recordings' reader. Any input must either be
// refused with one line, or read to a recording that encodes and reads back
// to the same recording.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/outpost/recording.h"

namespace {

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "recording fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto first = outpost_app::ParseRecording(bytes, &error);
    if (!first) {
        if (error.empty() || error.find('\n') != std::string::npos) Die("refused without one line: '" + error + "'");
        return 0;
    }
    const std::string encoded = outpost_app::EncodeRecording(*first);
    const auto second = outpost_app::ParseRecording(encoded, &error);
    if (!second) Die("a recording read does not read back after encoding: " + error);
    if (outpost_app::EncodeRecording(*second) != encoded) Die("a recording does not encode the same twice");
    if (second->frames.size() != first->frames.size() || second->complete != first->complete) {
        Die("a recording's frames change in a round trip");
    }
    return 0;
}
