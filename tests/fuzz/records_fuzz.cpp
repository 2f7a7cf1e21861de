// Fuzz target of the save tool's record listing. Any input must be listed or
// refused with a message naming a byte of the input, and neither the listing
// nor the message may hold a raw control character other than the line ends.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "apps/outpost-save/record_list.h"

namespace {

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "records fuzz: %s\n", what.c_str());
    std::abort();
}

bool RawControl(const std::string& text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\n') || c == 0x7f) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ostringstream listing;
    std::string error;
    const bool listed = outpost::save_tool::ListRecords(std::span(data, size), listing, &error);
    if (!listed && (error.rfind("byte ", 0) != 0 || error.find('\n') != std::string::npos)) {
        Die("refused without a one-line message naming a byte: " + error);
    }
    if (RawControl(listing.str()) || RawControl(error)) {
        Die("a raw control character in the listing or the message");
    }
    return 0;
}
