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

std::string NotRegular(const std::filesystem::path& path, unsigned mode) {
    return path.string() + " is " + SpecialKind(mode) + ", not a regular file";
}

// Reads an open file whole; see ReadWholeFile.
ReadStatus ReadOpen(int fd, const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string* error,
                    std::size_t maxBytes) {
    bytes.clear();
    auto fail = [&](const std::string& what, int err) {
        Fail(error, what, path, err);
        return ReadStatus::Failed;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail("cannot inspect", errno);
    if (!S_ISREG(info.st_mode)) {
        if (error) *error = NotRegular(path, info.st_mode);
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
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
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

// Creates `path` as a new file of this write's own and fills it. A file or
// link left there (by a killed run, or planted) is removed first; the open
// then refuses whatever appears at the name in between (O_EXCL) and never
// follows a link (O_NOFOLLOW), so the bytes land nowhere else. On failure
// the new file is removed again.
bool CreateFresh(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size, bool sync,
                 std::string* error) {
    ::unlink(path.c_str());  // a folder stays, and the open below says so
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.Valid()) return Fail(error, "cannot create", path, errno);
    auto failed = [&](const char* what, int err) {
        Fail(error, what, path, err);
        ::unlink(path.c_str());
        return false;
    };
    if (int err = WriteAll(fd.Get(), data, size)) return failed("cannot write", err);
    if (sync && ::fsync(fd.Get()) != 0) return failed("cannot flush", errno);
    if (int err = fd.Close()) return failed("cannot close", err);
    return true;
}

// The errors of link() that mean "this file system has no hard links here".
bool NoLinks(int err) { return err == EPERM || err == EXDEV || err == ENOTSUP || err == EMLINK || err == EOPNOTSUPP; }

// Puts the current file at `path` under the name `stage`, ready to become the
// backup: a hard link (the very file, nothing copied), or a copy where the
// file system has no links. Only a regular file is staged; a link, a folder
// or nothing at `path` is nothing of the writer's to keep, and `staged` stays
// false so that an existing backup is not given up for it.
bool StageCurrent(const std::filesystem::path& path, const std::filesystem::path& stage, bool sync, bool& staged,
                  std::string* error) {
    staged = false;
    ::unlink(stage.c_str());
    if (::link(path.c_str(), stage.c_str()) == 0) {
        // link() does not follow a link at `path`: look at what was linked.
        struct stat info {};
        if (::lstat(stage.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            staged = true;
        } else {
            ::unlink(stage.c_str());
        }
        return true;
    }
    const int err = errno;
    if (err == ENOENT) return true;
    if (!NoLinks(err)) return Fail(error, "cannot link backup", stage, err);

    Fd in(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in.Valid()) {
        if (errno == ENOENT || errno == ELOOP) return true;
        return Fail(error, "cannot open", path, errno);
    }
    struct stat info {};
    if (::fstat(in.Get(), &info) != 0) return Fail(error, "cannot inspect", path, errno);
    if (!S_ISREG(info.st_mode)) return true;
    std::vector<std::uint8_t> old;
    std::string readError;
    if (ReadOpen(in.Get(), path, old, &readError, std::size_t{1} << 30) != ReadStatus::Read) {
        if (error) *error = readError;
        return false;
    }
    if (!CreateFresh(stage, old.data(), old.size(), sync, error)) return false;
    staged = true;
    return true;
}

// What a failed write left as it was, for its message.
std::string Unchanged(const std::filesystem::path& path, const std::filesystem::path& backup) {
    struct stat info {};
    const bool file = ::lstat(path.c_str(), &info) == 0;
    const bool kept = !backup.empty() && ::lstat(backup.c_str(), &info) == 0;
    if (file && kept) return "; " + path.string() + " and its backup " + backup.string() + " are unchanged";
    if (file) return "; " + path.string() + " is unchanged";
    if (kept) return "; the backup " + backup.string() + " is unchanged";
    return "; nothing was there before";
}

}  // namespace

std::string SpecialKind(unsigned mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "not a file";
}

std::string NotReplaceable(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return {};
    return NotRegular(path, info.st_mode);
}

// The order keeps a sound file at `path` at every moment: the new bytes are
// complete on disk before anything is renamed, the rename over `path` is the
// one step that replaces the file, and only then does the backup name move
// on to the file it replaced. A process killed in between leaves `path` old
// with the old backup, or `path` new with the old backup (the staged file is
// removed by the next write).
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const AtomicWriteOptions& options, std::string* error) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const std::filesystem::path temp = path.string() + ".tmp";
    const std::filesystem::path backup = options.backupName.empty() ? std::filesystem::path() : folder / options.backupName;
    const std::filesystem::path stage = backup.empty() ? std::filesystem::path() : std::filesystem::path(backup.string() + ".tmp");
    auto failed = [&] {
        if (error) *error += Unchanged(path, backup);
        return false;
    };

    if (std::string refused = NotReplaceable(path); !refused.empty()) {
        if (error) *error = refused + "; it is left as it was";
        return false;
    }
    if (!CreateFresh(temp, bytes.data(), bytes.size(), options.sync, error)) return failed();
    bool staged = false;
    std::string backupError;
    if (!backup.empty() && !StageCurrent(path, stage, options.sync, staged, &backupError)) {
        Log::Warning("file", "no backup of " + path.string() + " kept: " + backupError);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Fail(error, "cannot replace", path, errno);
        ::unlink(temp.c_str());
        if (staged) ::unlink(stage.c_str());
        return failed();
    }
    if (staged && ::rename(stage.c_str(), backup.c_str()) != 0) {
        Fail(&backupError, "cannot rename backup to", backup, errno);
        ::unlink(stage.c_str());
        Log::Warning("file", "no backup of " + path.string() + " kept: " + backupError);
    }
    if (options.sync) {
        if (int err = SyncFolder(folder)) {
            Fail(error, "cannot flush folder", folder, err);
            if (error) *error += "; " + path.string() + " holds the new bytes, which may not survive a power cut";
            return false;
        }
    }
    return true;
}

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string* error,
                         std::size_t maxBytes) {
    bytes.clear();
    // Looked at first, so that nothing but a regular file is even opened
    // (opening a device can act on it); the open does not block, should a
    // FIFO have taken the name in between, and the read checks again.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (error) *error = NotRegular(path, info.st_mode);
        return ReadStatus::Failed;
    }
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        if (errno == ENOENT) return ReadStatus::Missing;
        Fail(error, "cannot open", path, errno);
        return ReadStatus::Failed;
    }
    return ReadOpen(fd.Get(), path, bytes, error, maxBytes);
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
