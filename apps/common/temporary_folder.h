#pragma once
// A new empty folder under the system's temporary folder ($TMPDIR, else
// /tmp), removed with everything in it when the object goes: where the
// headless runs keep their data and config folders unless the command line
// names others, so that they never touch a player's save or settings.
#include <filesystem>
#include <string>

namespace outpost_app {

class TemporaryFolder {
public:
    // `tag` starts the folder's name: outpost-sim-data-XXXXXX. Path() is
    // empty, and Error() says why, when the folder could not be made.
    explicit TemporaryFolder(const std::string& tag);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    const std::string& Error() const { return error_; }

private:
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace outpost_app
