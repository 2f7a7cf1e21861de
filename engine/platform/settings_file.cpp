/*
 * Turns the player's settings into JSON text and back, and stores that text in a file while
 * carrying along the top-level keys it does not know. ToText and FromText are two halves of one
 * format: settings within their ranges come back from FromText as they went into ToText. Read
 * loads a file and hands it to FromText; Write first runs the same check on the file it is about
 * to replace, so both agree on what counts as damaged. No state is kept between calls: the file on
 * disk is all they share.
 */
#include "engine/platform/settings_file.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr const char* kTag = "settings";
// The keys this file knows; any other top-level key is kept as it is.
constexpr const char* kKnownKeys[] = {"language", "musicVolume", "effectsVolume", "interfaceScale", "fullscreen", "frameRate", "keys", "window",
                                     "keepRecording"};
// A settings file is a few hundred bytes; anything past this is not one.
constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

// Reads the integer under `key` into `out` when present; false with `why`
// when it is not an integer in [lo, hi].
bool ReadInt(const Json& root, const char* key, int lo, int hi, int& out, std::string* why) {
    // A missing key is a success that leaves `out` alone, so the default already in the caller's
    // field holds. Where a key is required, the caller has to test for it first, as FromText does
    // for the window.
    auto it = root.find(key);
    if (it == root.end()) return true;
    // The type test comes first because get<long long>() throws on a string or an object. A number
    // written with a fraction is a float to the JSON library, so 80.0 is refused where 80 passes.
    if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi) {
        if (why) *why = std::string(key) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    out = static_cast<int>(it->get<long long>());
    return true;
}

}  // namespace

// An empty folder is passed on as an empty path. Joining it with the file name would give the
// relative path "settings.json" and put the file in the working directory; Write refuses the empty
// path instead.
std::filesystem::path SettingsFile::DefaultPath() {
    const std::filesystem::path folder = ConfigFolder::Path();
    return folder.empty() ? folder : folder / "settings.json";
}

// Values go out as given, so they must already be within the ranges FromText accepts: a
// musicVolume of 120 would be written here and make the next Read call the file damaged. Fields
// left out below are those whose absence FromText reads back as the same value.
std::string SettingsFile::ToText(const UserSettings& s) {
    Json root = Json::object();
    // An empty language has to be left out: FromText refuses "" because an empty locale name maps
    // to "en", which differs from the text in the file.
    if (!s.language.empty()) root["language"] = s.language;
    root["musicVolume"] = s.musicVolume;
    root["effectsVolume"] = s.effectsVolume;
    root["interfaceScale"] = s.interfaceScale;
    root["fullscreen"] = s.fullscreen;
    // kVsync (0) and kUnlimited (-1) are markers, not rates, and are written as words. FromText
    // takes the numbers 30, 60 and 120 alone, so a bare 0 or -1 would not read back.
    if (s.frameRate == UserSettings::kVsync) root["frameRate"] = "vsync";
    else if (s.frameRate == UserSettings::kUnlimited) root["frameRate"] = "unlimited";
    else root["frameRate"] = s.frameRate;
    if (!s.keys.empty()) root["keys"] = s.keys;
    if (s.window) {
        root["window"] = {{"x", s.window->x},
                          {"y", s.window->y},
                          {"width", s.window->width},
                          {"height", s.window->height},
                          {"maximized", s.window->maximized}};
    }
    if (s.keepRecording) root["keepRecording"] = true;
    return root.dump(2) + "\n";
}

bool SettingsFile::FromText(const std::string& text, UserSettings& out, std::string* why) {
    // The last argument turns exceptions off: bad text gives a discarded value, tested next,
    // instead of a throw.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        if (why) *why = "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        if (why) *why = "not a JSON object";
        return false;
    }
    // Parsing fills this local copy, which starts with the defaults, and `out` is assigned on the
    // last step. A failure halfway therefore leaves the caller's settings as they were, and Read
    // depends on that to return plain defaults for a damaged file.
    UserSettings s;
    if (auto it = root.find("language"); it != root.end()) {
        // A language code as the game names its catalogues ("en", "ru", "pt_BR");
        // one without a catalogue is the game's to pass over.
        const bool code = it->is_string() && SystemLocale::LanguageAndCountryOf(it->get<std::string>()) == *it;
        // The text must equal its own normalised form. "pt_BR" passes; "pt-br" becomes "pt_BR",
        // "ru_RU.UTF-8" becomes "ru_RU" and "C" becomes "en", so all three are refused.
        if (!code) {
            if (why) *why = "language must be a language code such as \"en\" or \"ru\"";
            return false;
        }
        s.language = it->get<std::string>();
    }
    if (!ReadInt(root, "musicVolume", 0, 100, s.musicVolume, why) ||
        !ReadInt(root, "effectsVolume", 0, 100, s.effectsVolume, why) ||
        !ReadInt(root, "interfaceScale", UserSettings::kMinScale, UserSettings::kMaxScale, s.interfaceScale, why)) {
        return false;
    }
    if (auto it = root.find("fullscreen"); it != root.end()) {
        if (!it->is_boolean()) {
            if (why) *why = "fullscreen must be true or false";
            return false;
        }
        s.fullscreen = it->get<bool>();
    }
    if (auto it = root.find("frameRate"); it != root.end()) {
        const bool named = it->is_string() && (*it == "vsync" || *it == "unlimited");
        const bool counted = it->is_number_integer() &&
                             (it->get<long long>() == 30 || it->get<long long>() == 60 || it->get<long long>() == 120);
        if (!named && !counted) {
            if (why) *why = "frameRate must be \"vsync\", 30, 60, 120 or \"unlimited\"";
            return false;
        }
        s.frameRate = counted ? static_cast<int>(it->get<long long>())
                              : (*it == "vsync" ? UserSettings::kVsync : UserSettings::kUnlimited);
    }
    if (auto it = root.find("window"); it != root.end()) {
        using Place = UserSettings::WindowPlace;
        if (!it->is_object()) {
            if (why) *why = "window must be an object of x, y, width, height and maximized";
            return false;
        }
        Place place;
        // ReadInt accepts a missing key, which here would leave a window of width 0, so the four
        // numbers are required beforehand. `maximized` may be missing and then stays false.
        for (const char* key : {"x", "y", "width", "height"}) {
            if (!it->contains(key)) {
                if (why) *why = std::string("window lacks ") + key;
                return false;
            }
        }
        const std::string prefix = "window.";
        std::string inner;
        // Positions may be negative, as for a window on a screen to the left of the main one,
        // while sizes start at 1. The chain stops at the first bad number, and its message gets
        // the prefix below: "window.width must be a whole number from 1 to 16384".
        const bool ok = ReadInt(*it, "x", -Place::kMaxCoordinate, Place::kMaxCoordinate, place.x, &inner) &&
                        ReadInt(*it, "y", -Place::kMaxCoordinate, Place::kMaxCoordinate, place.y, &inner) &&
                        ReadInt(*it, "width", 1, Place::kMaxSide, place.width, &inner) &&
                        ReadInt(*it, "height", 1, Place::kMaxSide, place.height, &inner);
        if (!ok) {
            if (why) *why = prefix + inner;
            return false;
        }
        if (auto m = it->find("maximized"); m != it->end()) {
            if (!m->is_boolean()) {
                if (why) *why = "window.maximized must be true or false";
                return false;
            }
            place.maximized = m->get<bool>();
        }
        s.window = place;
    }
    if (auto it = root.find("keepRecording"); it != root.end()) {
        if (!it->is_boolean()) {
            if (why) *why = "keepRecording must be true or false";
            return false;
        }
        s.keepRecording = it->get<bool>();
    }
    if (auto it = root.find("keys"); it != root.end()) {
        if (!it->is_object()) {
            if (why) *why = "keys must be an object of action names and key names";
            return false;
        }
        for (const auto& [action, key] : it->items()) {
            // The length is counted in bytes, so a name with non-ASCII letters reaches the limit
            // of 32 sooner. One bad entry makes the whole file damaged. Action names are not
            // checked against a list, so an unknown one is kept in the map.
            if (!key.is_string() || key.get<std::string>().empty() || key.get<std::string>().size() > 32) {
                if (why) *why = "the key of " + Excerpt(action) + " must be a key name of 1 to 32 characters";
                return false;
            }
            s.keys[action] = key.get<std::string>();
        }
    }
    out = s;
    return true;
}

SettingsFile::Result SettingsFile::Read(const std::filesystem::path& file) {
    Result result;
    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (ReadWholeFile(file, bytes, &error, kMaxBytes)) {
        case ReadStatus::Missing: return result;
        case ReadStatus::Failed:
            Log::Warning(kTag, Printable(error) + "; using the default settings, and keeping the file aside before they are written");
            // Damaged is reported although the file stays in place; the status alone does not tell
            // a caller whether the file was moved.
            result.status = Status::Damaged;
            return result;
        case ReadStatus::Read: break;
    }
    std::string why;
    if (FromText(std::string(bytes.begin(), bytes.end()), result.settings, &why)) {
        result.status = Status::Read;
        return result;
    }
    result.status = Status::Damaged;
    // `result.settings` still holds the defaults here, since FromText failed. A failed move is
    // logged and does not stop the read.
    const std::filesystem::path aside = MoveAside(file, ".damaged", &error);
    Log::Warning(kTag, "damaged settings file " + Printable(file.string()) + ": " + why + "; using the defaults, " +
                           (aside.empty() ? "and could not keep it aside: " + Printable(error)
                                          : "the file is kept as " + Printable(aside.string())));
    return result;
}

bool SettingsFile::Write(const std::filesystem::path& file, const UserSettings& settings, std::string* error) {
    if (file.empty()) {
        if (error) *error = "no config folder for the settings file";
        return false;
    }
    // The folder must exist before the new file can be written into it; EnsureFolder fills `error`
    // itself.
    if (EnsureFolder(file.parent_path(), "config folder", error).empty()) return false;
    // What is there now: its unknown keys are written back; a file that cannot
    // be read or is damaged goes aside first, as a damaged one does at a read.
    Json root = Json::object();
    std::vector<std::uint8_t> bytes;
    std::string problem;
    switch (ReadWholeFile(file, bytes, &problem, kMaxBytes)) {
        case ReadStatus::Missing: break;
        case ReadStatus::Read: {
            UserSettings ignored;
            if (FromText(std::string(bytes.begin(), bytes.end()), ignored, &problem)) {
                // UserSettings has no room for unknown keys, so the text is parsed a second time
                // to get the whole object. It cannot be discarded here, because FromText has just
                // accepted the same bytes.
                root = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
                break;
            }
            // A file that was read but is damaged takes the same path as an unreadable one, with
            // `problem` now holding FromText's reason. `root` stays an empty object, so unknown
            // keys of such a file live on in the copy kept aside, not in the new file.
            [[fallthrough]];
        }
        case ReadStatus::Failed: {
            std::string why;
            const std::filesystem::path aside = MoveAside(file, ".damaged", &why);
            if (aside.empty()) {
                if (error) {
                    *error = "settings file " + Printable(file.string()) + ": " + Printable(problem) +
                             ", and it could not be kept aside: " + Printable(why);
                }
                // Giving up here keeps the player's old file: writing on would replace the one
                // copy of it.
                return false;
            }
            Log::Warning(kTag, "settings file " + Printable(file.string()) + ": " + Printable(problem) +
                                   "; kept it as " + Printable(aside.string()) + " before writing the settings");
            break;
        }
    }
    // Known keys are erased before the new ones are merged, because ToText leaves some out. If the
    // old file has keepRecording true and the new settings have it false, ToText writes no such
    // key, and without the erase the old true would survive. A new setting that ToText can omit
    // must therefore be listed in kKnownKeys too.
    for (const char* known : kKnownKeys) root.erase(known);
    const Json known = Json::parse(ToText(settings));
    for (const auto& [key, value] : known.items()) root[key] = value;
    const std::string text = root.dump(2) + "\n";
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteFileAtomically(file, {data, text.size()}, {}, error);
}

}  // namespace engine
