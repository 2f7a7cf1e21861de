#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

bool Fail(std::string* error, const std::string& what, const std::filesystem::path& file, int err) {
    if (error) *error = what + " " + file.string() + ": " + ErrnoText(err);
    return false;
}

// Closes on scope exit; Close() reports the close error itself.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int SyncFolder(const std::filesystem::path& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) return errno;
    if (::fsync(dir.Get()) != 0 && errno != EINVAL) return errno;
    return dir.Close();
}

// Writes `bytes` into a new file at `path` (replacing whatever is there).
bool WriteNew(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size, bool sync,
              std::string* error) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.Valid()) return Fail(error, "cannot create", path, errno);
    if (int err = WriteAll(fd.Get(), data, size)) return Fail(error, "cannot write", path, err);
    if (sync && ::fsync(fd.Get()) != 0) return Fail(error, "cannot flush", path, errno);
    if (int err = fd.Close()) return Fail(error, "cannot close", path, err);
    return true;
}

// Keeps the current `path` as `backup`: a hard link under a temporary name
// renamed over the backup, so an old backup is replaced in one step too.
bool KeepBackup(const std::filesystem::path& path, const std::filesystem::path& backup, bool sync,
                std::string* error) {
    const std::filesystem::path staging = backup.string() + ".tmp";
    ::unlink(staging.c_str());
    if (::link(path.c_str(), staging.c_str()) != 0) {
        const int err = errno;
        if (err == ENOENT) return true;  // nothing to keep yet
        if (err != EPERM && err != EXDEV && err != ENOTSUP && err != EMLINK && err != EOPNOTSUPP) {
            return Fail(error, "cannot link backup", staging, err);
        }
        std::vector<std::uint8_t> old;
        std::string readError;
        const ReadStatus read = ReadWholeFile(path, old, &readError, std::size_t{1} << 30);
        if (read == ReadStatus::Missing) return true;
        if (read == ReadStatus::Failed) {
            if (error) *error = readError;
            return false;
        }
        if (!WriteNew(staging, old.data(), old.size(), sync, error)) {
            ::unlink(staging.c_str());
            return false;
        }
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        const int err = errno;
        ::unlink(staging.c_str());
        return Fail(error, "cannot rename backup to", backup, err);
    }
    return true;
}

enum class Reuse { No, Written, Failed };

// The backup being retired (the save before the previous one) becomes the
// temporary file and is overwritten in place. Its blocks are already on disk,
// so nothing is freed when the backup name moves on and the final rename has
// no freshly allocated data to push out first; that is most of the cost of a
// save on journaling file systems. Used only when both the current file and a
// backup of its own (a regular file with one link) exist; otherwise No, and
// the caller writes a new temporary file. After Written, the backup name is
// free for the current file. A failed write leaves the current file alone but
// the retired backup is gone by then.
Reuse WriteOverOldBackup(const std::filesystem::path& path, const std::filesystem::path& backup,
                         const std::filesystem::path& temp, const std::uint8_t* data, std::size_t size, bool sync,
                         std::string* error) {
    struct stat current {};
    if (::lstat(path.c_str(), &current) != 0 || !S_ISREG(current.st_mode)) return Reuse::No;
    Fd fd(::open(backup.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valid()) return Reuse::No;
    struct stat old {};
    if (::fstat(fd.Get(), &old) != 0 || !S_ISREG(old.st_mode) || old.st_nlink != 1 || old.st_ino == current.st_ino) {
        return Reuse::No;
    }
    if (::rename(backup.c_str(), temp.c_str()) != 0) return Reuse::No;
    auto failed = [&](const char* what, int err) {
        Fail(error, what, temp, err);
        ::unlink(temp.c_str());
        return Reuse::Failed;
    };
    if (int err = WriteAll(fd.Get(), data, size)) return failed("cannot write", err);
    if (static_cast<std::uint64_t>(old.st_size) != size && ::ftruncate(fd.Get(), static_cast<off_t>(size)) != 0) {
        return failed("cannot write", errno);
    }
    if (sync && ::fsync(fd.Get()) != 0) return failed("cannot flush", errno);
    if (int err = fd.Close()) return failed("cannot close", err);
    return Reuse::Written;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const AtomicWriteOptions& options, std::string* error) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const std::filesystem::path temp = path.string() + ".tmp";

    const std::filesystem::path backup = options.backupName.empty() ? std::filesystem::path() : folder / options.backupName;
    Reuse reuse = Reuse::No;
    if (!backup.empty()) {
        reuse = WriteOverOldBackup(path, backup, temp, bytes.data(), bytes.size(), options.sync, error);
        if (reuse == Reuse::Failed) return false;
    }
    if (reuse == Reuse::No && !WriteNew(temp, bytes.data(), bytes.size(), options.sync, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (!backup.empty()) {
        std::string backupError;
        // With the old backup reused its name is free: link the current file
        // straight to it, and take the general path only if something took it.
        const bool linked = reuse == Reuse::Written && ::link(path.c_str(), backup.c_str()) == 0;
        if (!linked && !KeepBackup(path, backup, options.sync, &backupError)) {
            Log::Warning("file", "no backup of " + path.string() + " kept: " + backupError);
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot replace", path, err);
    }
    if (options.sync) {
        if (int err = SyncFolder(folder)) return Fail(error, "cannot flush folder", folder, err);
    }
    return true;
}

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string* error,
                         std::size_t maxBytes) {
    bytes.clear();
    auto fail = [&](const std::string& what, int err) {
        Fail(error, what, path, err);
        return ReadStatus::Failed;
    };
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        if (errno == ENOENT) return ReadStatus::Missing;
        return fail("cannot open", errno);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return fail("cannot inspect", errno);
    if (!S_ISREG(info.st_mode)) {
        if (error) *error = path.string() + " is not a regular file";
        return ReadStatus::Failed;
    }
    auto tooLarge = [&] {
        if (error) *error = path.string() + " is too large (more than " + std::to_string(maxBytes) + " bytes)";
        return ReadStatus::Failed;
    };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge();
    // One spare byte: a file that grew since fstat is read on to its end.
    const std::size_t ceiling = maxBytes == static_cast<std::size_t>(-1) ? maxBytes : maxBytes + 1;
    bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, ceiling));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() == ceiling) return tooLarge();
            bytes.resize(std::min<std::size_t>(std::max<std::size_t>(bytes.size() * 2, 4096), ceiling));
        }
        const ssize_t n = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot read", errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxBytes) return tooLarge();
    bytes.resize(done);
    return ReadStatus::Read;
}

std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix, std::string* error) {
    const std::string base = path.string() + std::string(suffix);
    for (int n = 0; n < 10000; ++n) {
        const std::filesystem::path target = n == 0 ? base : base + "." + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
        int err = errno;
        if (err == EINVAL || err == ENOSYS) {
            // No RENAME_NOREPLACE on this file system: a link fails on an
            // existing name just the same.
            if (::link(path.c_str(), target.c_str()) == 0) {
                ::unlink(path.c_str());
                return target;
            }
            err = errno;
        }
        if (err == EEXIST) continue;
        Fail(error, "cannot move aside", path, err);
        return {};
    }
    if (error) *error = "cannot move aside " + path.string() + ": no free name " + base + ".N";
    return {};
}

}  // namespace engine
