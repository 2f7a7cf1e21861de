/*
 * Makes a uniquely named folder in the constructor and deletes it in the destructor, with failures
 * kept as text instead of thrown.
 */
#include "apps/common/temporary_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace outpost_app {

TemporaryFolder::TemporaryFolder(const std::string& tag) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error_ = "no temporary folder: " + ec.message();
        return;
    }
    std::string pattern = (base / (tag + "-XXXXXX")).string();
    // mkdtemp replaces the X's inside pattern itself, so pattern then holds the real name.
    if (!mkdtemp(pattern.data())) {
        error_ = "cannot make a folder in " + base.string() + ": " + std::strerror(errno);
        return;
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace outpost_app
