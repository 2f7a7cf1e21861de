/*
 * Works out paths from the environment, the desktop's user-dirs.dirs and the place of the content
 * folder, sharing no state between calls. The two lookups try their candidates in order and return
 * an empty result when none fits; a screenshot's name is counted up until it is free. Nothing is
 * created here, neither folder nor file.
 */
#include "apps/outpost/desktop_folders.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "apps/outpost/window.h"

namespace outpost_app {
namespace fs = std::filesystem;
namespace {

// An unset variable reads the same as an empty one; a null pointer must not reach std::string.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The XDG_PICTURES_DIR line of a user-dirs.dirs file:
//   XDG_PICTURES_DIR="$HOME/Pictures"
// A path is absolute or starts with $HOME; empty when the line is missing.
fs::path FromUserDirs(const fs::path& file, const fs::path& home) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=";
        const auto at = line.find_first_not_of(" \t");
        // The key has to come first after any blanks, so a line commented out with # does not
        // match.
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string value = line.substr(at + key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            // The leading slashes go because joining home with an absolute path would drop home:
            // with home /home/u, $HOME/Pictures leaves /Pictures, then Pictures, and gives
            // /home/u/Pictures.
            std::string rest = value.substr(5);
            while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
            return home.empty() ? fs::path() : (rest.empty() ? home : home / rest);
        }
        if (!value.empty() && value.front() == '/') return value;
        return {};
    }
    return {};
}

}  // namespace

fs::path PicturesFolder() {
    // A relative value is passed over as if unset, here and for XDG_CONFIG_HOME below.
    if (const std::string dir = Env("XDG_PICTURES_DIR"); !dir.empty() && dir.front() == '/') return dir;
    const fs::path home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    const fs::path configDir = !config.empty() && config.front() == '/' ? fs::path(config)
                               : home.empty()                           ? fs::path()
                                                                        : home / ".config";
    if (!configDir.empty()) {
        if (fs::path found = FromUserDirs(configDir / "user-dirs.dirs", home); !found.empty()) return found;
    }
    // The Outpost subfolder belongs to this fallback alone; a configured folder is returned as it
    // is.
    return home.empty() ? fs::path() : home / "Pictures" / "Outpost";
}

fs::path NewScreenshotPath(const fs::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("outpost-") + stamp;
    fs::path path = folder / (base + ".png");
    std::error_code ec;
    // symlink_status does not follow links, so a name held by a dangling link counts as taken too.
    for (int n = 2; fs::exists(fs::symlink_status(path, ec)); ++n) path = folder / (base + "-" + std::to_string(n) + ".png");
    return path;
}

std::string WindowIconPath(const fs::path& content, int size) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size) + "/apps/" + kAppId + ".png";
    std::error_code ec;
    for (const fs::path& theme : {content / ".." / "icons" / "hicolor", content / ".." / "packaging" / "icons" / "hicolor"}) {
        const fs::path icon = theme / name;
        if (fs::is_regular_file(icon, ec)) return fs::weakly_canonical(icon, ec).string();
    }
    return {};
}

}  // namespace outpost_app
