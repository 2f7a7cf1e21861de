#pragma once
// Plays a recording (recording.h) again, headless: the game started from
// what the recording embeds (its save, its settings, seed, language,
// adverts' outcome and network) in data and config folders of the replay's
// own, then every recorded frame with its frame time and events through the
// same routing as the window (game_frame.h), on the manual clock. A check
// compares every recorded state digest and stops at the first frame that
// differs, naming the parts that differ. The pause menu's Save and quit
// starts the game again from its menu, as the window app does.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "apps/common/shared_settings.h"
#include "apps/outpost/game_frame.h"
#include "apps/outpost/recording.h"

namespace outpost_play {
class PlaySession;
}

namespace outpost_app {

// Writes the recording's save, its backup and its settings file into the
// (empty) folders and returns the settings a replay applies at every start
// of the game (ApplyReplaySettings). False with `error` when a file cannot
// be written.
bool PrepareReplayFolders(const RecordingHeader& header, const std::filesystem::path& dataDir,
                          const std::filesystem::path& configDir, std::string* error);
// Applies the recording's start settings to the process, as the window app
// applied its own: the system language and number format it had, --lang,
// the folders, the settings file, the adverts' outcome and the network.
// `content` is the content folder the game plays from (its catalogues).
void ApplyReplaySettings(const RecordingHeader& header, const std::filesystem::path& content,
                         const std::filesystem::path& dataDir, const std::filesystem::path& configDir);
// The header a window session starts with (everything but the save and
// the settings, which the caller reads): the game's version, the seed, the
// language flag, the system's language and number format now.
RecordingHeader SessionHeader(std::uint64_t seed, const std::string& langFlag);
// The save, its backup and the settings as the game is about to read them.
void EmbedStartFiles(RecordingHeader& header);

struct ReplayReport {
    int exitCode = 0;           // 0 every digest equal (or not checked), 1 a difference
    std::uint64_t frames = 0;   // frames played
    int digests = 0;            // digests compared
    double recordedSeconds = 0; // the sum of the frames' real times
    std::string difference;     // the first difference, one line
};

class HeadlessReplay : public WindowControl {
public:
    HeadlessReplay(const Recording& recording, std::filesystem::path content, std::filesystem::path dataDir,
                   std::filesystem::path configDir);
    ~HeadlessReplay() override;
    HeadlessReplay(const HeadlessReplay&) = delete;
    HeadlessReplay& operator=(const HeadlessReplay&) = delete;

    // Writes the start files and starts the game; false with `error`.
    bool Start(std::string* error);
    // Plays the frames; with `check` stops at the first differing digest.
    // `afterFrame`, when given, is called after every frame (a bench's clock).
    ReplayReport Run(bool check, const std::function<void(engine::Runtime&)>& afterFrame = {});
    engine::Runtime& Runtime();

private:
    bool Fullscreen() const override { return fullscreen_; }
    void ToggleFullscreen() override { fullscreen_ = !fullscreen_; }
    bool StartGame(std::string* error);

    const Recording& recording_;
    std::filesystem::path content_, data_, config_;
    std::unique_ptr<outpost_play::PlaySession> session_;
    std::unique_ptr<GameFrame> frame_;
    bool fullscreen_ = false;
};

}  // namespace outpost_app
