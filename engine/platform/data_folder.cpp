/*
 * Works out the per-user folders from overrides, environment variables and the home folder, and
 * creates them on request. The Path functions only compute a name; the Ensure functions take that
 * name, turn an empty one into an error message and hand the rest to EnsureFolder. The two
 * overrides are process-wide and have no lock, so set them before other threads ask for a folder.
 * Nothing is cached: a changed override, variable or working directory shows in the next call.
 */
#include "engine/platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// A function-local static is built on first use, so this works even from another file's static
// initialisers. An empty path means no override is set.
std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path& ConfigOverride() {
    static std::filesystem::path folder;
    return folder;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system names no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry; only a null `found` tells that case
    // apart.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
        // pw_dir points into `buffer`, so the path must be built from it before the function
        // returns.
        return found->pw_dir;
    }
    return {};
}

// Also folds dots, so "a/../b" under /w gives /w/b. If the working directory cannot be read, the
// result may stay relative.
std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

}  // namespace

std::filesystem::path UserFolder(const UserFolderRule& rule) {
    if (const char* xdg = NonEmptyEnv(rule.xdgVariable)) {
        std::filesystem::path base(xdg);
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
    // Test `ec` and not the return value, which is false for a folder that already existed too.
    if (ec) return fail(std::string("cannot create the ") + what + " " + folder.string() + ": " + ec.message());
    if (!std::filesystem::is_directory(folder, ec)) {
        return fail(std::string("the ") + what + " " + folder.string() + " is not a folder");
    }
    return folder;
}

std::filesystem::path DataFolder::Path() {
    if (!Override().empty()) return Absolute(Override());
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

void ConfigFolder::SetOverride(std::filesystem::path folder) { ConfigOverride() = std::move(folder); }

}  // namespace engine
