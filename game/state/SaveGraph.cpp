/*
 * Converts a SavedGame to bytes and back by two routes: a direct one between struct and bytes, and
 * a general one that goes through an nrbf::Graph. Encode and Decode try the direct route first and
 * fall back to the general one, which alone supplies error text. Both writers take the library
 * name from one process-wide string, so it must be set before encoding.
 */
#include "game/state/SaveGraph.h"

#include <new>

#include "game/state/SaveDirect.h"
#include "game/state/SaveGraphCodec.h"

namespace outpost {
namespace {

namespace nrbf = engine::nrbf;

// Built on first use and handed out by mutable reference without a lock, so the name must not
// change while another thread encodes.
std::string& Library() {
    static std::string library = SaveGraph::kDefaultLibrary;
    return library;
}

constexpr const char* kOutOfMemory = "out of memory while reading the save";

// A graph's reads may make no more elements than its values and objects
// could stand for in a file.
std::uint64_t GraphBudget(const nrbf::Graph& graph) {
    // With 10 values and 5 objects, ElementBudget is given 16 * 15 = 240.
    return save::ElementBudget(16 * (graph.ValueCount() + graph.ObjectCount()));
}

bool ReadWithBudget(const nrbf::Graph& graph, std::uint64_t budget, SavedGame& out, std::string* error) {
    save::GraphReader reader(graph, budget);
    if (reader.Run(out)) return true;
    if (error) *error = reader.Error();
    return false;
}

}  // namespace

const std::string& SaveGraph::LibraryName() { return Library(); }

void SaveGraph::SetLibraryName(std::string library) {
    // An empty name restores the default.
    Library() = library.empty() ? std::string(kDefaultLibrary) : std::move(library);
}

engine::nrbf::Graph SaveGraph::Build(const SavedGame& data) { return save::GraphBuilder(Library()).Finish(data); }

bool SaveGraph::EncodeGeneral(const SavedGame& data, std::vector<std::uint8_t>& bytes, std::string* error) {
    try {
        nrbf::EncodeResult result = nrbf::Encode(Build(data));
        if (!result) {
            if (error) *error = "cannot encode the save: " + result.error->Message();
            return false;
        }
        // Assigned only after success, so a failed encode leaves the caller's buffer as it was.
        bytes = std::move(result.bytes);
        return true;
    } catch (const std::bad_alloc&) {
        if (error) *error = "cannot encode the save: out of memory";
        return false;
    }
}

bool SaveGraph::Encode(const SavedGame& data, std::vector<std::uint8_t>& bytes, std::string* error) {
    try {
        // A local buffer keeps the partial output of a failed direct attempt out of bytes.
        std::vector<std::uint8_t> out;
        if (save::DirectWriter(Library()).Run(data, out)) {
            bytes = std::move(out);
            return true;
        }
    } catch (const std::bad_alloc&) {
    }
    // The general encoder words what is wrong.
    return EncodeGeneral(data, bytes, error);
}

bool SaveGraph::Read(const engine::nrbf::Graph& graph, SavedGame& out, std::string* error) {
    try {
        return ReadWithBudget(graph, GraphBudget(graph), out, error);
    } catch (const std::bad_alloc&) {
        if (error) *error = kOutOfMemory;
        return false;
    }
}

bool SaveGraph::DecodeGeneral(std::span<const std::uint8_t> bytes, SavedGame& out, std::string* error) {
    try {
        nrbf::DecodeResult decoded = nrbf::Decode(bytes);
        if (!decoded) {
            if (error) *error = decoded.error.Message();
            return false;
        }
        // The input size is known here, so it sets the budget instead of the graph's counts that
        // Read uses.
        return ReadWithBudget(*decoded.graph, save::ElementBudget(bytes.size()), out, error);
    } catch (const std::bad_alloc&) {
        if (error) *error = kOutOfMemory;
        return false;
    }
}

bool SaveGraph::DecodeDirectOnly(std::span<const std::uint8_t> bytes, SavedGame& out) {
    try {
        return save::DirectReader(bytes).Run(out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool SaveGraph::Decode(std::span<const std::uint8_t> bytes, SavedGame& out, std::string* error) {
    // The general decoder starts again from the first byte with the same out, and error stays
    // untouched when the direct read succeeds.
    return DecodeDirectOnly(bytes, out) || DecodeGeneral(bytes, out, error);
}

}  // namespace outpost
