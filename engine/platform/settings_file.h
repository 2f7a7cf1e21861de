#pragma once
// The player's settings, kept as settings.json in the config folder
// (engine::ConfigFolder):
//
//   {"language": "ru", "musicVolume": 80, "effectsVolume": 100,
//    "interfaceScale": 125, "fullscreen": false, "frameRate": "vsync",
//    "keys": {"MoveUp": "I", "Backpack": "Tab"},
//    "window": {"x": 40, "y": 60, "width": 1280, "height": 720, "maximized": false}}
//
// `keys` maps an action to the name of its key (a name of 1 to 32
// characters); actions left out keep their default keys. `frameRate` is
// "vsync", 30, 60, 120 or "unlimited". `window` is where the window was
// when the game last closed (its size and place when not maximised).
//
// Every key may be missing (its default holds) and unknown keys are ignored,
// so an older or newer game reads the file; a write keeps the unknown
// top-level keys of the file it replaces. A file that is not a JSON object,
// or whose known keys hold a wrong type or a value out of range, is damaged:
// the read logs one line naming the file and what is wrong, moves the file
// aside ("settings.json.damaged", or ".damaged.1", ... when that is taken) so
// that nothing the player had is lost, and gives the defaults. A file that
// cannot be read at all (no permission, over 1 MiB, a folder or a link loop
// in its place) may be a passing fault: the read logs it and gives the
// defaults but leaves it where it is; the next write keeps it aside like a
// damaged one before writing. Writes replace the file crash-safely.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

struct UserSettings {
    static constexpr int kMinScale = 75;
    static constexpr int kMaxScale = 200;

    std::string language;      // "en", "ru" or another language code ("de", "pt_BR"); empty: not chosen yet
    int musicVolume = 100;     // percent, 0-100
    int effectsVolume = 100;   // percent, 0-100
    int interfaceScale = 100;  // percent, kMinScale-kMaxScale
    bool fullscreen = false;
    std::map<std::string, std::string> keys;  // action -> key name
    // Frames a second the window draws at most: kVsync (the screen's
    // refresh), 30, 60, 120, or kUnlimited.
    static constexpr int kVsync = 0;
    static constexpr int kUnlimited = -1;
    int frameRate = kVsync;

    // The window's place in screen coordinates, sizes in window units.
    struct WindowPlace {
        static constexpr int kMaxSide = 16384;
        static constexpr int kMaxCoordinate = 100000;  // |x|, |y|
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool maximized = false;
        bool operator==(const WindowPlace&) const = default;
    };
    std::optional<WindowPlace> window;  // none: never closed yet
    bool keepRecording = false;  // keep the recording of the last session (last-session.rec)

    bool operator==(const UserSettings&) const = default;

    // The frame rates a player can choose, in the settings panel's order.
    static constexpr int kFrameRates[] = {kVsync, 30, 60, 120, kUnlimited};
};

class SettingsFile {
public:
    enum class Status { Read, Missing, Damaged };
    struct Result {
        UserSettings settings;
        Status status = Status::Missing;
    };

    // settings.json in ConfigFolder::Path(); empty when there is no folder.
    static std::filesystem::path DefaultPath();

    // Reads `file` by the rules at the top. A file that cannot be read at
    // all is logged and gives the defaults (status Damaged) but is left
    // where it is.
    static Result Read(const std::filesystem::path& file);

    // Writes `settings` to `file`, creating its folder, with the unknown
    // top-level keys of the file there; a file there that cannot be read or
    // is damaged is first kept aside (logged). False with a message naming
    // the file on failure; the old file is then untouched.
    static bool Write(const std::filesystem::path& file, const UserSettings& settings, std::string* error);

    // The JSON text Write stores.
    static std::string ToText(const UserSettings& settings);
    // Parses text as Read does; false with the reason when it is damaged.
    static bool FromText(const std::string& text, UserSettings& settings, std::string* why);
};

}  // namespace engine
