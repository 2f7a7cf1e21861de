// The three programs facing what is not a regular file where they read or
// write one (a FIFO, a folder, a device, a link), a standard output that
// cannot be written and a file-size limit: each refuses in one line naming
// the file and what it is, exits with its failure status, never hangs, and
// writes nothing where it was not asked to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "game/state/SaveLoad.h"
#include "tests/game/state/save_fixture.h"
#include "tests/interop/process.h"
#include "tests/support/process_state.h"

namespace {

using save_test::ScratchFolder;
namespace fs = std::filesystem;

const std::string kSave = OUTPOST_SAVE_TOOL;
const std::string kSim = OUTPOST_SIM;
const std::string kOutpost = OUTPOST_PROGRAM;

// A program that hangs fails its case after this long instead of holding up the suite.
constexpr int kTimeoutSeconds = 30;

enum class Kind { Fifo, Folder, Device, Link };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Fifo: return "a FIFO";
        case Kind::Folder: return "a directory";
        case Kind::Device: return "a device";
        case Kind::Link: return "a link";
    }
    return "?";
}

// What stands at a name, to see that a run left it as it was.
std::string Describe(const fs::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return "nothing";
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISDIR(info.st_mode)) return "folder";
    if (S_ISCHR(info.st_mode)) return "device " + std::to_string(major(info.st_rdev)) + "," + std::to_string(minor(info.st_rdev));
    if (S_ISLNK(info.st_mode)) return "link to " + fs::read_symlink(file).string();
    std::ifstream in(file, std::ios::binary);
    return "file: " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SpecialFilesTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override {
        save_test::FillState();
        ASSERT_TRUE(outpost::SaveLoad::SaveParameters(Save()));
        std::ofstream(folder_ / "notes.txt") << "the user's notes\n";
    }

    fs::path Save() const { return outpost::SaveLoad::SavePath(folder_.Path()); }

    // Puts `kind` at `file`. The device is one of the test's own where the
    // run may make one (as root), so that a faulty program replaces nothing
    // of the machine's; elsewhere /dev/full, which such a run cannot replace.
    fs::path Make(Kind kind, const fs::path& file) {
        fs::remove_all(file);
        switch (kind) {
            case Kind::Fifo: EXPECT_EQ(::mkfifo(file.c_str(), 0644), 0) << std::strerror(errno); break;
            case Kind::Folder: fs::create_directories(file / "inside"); break;
            case Kind::Link: fs::create_symlink(folder_ / "notes.txt", file); break;
            case Kind::Device:
                if (::mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) return "/dev/full";
                break;
        }
        return file;
    }

    test_process::Result Run(const std::string& program, std::vector<std::string> args,
                             const test_process::RunOptions& extra = {}) {
        std::vector<std::string> argv = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                                         "-u", "OUTPOST_DATA_DIR", "-u", "OUTPOST_CONTENT_DIR",
                                         "XDG_DATA_HOME=" + user_.Path().string(),
                                         "XDG_CONFIG_HOME=" + user_.Path().string(),
                                         "XDG_STATE_HOME=" + user_.Path().string(), program};
        argv.insert(argv.end(), args.begin(), args.end());
        test_process::RunOptions options = extra;
        options.timeoutSeconds = kTimeoutSeconds;
        return test_process::Run(argv, {}, options);
    }

    ScratchFolder folder_{"special_files"};
    ScratchFolder config_{"special_files_config"};
    ScratchFolder user_{"special_files_user"};
};

std::string Dir(const ScratchFolder& f) { return f.Path().string(); }

// Every file a program reads: the special file is refused unread with one
// line naming it and its kind, and stays as it was.
TEST_F(SpecialFilesTest, AReadOfASpecialFileIsRefusedInOneLine) {
    struct Case {
        const char* what;
        Kind kind;
        std::function<fs::path()> file;  // where the special file goes
        std::string program;
        std::function<std::vector<std::string>(const fs::path&)> args;
        int exitCode;
    };
    const auto save = [this] { return Save(); };
    const auto settings = [this] { return config_ / "settings.json"; };
    const auto script = [this] { return folder_ / "script.play"; };
    const auto check = [](const fs::path& f) { return std::vector<std::string>{"check", f.string()}; };
    const auto sim = [this](const fs::path&) {
        return std::vector<std::string>{"--frames", "1", "--data-dir", Dir(folder_), "--config-dir", Dir(config_)};
    };
    const auto headless = [this](const fs::path&) {
        return std::vector<std::string>{"--headless", "--scene", "demo", "--frames", "1", "--data-dir", Dir(folder_),
                                        "--config-dir", Dir(config_)};
    };
    const auto play = [](const fs::path& f) { return std::vector<std::string>{"--play", f.string()}; };
    const Case cases[] = {
        {"check of a FIFO", Kind::Fifo, save, kSave, check, 1},
        {"check of a folder", Kind::Folder, save, kSave, check, 1},
        {"check of a device", Kind::Device, save, kSave, check, 1},
        {"the simulation's save a FIFO", Kind::Fifo, save, kSim, sim, 0},
        {"the simulation's settings a FIFO", Kind::Fifo, settings, kSim, sim, 0},
        {"the headless game's settings a FIFO", Kind::Fifo, settings, kOutpost, headless, 0},
        {"the headless game's save a FIFO", Kind::Fifo, save, kOutpost, headless, 0},
        {"a play script a FIFO", Kind::Fifo, script, kSim, play, 2},
        {"a play script a device", Kind::Device, script, kSim, play, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = Make(c.kind, c.file());
        const std::string before = Describe(file);
        const auto r = Run(c.program, c.args(file));
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        const std::string line = file.string() + " is " + KindName(c.kind) + ", not a regular file";
        EXPECT_NE((r.out + r.err).find(line), std::string::npos) << r.out << r.err;
        // The save's load leaves what it could not read for the next save to
        // keep aside; no run here saves, so everything stays as it was.
        EXPECT_EQ(Describe(file), before);
        EXPECT_EQ(Describe(folder_ / "notes.txt"), "file: the user's notes\n");
    }
}

// A play script's dump replaces a link with a file of its own, leaving what
// the link points to alone, and refuses a FIFO or a folder in one line.
TEST_F(SpecialFilesTest, APlayDumpIsNeverWrittenThroughALinkOrIntoASpecialFile) {
    struct Case {
        Kind kind;
        int exitCode;
        std::string after;  // what stands at the dump's name afterwards; empty: as before
    };
    const Case cases[] = {
        {Kind::Link, 0, "file: {"},
        {Kind::Fifo, 1, ""},
        {Kind::Folder, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.kind));
        const fs::path dump = Make(c.kind, folder_ / "dump.json");
        const std::string before = Describe(dump);
        std::ofstream(folder_ / "script.play", std::ios::trunc) << "dump " << dump.string() << "\n";
        const auto r = Run(kSim, {"--play", (folder_ / "script.play").string()});
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_EQ(Describe(folder_ / "notes.txt"), "file: the user's notes\n");
        if (c.after.empty()) {
            EXPECT_EQ(Describe(dump), before);
            EXPECT_NE((r.out + r.err).find(dump.string() + " is " + KindName(c.kind) + ", not a regular file"),
                      std::string::npos)
                << r.out << r.err;
        } else {
            EXPECT_EQ(Describe(dump).rfind(c.after, 0), 0u) << Describe(dump);
        }
    }
}

// outpost-save's OUT is written only as a regular file: whatever else stands
// at the name is refused with a line and left exactly as it was.
TEST_F(SpecialFilesTest, OutpostSaveNeverReplacesWhatIsNotARegularFile) {
    const auto json = Run(kSave, {"dump", Save().string()});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    std::ofstream(folder_ / "save.json") << json.out;
    for (const Kind kind : {Kind::Fifo, Kind::Folder, Kind::Device, Kind::Link}) {
        for (const std::string command : {"write", "resave"}) {
            SCOPED_TRACE(std::string(KindName(kind)) + ", " + command);
            const fs::path out = Make(kind, folder_ / "out.bytes");
            const std::string before = Describe(out);
            const std::string in = command == "write" ? (folder_ / "save.json").string() : Save().string();
            const auto r = Run(kSave, {command, in, out.string()});
            EXPECT_FALSE(r.timedOut);
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_NE(r.err.find(out.string() + " is " + KindName(kind) + ", not a regular file; it is left as it was"),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(Describe(out), before);
            EXPECT_EQ(Describe(folder_ / "notes.txt"), "file: the user's notes\n");
            EXPECT_FALSE(fs::exists(fs::symlink_status(out.string() + ".tmp")));
        }
    }
}

// A standard output that cannot take what is printed fails the command.
TEST_F(SpecialFilesTest, AFullStandardOutputFailsTheCommand) {
    for (const std::string command : {"dump", "check", "records"}) {
        SCOPED_TRACE(command);
        test_process::RunOptions options;
        options.stdoutFile = "/dev/full";
        const auto r = Run(kSave, {command, Save().string()}, options);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("outpost-save: cannot write the standard output: " + std::string(std::strerror(ENOSPC))),
                  std::string::npos)
            << r.err;
    }
}

// A headless game whose saves all failed has lost its progress and says so.
// A folder at the name of the save's temporary file stops every save, and
// the save the game loaded stays as it was.
TEST_F(SpecialFilesTest, TheHeadlessGameFailsWhenItsSavesFail) {
    fs::create_directories(folder_ / "ssave.bytes.tmp" / "inside");
    const std::string before = Describe(Save());
    const auto r = Run(kOutpost, {"--headless", "--gather-seconds", "0", "--data-dir", Dir(folder_), "--config-dir",
                                  Dir(config_)});
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("saves failed (see the log); the game's progress is not kept"), std::string::npos) << r.err;
    EXPECT_EQ(Describe(Save()), before);
}

// Under a file-size limit a save fails with EFBIG instead of the signal
// killing the process; the save already there stays whole.
TEST_F(SpecialFilesTest, AFileSizeLimitFailsTheSaveWithoutKillingTheProgram) {
    const std::string before = Describe(Save());
    test_process::RunOptions options;
    options.fileSizeLimit = 1024;
    const auto game = Run(kOutpost, {"--headless", "--gather-seconds", "0", "--data-dir", Dir(folder_), "--config-dir",
                                     Dir(config_)},
                          options);
    EXPECT_EQ(game.exitCode, 1) << game.out << game.err;
    EXPECT_NE(game.err.find(std::strerror(EFBIG)), std::string::npos) << game.err;
    EXPECT_EQ(Describe(Save()), before);

    const auto resave = Run(kSave, {"resave", Save().string(), (folder_ / "copy.bytes").string()}, options);
    EXPECT_EQ(resave.exitCode, 1) << resave.err;
    EXPECT_NE(resave.err.find(std::strerror(EFBIG)), std::string::npos) << resave.err;
    EXPECT_FALSE(fs::exists(folder_ / "copy.bytes"));
}

}  // namespace
