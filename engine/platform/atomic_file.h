#pragma once
// Crash-safe file replacement and whole-file reads.
//
// WriteFileAtomically(path, bytes) never leaves `path` half written: the bytes
// go to "<name>.tmp" in the same folder, which is flushed to disk and then
// renamed over `path`; the folder is flushed last so the rename itself
// survives a power cut. With a backup name, the file being replaced is first
// kept under that name (a hard link, so the backup is exactly the old file;
// a copy where the file system has no links). A process killed at any moment
// leaves `path` holding either the old or the new bytes. The backup being
// retired is itself reused as the temporary file, so while a write is under
// way (or after it failed) only `path` is sure to be there.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AtomicWriteOptions {
    // File name, in the same folder, under which the replaced file is kept;
    // empty keeps none. Failing to keep it is logged and does not stop the write.
    std::string backupName;
    // Flush file and folder to disk. Off only where a measurement or a test
    // wants the rest of the work without the disk's latency.
    bool sync = true;
};

// Returns false with a message naming the file and the failing step; `path`
// is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const AtomicWriteOptions& options, std::string* error);

enum class ReadStatus { Read, Missing, Failed };

// Reads a whole regular file. Missing when nothing exists at `path`; Failed
// (with a message) for anything else that stops the read, a file larger than
// `maxBytes` included.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string* error,
                         std::size_t maxBytes = std::size_t{64} << 20);

// Renames `path` to the first free name of "<path><suffix>", "<path><suffix>.1",
// "<path><suffix>.2", ..., never replacing an existing file. Returns the new
// path, or an empty path with a message.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix, std::string* error);

}  // namespace engine
