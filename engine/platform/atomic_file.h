#pragma once
// Crash-safe file replacement and whole-file reads.
//
// WriteFileAtomically(path, bytes) never leaves `path` half written and never
// writes into a file that is already there: the bytes go to a new file
// "<name>.tmp" in the same folder (created exclusively, never through a link;
// one left by a killed run is removed first), which is flushed to disk and
// renamed over `path`; the folder is flushed last so the renames survive a
// power cut. With a backup name, the file being replaced becomes the backup
// once the new file is in place (a hard link staged as "<backup>.tmp", a
// copy where the file system has no links). Only a regular file is kept as
// the backup: a link or a folder at `path` is replaced, never kept, so a
// sound backup does not give way to it. A FIFO, a device or a folder at
// `path` is refused (see NotReplaceable) and stays as it was. A write that fails leaves `path` and
// its backup as they were; a process killed at any moment leaves `path`
// holding the old or the new bytes, and the backup holding what it held
// before or the file `path` held.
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

// Returns false with a message naming the file, the failing step and what was
// left unchanged; `path` and its backup are then untouched and no temporary
// file is left behind. (A failed flush of the folder, the last step, comes
// after `path` was replaced; its message says so.)
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const AtomicWriteOptions& options, std::string* error);

enum class ReadStatus { Read, Missing, Failed };

// What stands at a name that is not a regular file, for messages: "a FIFO",
// "a directory", "a device", "a socket", "a link"; empty for a regular file.
std::string SpecialKind(unsigned mode);

// Why `path` may not be replaced by a file: the message "<path> is a FIFO,
// not a regular file" when something other than a regular file, a link or
// nothing stands there (a FIFO, a device, a folder, a socket); empty when
// it may. A link is not followed: replacing it leaves its target alone.
std::string NotReplaceable(const std::filesystem::path& path);

// Reads a whole regular file. Missing when nothing exists at `path`; Failed
// (with a message) for anything else that stops the read, a file larger than
// `maxBytes` included. Anything but a regular file is refused unread, with
// the message "<path> is a FIFO, not a regular file" (or a directory, a
// device...): the file is looked at before it is opened, and opened without
// blocking, so a FIFO or a device never holds the caller up.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string* error,
                         std::size_t maxBytes = std::size_t{64} << 20);

// Renames `path` to the first free name of "<path><suffix>", "<path><suffix>.1",
// "<path><suffix>.2", ..., never replacing an existing file. Returns the new
// path, or an empty path with a message.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix, std::string* error);

}  // namespace engine
