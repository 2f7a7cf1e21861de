#pragma once
// Lists the records of a binary object-graph stream, one line each, with the
// byte offset where the record starts. Records nested inside others (inline
// objects, strings, array elements) are indented under their parent and named
// by the member or element they fill. The stream is read by the engine's
// decoder, with its checks and limits; names and strings from the stream are
// printed with control characters escaped, so each record stays on its line.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

namespace outpost::save_tool {

// False with the decoder's message (naming the offset) when the stream is
// malformed; the lines of the records read up to that point are written.
bool ListRecords(std::span<const std::uint8_t> bytes, std::ostream& out, std::string* error);

}  // namespace outpost::save_tool
