#pragma once
// The save file's object graph: SavedGame and the records below it, laid
// out the way a .NET BinaryFormatter writes and reads them, so that a .NET
// program declaring the same classes reads our files and we read its files.
//
// Layout of each kind of value:
//   record      a class (the record's name, the game library) with its
//               members in the order of its description: Boolean, Int32,
//               Single, String (a null string stays null), enumerations and
//               references to the objects below
//   enumeration a class of the enumeration's name with one Int32 member
//               `value__`, written inline where it is used
//   list        System.Collections.Generic.List`1[[T]]: `_items` (an array of
//               T exactly `_size` long), `_size`, `_version`
//   dictionary  System.Collections.Generic.Dictionary`2[[System.Int32],[V]]:
//               `Version`, `Comparer` (the Int32 equality comparer, one object
//               shared by all dictionaries), `HashSize`, and `KeyValuePairs`
//               (an array of KeyValuePair`2 with `key` and `value`) only when
//               the dictionary is not empty
// Every object reached from the root is written once; objects shared in the
// state (one bonus list on two items) are shared in the file and again after
// reading it.
//
// Reading matches classes by name and ignores library names, accepts spare
// capacity in `_items`, and takes anything for the comparer. A missing member,
// a value of the wrong type, a class of the wrong name, a `_size` beyond its
// array or a repeated dictionary key makes the whole read fail with a message
// naming the member path ("inventory[3].bonuses[0].points").
// Lists and dictionaries together may not hold more elements than the input
// has bytes, so a crafted `_size` cannot make a read allocate beyond it.
//
// The members of each record come from its description (Records.h). Two
// codecs implement this layout: the direct one (SaveDirect.h), which Encode
// and Decode use, and the general one through an engine::nrbf::Graph, which
// the save tool, the fuzzers and the tests use and which Decode falls back on
// for any stream the direct reader does not take. Both give the same bytes
// and the same state. No function here throws.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/nrbf/nrbf.h"
#include "game/state/SavedGame.h"

namespace outpost {

class SaveGraph {
public:
    static constexpr const char* kDefaultLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The library name written for the game's classes; reading accepts any.
    static const std::string& LibraryName();
    // An empty name restores the default.
    static void SetLibraryName(std::string library);

    // The file's bytes, written directly; false (with the message of the
    // general codec) only when a text cannot be written.
    static bool Encode(const SavedGame& data, std::vector<std::uint8_t>& bytes, std::string* error);
    // Fills `out` from the file's bytes. `out` is only assigned when the
    // whole file reads; a failed read leaves it as it was.
    static bool Decode(std::span<const std::uint8_t> bytes, SavedGame& out, std::string* error);

    // --- the general codec ----------------------------------------------------
    // The graph of `data`, rooted at its SavedGame.
    static engine::nrbf::Graph Build(const SavedGame& data);
    // Build, then engine::nrbf::Encode: the same bytes as Encode.
    static bool EncodeGeneral(const SavedGame& data, std::vector<std::uint8_t>& bytes, std::string* error);
    // Fills `out` from a decoded graph, as Decode does.
    static bool Read(const engine::nrbf::Graph& graph, SavedGame& out, std::string* error);
    // engine::nrbf::Decode, then Read: the same result as Decode.
    static bool DecodeGeneral(std::span<const std::uint8_t> bytes, SavedGame& out, std::string* error);
    // The direct reader alone: false when it does not take the stream (then
    // DecodeGeneral gives the result), with no message.
    static bool DecodeDirectOnly(std::span<const std::uint8_t> bytes, SavedGame& out);
};

}  // namespace outpost
