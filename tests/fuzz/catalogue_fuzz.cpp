// Fuzz target of the message catalogue reader (.mo files): the input is read
// as a catalogue. It is either refused with one line that says why, or read;
// a read catalogue answers every question without reading past its input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/content/message_catalogue.h"

namespace {

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "catalogue_fuzz: %s\n", why.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto catalogue = engine::MessageCatalogue::Parse(bytes, &error);
    if (!catalogue) {
        if (error.empty() || error.find('\n') != std::string::npos) Die("refused without one line: " + error);
        return 0;
    }
    if (catalogue->Size() * 16 > size) Die("more entries than the input can hold");
    for (const char* id : {"LanguageName", "menu.1", "Yes", ""}) {
        if (const std::string* text = catalogue->Find(id); text && text->size() > size) Die("a text longer than the input");
    }
    if (catalogue->HeaderField("Language").size() > size) Die("a header field longer than the input");
    return 0;
}
