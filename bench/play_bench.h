#pragma once
// What the benches of scripted play share: their "--name value" flags and a
// scratch data folder of their own, so that a bench never touches a real save
// and two benches never share one.
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace play_bench {

// One flag: a whole number or a number, kept at least `least`.
struct Flag {
    const char* name;
    int* whole = nullptr;
    double* number = nullptr;
    double least = 0.0;
};

inline Flag Whole(const char* name, int& value, int least) { return {name, &value, nullptr, static_cast<double>(least)}; }
inline Flag Number(const char* name, double& value, double least) { return {name, nullptr, &value, least}; }

// Reads "--name value" pairs into `flags`; false, with `usage` on stderr, for
// an unknown flag, one without its value or a value that is not a number.
inline bool ReadFlags(int argc, char** argv, std::initializer_list<Flag> flags, const char* usage) {
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        const Flag* found = nullptr;
        for (const Flag& f : flags) {
            if (name == f.name) found = &f;
        }
        if (!found || i + 1 >= argc) {
            std::fprintf(stderr, "usage: %s\n", usage);
            return false;
        }
        char* end = nullptr;
        const double v = std::strtod(argv[i + 1], &end);
        if (end == argv[i + 1] || *end != '\0' || !std::isfinite(v)) {
            std::fprintf(stderr, "%s wants a number, not '%s'\nusage: %s\n", found->name, argv[i + 1], usage);
            return false;
        }
        if (found->whole) *found->whole = static_cast<int>(v < found->least ? found->least : v);
        if (found->number) *found->number = v < found->least ? found->least : v;
    }
    return true;
}

// Empties `data` for a run that starts a new game: a save left by the run
// before would make New game ask first.
inline void EmptyForANewGame(const std::filesystem::path& data) {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
}

// A fresh folder under the system's temporary folder, removed with this
// object; Path() is empty (and the reason said on stderr) when none could be
// made.
class DataFolder {
public:
    explicit DataFolder(const char* program) {
        std::string pattern = (std::filesystem::temp_directory_path() / "outpost-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        } else {
            std::fprintf(stderr, "%s: cannot make a temporary data folder\n", program);
        }
    }
    ~DataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace play_bench
