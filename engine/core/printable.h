#pragma once
// Text from outside (a save file, a content file, a command line) quoted in a
// message, a log line or a listing. Control characters would make one message
// span several lines or drive the terminal (ESC), so they are written as
// escapes: \n \r \t \\ stay readable, every other byte below 0x20 and DEL
// become \xHH (NUL is \x00). Bytes from 0x80 up pass unchanged, so UTF-8
// names stay readable; a backslash is doubled so an escape in the output
// always means an escaped byte.
#include <string>
#include <string_view>

namespace engine {

std::string Printable(std::string_view text);

}  // namespace engine
