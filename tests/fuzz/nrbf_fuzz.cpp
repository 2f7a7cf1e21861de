// Fuzz target of the binary object-graph codec. Any input must either be
// refused with a reason or decode to a graph that encodes, decodes to the
// same graph, and encodes to the same bytes again.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/nrbf/nrbf.h"

namespace {

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "nrbf fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::nrbf;
    const DecodeResult first = Decode(std::span(data, size));
    if (!first) {
        if (first.error.reason.empty() || first.error.offset > size) {
            Die("refused without a reason or beyond the input: " + first.error.Message());
        }
        return 0;
    }
    const EncodeResult encoded = Encode(*first.graph);
    if (!encoded) {
        Die("a decoded graph does not encode: " + encoded.error->Message());
    }
    const DecodeResult second = Decode(encoded.bytes);
    if (!second) {
        Die("the encoding does not decode: " + second.error.Message());
    }
    if (!Equivalent(*first.graph, *second.graph)) {
        Die("the round trip changed the graph");
    }
    if (Encode(*second.graph).bytes != encoded.bytes) {
        Die("encoding the round-tripped graph gave other bytes");
    }
    return 0;
}
