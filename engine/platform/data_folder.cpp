/*
 * Decides where the game's data and configuration live, creates those folders on request, and
 * guards the data folder against a second running process. A path comes from an override if one is
 * set, then from the environment, then from the user's home. The guard is a file lock on the
 * folder itself, held through one process-wide record that also remembers the last folder tried
 * and the result. Code about to save asks MayWrite, which takes the lock when needed and refuses
 * only while another holder has it.
 */
#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path& ConfigOverride() {
    static std::filesystem::path folder;
    return folder;
}

// A variable set to an empty string counts as unset, so it cannot produce an empty path.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are
    // checked. pw_dir points into buffer; the returned path is a copy that outlives it.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

// Falls back to the path as given when the current folder cannot be determined. From /srv/game,
// "saves/../data" becomes "/srv/game/data".
std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

}  // namespace

std::filesystem::path UserFolder(const UserFolderRule& rule) {
    if (const char* xdg = NonEmptyEnv(rule.xdgVariable)) {
        std::filesystem::path base(xdg);
        // A relative value is ignored and the home rule applies: "/x/share" gives
        // "/x/share/outpost", while "share" is passed over.
        if (base.is_absolute()) return (base / "outpost").lexically_normal();
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) return {};
    return Absolute(home / rule.underHome / "outpost");
}

std::filesystem::path EnsureFolder(const std::filesystem::path& folder, const char* what, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::filesystem::path();
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(std::string("cannot create the ") + what + " " + folder.string() + ": " + ec.message());
    // Success above does not rest on having made something, so what stands at the name is checked
    // too.
    if (!std::filesystem::is_directory(folder, ec)) {
        return fail(std::string("the ") + what + " " + folder.string() + " is not a folder");
    }
    return folder;
}

std::filesystem::path DataFolder::Path() {
    if (!Override().empty()) return Absolute(Override());
    // Taken as the data folder itself; "outpost" is appended only to the XDG and home locations.
    if (const char* dir = NonEmptyEnv("OUTPOST_DATA_DIR")) return Absolute(dir);
    return UserFolder(kDataFolderRule);
}

std::filesystem::path DataFolder::Ensure(std::string* error) {
    std::filesystem::path folder = Path();
    if (folder.empty()) {
        if (error) *error = "no data folder: OUTPOST_DATA_DIR, XDG_DATA_HOME and HOME are unset and the user has no home folder";
        return {};
    }
    return EnsureFolder(folder, "data folder", error);
}

void DataFolder::SetOverride(std::filesystem::path folder) { Override() = std::move(folder); }

std::filesystem::path ConfigFolder::Path() {
    if (!ConfigOverride().empty()) return Absolute(ConfigOverride());
    return UserFolder(kConfigFolderRule);
}

std::filesystem::path ConfigFolder::Ensure(std::string* error) {
    std::filesystem::path folder = Path();
    if (folder.empty()) {
        if (error) *error = "no config folder: XDG_CONFIG_HOME and HOME are unset and the user has no home folder";
        return {};
    }
    return EnsureFolder(folder, "config folder", error);
}

// The source is left at -1, so its Release does nothing and the descriptor has a single owner.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is dropped before the new one is taken over. Without the
        // self-assignment check this would close the very descriptor being kept.
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::State FolderLock::Take(const std::filesystem::path& folder, std::string* error) {
    // An flock lock belongs to one opening of the folder, so a second opening in this same process
    // would conflict with the first. Letting go first allows the same folder to be taken again.
    Release();
    auto fail = [&](State state, const std::string& why) {
        if (error) *error = why;
        return state;
    };
    // A folder opened for reading: nothing is made or changed, and opening
    // a FIFO in its place does not wait for a writer.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A folder that does not exist yet has nothing to lock, and it is not created here.
        if (errno == ENOENT) return State::Free;
        if (errno == ENOTDIR) return fail(State::Failed, "the data folder " + folder.string() + " is not a folder");
        return fail(State::Failed, "cannot open the data folder " + folder.string() + ": " + std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            return fail(State::InUse, "the data folder " + folder.string() + " is in use by another game");
        }
        return fail(State::Failed, "cannot lock the data folder " + folder.string() + ": " + std::strerror(err));
    }
    // The lock lasts as long as this descriptor stays open, so it also ends with the process.
    fd_ = fd;
    return State::Held;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the lock
    fd_ = -1;
}

namespace {

// The one data folder lock of the process: the folder last tried and what
// the try found.
struct ProcessLock {
    FolderLock lock;
    FolderLock::State state = FolderLock::State::Free;
    std::filesystem::path folder;
    std::string error;
};

ProcessLock& TheLock() {
    static ProcessLock lock;
    return lock;
}

// Moves the process's single lock to this folder; a lock on the folder tried before is given up,
// whatever the result here.
void TakeFor(const std::filesystem::path& folder) {
    ProcessLock& p = TheLock();
    p.folder = folder;
    p.error.clear();
    p.state = p.lock.Take(folder, &p.error);
}

}  // namespace

FolderLock::State DataFolderLock::Take(std::string* message) {
    const std::filesystem::path folder = DataFolder::Path();
    if (folder.empty()) return FolderLock::State::Free;
    TakeFor(folder);
    const ProcessLock& p = TheLock();
    // Only InUse yields a text; after a Failed try the message is emptied and the returned state
    // alone tells.
    if (message) *message = p.state == FolderLock::State::InUse ? p.error + ": this one plays without saving" : "";
    return p.state;
}

bool DataFolderLock::MayWrite(const std::filesystem::path& folder, std::string* line) {
    ProcessLock& p = TheLock();
    // Free is tried again because the folder may have been created since. Held, InUse and Failed
    // are remembered for the same folder, so a process refused once stays refused until Release or
    // a try on another folder. Paths are compared as written, not by what they point to.
    if (p.folder != folder || p.state == FolderLock::State::Free) TakeFor(folder);
    if (p.state != FolderLock::State::InUse) return true;
    if (line) *line = p.error + ": this one does not save";
    return false;
}

bool DataFolderLock::InUseElsewhere(const std::filesystem::path& folder) {
    // Answers from the last try without touching the lock, so a folder never tried gives false.
    const ProcessLock& p = TheLock();
    return p.state == FolderLock::State::InUse && p.folder == folder;
}

void DataFolderLock::Release() {
    ProcessLock& p = TheLock();
    p.lock.Release();
    // With the record back at Free, the next MayWrite tries for the lock afresh.
    p.state = FolderLock::State::Free;
    p.folder.clear();
    p.error.clear();
}

void ConfigFolder::SetOverride(std::filesystem::path folder) { ConfigOverride() = std::move(folder); }

}  // namespace engine
