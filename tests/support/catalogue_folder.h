#pragma once
// A scratch folder of message catalogues for the language tests: the build
// tree's compiled English and Russian ones copied in, and more compiled here
// from .po text with msgfmt (Debian package gettext, which the build needs too).
// As a content folder (AsContent) it is the locale/ of a scratch content
// folder whose other entries link to the build tree's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/content_folder.h"

namespace testing_support {

class CatalogueFolder {
public:
    enum Kind { Alone, AsContent };
    explicit CatalogueFolder(const std::string& tag, Kind kind = Alone) {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("outpost-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        path_ = kind == AsContent ? root_ / "locale" : root_;
        std::filesystem::create_directories(path_);
        if (kind == AsContent) {
            for (const auto& entry : std::filesystem::directory_iterator(BuildContentFolder())) {
                if (entry.path().filename() == "locale") continue;
                std::filesystem::create_symlink(std::filesystem::canonical(entry.path()),
                                                root_ / entry.path().filename());
            }
        }
    }
    ~CatalogueFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    CatalogueFolder(const CatalogueFolder&) = delete;
    CatalogueFolder& operator=(const CatalogueFolder&) = delete;

    // The catalogues' folder; Root() is the content folder around it (AsContent).
    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& Root() const { return root_; }

    // en.mo and ru.mo as the build compiled them.
    void CopyShipped(const char* code) {
        std::filesystem::copy_file(BuildContentFolder() / "locale" / (std::string(code) + ".mo"),
                                   path_ / (std::string(code) + ".mo"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // CODE.mo compiled from `entries`, the body of a .po file after its header.
    void Compile(const std::string& code, const std::string& entries) {
        const std::filesystem::path po = path_ / (code + ".po");
        std::ofstream(po) << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" << entries;
        const std::string command = "msgfmt -o '" + (path_ / (code + ".mo")).string() + "' '" + po.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::filesystem::remove(po);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path root_;
    std::filesystem::path path_;
};

}  // namespace testing_support
