/*
 * Captures what a session starts from and plays a recording again without a window, stopping at
 * the first place where the game goes another way. SessionHeader and then EmbedStartFiles fill the
 * header when recording. For a replay, Start puts the embedded files into the given folders and
 * StartGame builds the session with the recorded settings. Run then feeds each frame's events and
 * time to the GameFrame and compares presses, digests and returns to the menu. Start must have
 * succeeded before Run or Runtime is called.
 */
#include "apps/outpost/replay.h"

#include <cstdio>

#include "apps/outpost/state_digest.h"
#include "apps/play/play_session.h"
#include "engine/platform/advert_service.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/network.h"
#include "engine/platform/settings_file.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "game/shell/GameSettings.h"
#include "game/state/SaveLoad.h"

#ifndef OUTPOST_VERSION_TEXT
// Used when the build does not define the version text.
#define OUTPOST_VERSION_TEXT "unknown"
#endif

namespace outpost_app {
namespace {

// Passes the string's bytes on without copying them and puts the file's name in front of the
// reason when writing fails.
bool WriteStartFile(const std::filesystem::path& file, const std::string& bytes, std::string* error) {
    std::string why;
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    engine::AtomicWriteOptions options;
    options.sync = false;  // a temporary folder of the replay
    if (engine::WriteFileAtomically(file, data, options, &why)) return true;
    *error = "cannot write " + file.string() + ": " + why;
    return false;
}

// A missing file and one that cannot be read both give nothing, so EmbedStartFiles then leaves
// that field of the header unset.
std::optional<std::string> ReadStartFile(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    if (engine::ReadWholeFile(file, bytes, nullptr) != engine::ReadStatus::Read) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

std::string PointText(const InputEvent& e) {
    char text[64];
    // %g prints six significant digits, so two such numbers fit well within the 64 bytes;
    // positions that differ less than that look the same in the message.
    std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(e.x), static_cast<double>(e.y));
    return text;
}

// Puts several differences on one line: "a" and "b" become "a; b".
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "; ") + l;
    return out;
}

}  // namespace

// Takes the system's language and separator as they are at the call, so it belongs before the
// settings file is applied. Fields not set here keep their defaults until EmbedStartFiles or the
// caller fills them.
RecordingHeader SessionHeader(std::uint64_t seed, const std::string& langFlag) {
    RecordingHeader h;
    h.gameVersion = OUTPOST_VERSION_TEXT;
    h.seed = seed;
    h.language = langFlag;
    h.systemLanguage = engine::SystemLocale::Language();
    h.decimalSeparator = engine::SystemLocale::DecimalSeparator();
    return h;
}

// Reads the current settings and the save on disk at the moment of the call. It has to run once
// the settings are loaded and before the session writes a save, or the replay would start from a
// later state.
void EmbedStartFiles(RecordingHeader& h) {
    h.firstStart = outpost::GameSettings::FirstStart();
    h.settingsText = engine::SettingsFile::ToText(outpost::GameSettings::Current());
    const std::filesystem::path save = outpost::SaveLoad::SavePath(engine::DataFolder::Path());
    h.save = ReadStartFile(save);
    h.backup = ReadStartFile(save.string() + outpost::SaveLoad::kBackupSuffix);
    h.adOutcome = static_cast<std::uint8_t>(engine::AdvertService::Outcome());
    h.network = static_cast<std::uint8_t>(engine::Network::Current());
}

// Writes the save, its backup and the settings, stopping at the first failure. Nothing is deleted:
// a file the header lacks is not removed, so the folders should not already hold one.
bool PrepareReplayFolders(const RecordingHeader& header, const std::filesystem::path& dataDir,
                          const std::filesystem::path& configDir, std::string* error) {
    const std::filesystem::path save = outpost::SaveLoad::SavePath(dataDir);
    if (header.save && !WriteStartFile(save, *header.save, error)) return false;
    if (header.backup && !WriteStartFile(save.string() + outpost::SaveLoad::kBackupSuffix, *header.backup, error)) {
        return false;
    }
    // A first start is reproduced by the absence of the settings file, so none is written then
    // even if the header has a text for it.
    if (!header.firstStart && !WriteStartFile(configDir / "settings.json", header.settingsText, error)) return false;
    return true;
}

void ApplyReplaySettings(const RecordingHeader& header, const std::filesystem::path& content,
                         const std::filesystem::path& dataDir, const std::filesystem::path& configDir) {
    // The recorded locale is set before ApplySharedSettings, so anything that call takes from
    // SystemLocale is the recorded machine's and not this one's.
    engine::SystemLocale::SetLanguage(header.systemLanguage);
    engine::SystemLocale::SetDecimalSeparator(header.decimalSeparator);
    SharedSettings shared;
    shared.lang = header.language;
    shared.dataDir = dataDir.string();
    shared.configDir = configDir.string();
    shared.content = content.string();
    shared.readsSettingsFile = true;
    // The parser accepts any byte here, so the range is tested before the cast; an unknown value
    // leaves the default in place. The network byte below is treated the same way.
    if (header.adOutcome <= static_cast<std::uint8_t>(engine::AdOutcome::None)) {
        shared.ads = engine::AdOutcomeName(static_cast<engine::AdOutcome>(header.adOutcome));
    }
    ApplySharedSettings(shared);
    if (header.network <= static_cast<std::uint8_t>(engine::Reachability::ViaLocalArea)) {
        engine::Network::Set(static_cast<engine::Reachability>(header.network));
    }
}

// Only stores its arguments; no file is written and no game exists until Start.
HeadlessReplay::HeadlessReplay(const Recording& recording, std::filesystem::path content,
                               std::filesystem::path dataDir, std::filesystem::path configDir)
    : recording_(recording), content_(std::move(content)), data_(std::move(dataDir)), config_(std::move(configDir)) {}

HeadlessReplay::~HeadlessReplay() {
    // The frame was built on the session's runtime, so it has to go first.
    frame_.reset();
    session_.reset();
}

engine::Runtime& HeadlessReplay::Runtime() { return session_->Runtime(); }

// The start files are written here once and not in StartGame, so a game started again after a
// return to the menu finds the save as the replay left it.
bool HeadlessReplay::Start(std::string* error) {
    if (!PrepareReplayFolders(recording_.header, data_, config_, error)) return false;
    return StartGame(error);
}

bool HeadlessReplay::StartGame(std::string* error) {
    // Dropped before the session starts again, as it refers to the runtime of the game that is
    // ending.
    frame_.reset();
    if (!session_) {
        outpost_play::SessionSettings settings;
        settings.content = content_;
        settings.seed = recording_.header.seed;
        // The callback keeps `this`, so the object must stay at the same address as long as the
        // session exists.
        settings.apply = [this] { ApplyReplaySettings(recording_.header, content_, data_, config_); };
        session_ = std::make_unique<outpost_play::PlaySession>(std::move(settings));
    }
    // On failure there is no frame, so Run must not be entered or continued.
    if (!session_->Start(error)) return false;
    frame_ = std::make_unique<GameFrame>(session_->Runtime(), *this);
    return true;
}

// Plays every recorded frame in order. Without `check` nothing is compared, and the game's own
// decisions to quit or return to the menu are followed. `afterFrame` may be empty; otherwise it
// runs after each step and before that frame's comparisons.
ReplayReport HeadlessReplay::Run(bool check, const std::function<void(engine::Runtime&)>& afterFrame) {
    using K = InputEvent::Kind;
    ReplayReport report;
    // Returns the report with the counts so far, so the run ends at the first difference; later
    // ones would mostly follow from it.
    auto differ = [&report](std::string line) {
        report.exitCode = 1;
        report.difference = std::move(line);
        return report;
    };
    const std::uint64_t count = recording_.frames.size();
    for (std::uint64_t i = 0; i < count; ++i) {
        const RecordedFrame& f = recording_.frames[i];
        const std::string where = "frame " + std::to_string(i + 1);
        for (const InputEvent& e : f.events) {
            // Tested before the event is applied, since the press itself may change the layout.
            // Finger positions are fractions of the window and are scaled first: 0.5 on a screen
            // 1280 wide is 640.
            if (check && (e.kind == K::MouseDown || e.kind == K::FingerDown)) {
                // Where the press lands now, against where it landed then.
                const std::string now = e.kind == K::MouseDown
                                            ? frame_->HitAt(e.x, e.y)
                                            : frame_->HitAt(e.x * Runtime().Service<engine::UiSystem>().ScreenSize().x,
                                                            e.y * Runtime().Service<engine::UiSystem>().ScreenSize().y);
                if (now != e.hit) {
                    return differ(where + " differs: the " + InputEventName(e.kind) + " at " + PointText(e) +
                                  " hit '" + e.hit + "' when recorded, '" + now + "' now");
                }
            }
            frame_->Apply(e);
        }
        // Steps by the recorded time, not the clock, so the game gets the same steps however fast
        // the replay runs. The result is acted on only after the comparisons, so the last frame of
        // a game is checked too.
        const bool going = frame_->Step(f.dt);
        if (afterFrame) afterFrame(Runtime());
        ++report.frames;
        report.recordedSeconds += f.dt;
        if (check && f.digest) {
            ++report.digests;
            const std::vector<std::string> diff = DigestDifferences(*f.digest, DigestState(Runtime()));
            if (!diff.empty()) return differ(where + " differs: " + Joined(diff));
        }
        // Compared in both directions: a return to the menu that is missing now is as much a
        // difference as a new one.
        if (check && f.backToMenu != frame_->MenuRequested()) {
            return differ(where + " differs: the game " + (f.backToMenu ? "went back to its menu when recorded, not now"
                                                                         : "goes back to its menu now, not when recorded"));
        }
        if (!going) {
            if (!frame_->MenuRequested()) {
                // Quit: the session ends here, as it did when recorded.
                if (check && i + 1 < count) {
                    return differ(where + " differs: the game ends now, " + std::to_string(count - i - 1) +
                                  " frames before the recording does");
                }
                break;
            }
            std::string error;
            // Back to the menu: a new frame replaces the old one and the following records drive
            // the new game. A failed start ends the run even without `check`.
            if (!StartGame(&error)) return differ(where + ": cannot start the game again: " + error);
        }
    }
    // A recording without an end record has no final digest, so its last check is the last digest
    // held by a frame.
    if (check && recording_.complete && recording_.final) {
        ++report.digests;
        const std::vector<std::string> diff = DigestDifferences(*recording_.final, DigestState(Runtime()));
        if (!diff.empty()) return differ("the final state differs: " + Joined(diff));
    }
    return report;
}

}  // namespace outpost_app
