#pragma once
// A recording of a window session: what the session started from (the
// seed, the language, the settings and the save, embedded so the file alone
// reproduces it) and, frame by frame, the real frame time and the input
// events the game consumed. `outpost-sim --replay FILE` plays it again
// headless to the same state; every few frames the recording carries a
// digest of the state to check that against (state_digest.h).
//
// The file (all numbers little-endian; "varint" is LEB128, unsigned; a
// string is a varint length and that many bytes):
//
//   "OUTPOSTREC" u16 format version          fixed in every version
//   u32 header length, header, u32 CRC-32 of the header
//   records, each: tag byte, body, u32 CRC-32 of the tag and the body
//     'F' a frame:  flags byte (1 new frame time, 2 events, 4 digest,
//                   8 the game went back to its menu after this frame),
//                   [f32 frame time], [varint count, events], [digest]
//     'E' the end:  varint frame count, digest of the final state
//
// The header: string game version, u64 seed, string language (--lang, ""
// none), string the system's language, string its decimal separator, byte
// first start (no settings file), string settings
// text (settings.json), byte + string the save, byte + string its backup,
// byte advert outcome, byte network reachability, varint digest interval,
// string the first scene ("" the game's menu).
//
// A session that ended without its end record (a crash) replays up to its
// last whole frame. A file that ends inside a record, or whose record fails
// its checksum, is refused with the number of the frame where it breaks.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace outpost_app {

inline constexpr char kRecordingMagic[] = "OUTPOSTREC";  // 10 bytes in the file, no terminator
inline constexpr std::uint16_t kRecordingVersion = 1;
inline constexpr int kDefaultDigestEvery = 30;  // frames between state digests

// One input event as the window's event loop routes it (game_frame.h).
struct InputEvent {
    enum class Kind : std::uint8_t {
        KeyDown = 1,  // code: SDL keycode, mod: modifiers, repeat
        KeyUp,
        MouseDown,    // code: button, x y: window units, touch: made up from a touch
        MouseUp,
        MouseMove,
        FingerDown,   // finger: id, x y: 0..1 of the window
        FingerMove,
        FingerUp,
        FocusGained,
        FocusLost,
        Close,        // the window's close button, or the system's quit
        PadAdded,     // code: device
        PadRemoved,
        PadAxis,      // code: axis, value
        PadButtonDown,  // code: button
        PadButtonUp,
        ScreenSize,   // x y: the window's size in window units
    };
    Kind kind = Kind::KeyDown;
    std::int32_t code = 0;
    std::int32_t mod = 0;
    std::int32_t value = 0;
    bool repeat = false;
    bool touch = false;
    std::int64_t finger = 0;
    float x = 0.0f, y = 0.0f;
    // Presses: the path of the widget the press hit (empty: none), to tell
    // where a replay's layout went another way.
    std::string hit;
};

const char* InputEventName(InputEvent::Kind kind);

// The state at a frame: named parts, each a short text or, for a long one,
// a 64-bit hash of it.
struct StateDigest {
    struct Part {
        std::string name;
        std::string text;        // the value when short
        std::uint64_t hash = 0;  // else its hash (text empty)
        bool hashed = false;
        bool operator==(const Part&) const = default;
    };
    std::vector<Part> parts;
};

struct RecordingHeader {
    std::string gameVersion;
    std::uint64_t seed = 1;
    std::string language;          // --lang; empty: none given
    std::string systemLanguage;    // the system's, before the settings file
    std::string decimalSeparator;  // the system's
    bool firstStart = true;
    std::string settingsText;
    std::optional<std::string> save;
    std::optional<std::string> backup;
    std::uint8_t adOutcome = 0;
    std::uint8_t network = 2;
    std::uint32_t digestEvery = kDefaultDigestEvery;
    std::string scene;
};

struct RecordedFrame {
    float dt = 0.0f;
    std::vector<InputEvent> events;
    std::optional<StateDigest> digest;
    bool backToMenu = false;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    bool complete = false;  // the end record was read
    std::optional<StateDigest> final;
};

// Reads and checks a whole recording; nothing with `error` one line naming
// the file and what is wrong (the format version, the frame where it breaks).
std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string* error);
std::optional<Recording> ParseRecording(const std::string& bytes, std::string* error);

// Writes a recording as the session goes: the header at Open, each frame as
// it ends, to the file at most a second of frame time (or 64 KiB) after it
// was added, so a crash loses at most that.
class RecordingWriter {
public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Creates (replaces) `file`; false with `error` naming it.
    bool Open(const std::filesystem::path& file, const RecordingHeader& header, std::string* error);
    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& Path() const { return path_; }
    const RecordingHeader& Header() const { return header_; }

    void Frame(const RecordedFrame& frame);
    // Writes the end record and closes the file.
    void Finish(const StateDigest& final);
    // Writes what is buffered.
    void Flush();
    std::uint64_t FrameCount() const { return frames_; }

private:
    void Put(const std::string& record);
    int fd_ = -1;
    std::filesystem::path path_;
    RecordingHeader header_;
    std::string buffer_;
    float unflushedSeconds_ = 0.0f;
    float lastDt_ = -1.0f;
    std::vector<std::string> names_;  // the digest's part names, in the order first written
    std::uint64_t frames_ = 0;
    bool failed_ = false;
};

// The encoded bytes of a recording (the tests' fixtures).
std::string EncodeRecording(const Recording& recording);

}  // namespace outpost_app
