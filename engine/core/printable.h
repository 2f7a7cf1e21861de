#pragma once
// Text from outside (a save file, a content file, a command line) quoted in a
// message, a log line or a listing. Control characters would make one message
// span several lines or drive the terminal (ESC), so they are written as
// escapes: \n \r \t \\ stay readable, every other byte below 0x20 and DEL
// become \xHH (NUL is \x00). Bytes from 0x80 up pass unchanged, so UTF-8
// names stay readable; a backslash is doubled so an escape in the output
// always means an escaped byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

std::string Printable(std::string_view text);

// How much of a piece of input a message quotes: a message names what is
// wrong, it does not echo a 10 MB line.
inline constexpr std::size_t kExcerptLimit = 200;

// At most the first `limit` bytes of `text` (cut before a UTF-8 character
// that would not fit whole), followed by "... (N bytes)" when anything was
// cut; for a message that is made printable as a whole later.
std::string Clipped(std::string_view text, std::size_t limit = kExcerptLimit);
// Printable(Clipped(text, limit)).
std::string Excerpt(std::string_view text, std::size_t limit = kExcerptLimit);

}  // namespace engine
