/*
 * Turns a session into the bytes of a recording and back again, with a checksum on the header and
 * on every record. Out and the Encode functions build bytes; In and the Decode functions undo them
 * field by field, so each pair has to change together. RecordingWriter and EncodeRecording both go
 * through HeaderBytes, FrameRecord and EndRecord, and ParseRecording reads what those produce. Two
 * things carry over from record to record, the last frame time and the table of digest part names,
 * so records only make sense in file order. A writer goes through Open, then Frame per frame, then
 * Finish.
 */
#include "apps/outpost/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "engine/platform/atomic_file.h"

namespace outpost_app {
namespace {

// sizeof counts the terminating zero, which is not written to the file: 11 - 1 = 10.
constexpr std::size_t kMagicSize = sizeof kRecordingMagic - 1;
constexpr std::size_t kFlushBytes = 64 * 1024;
constexpr float kFlushSeconds = 1.0f;
// Upper bound on the header length a file may claim; ParseRecording refuses a larger one before
// using it.
constexpr std::size_t kMaxHeader = 256u * 1024 * 1024;

// Bits of a frame's flags byte. ParseRecording refuses a frame with any other bit set, so a new
// flag has to be added to its mask as well.
enum FrameFlag : std::uint8_t { kNewDt = 1, kEvents = 2, kDigest = 4, kBackToMenu = 8 };

// CRC-32 with the reflected polynomial, taken a byte at a time through a table that is built on
// the first call and kept. The register starts as all ones and is inverted at the end. Both the
// writing and the reading side use it, so a change here makes existing recordings fail their
// checksums.
std::uint32_t RecordingCrc(const char* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    // The cast to an unsigned byte matters: where char is signed, a byte such as 0xFF would
    // otherwise be widened to all ones before the xor.
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ static_cast<std::uint8_t>(data[i])) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// --- encoding

struct Out {
    std::string bytes;
    void U8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    // Writes the low n bytes, lowest first, whatever the machine's own byte order: 0x1234 with n =
    // 2 gives 34 12.
    void Fixed(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Seven bits a byte, lowest group first, with the top bit set while more follow. 300 leaves
    // 0x2C and a rest of 2, so it is written AC 02. The loop tests at its end so that 0 still
    // takes one byte.
    void Var(std::uint64_t v) {
        do {
            std::uint8_t b = v & 0x7F;
            v >>= 7;
            if (v) b |= 0x80;
            U8(b);
        } while (v);
    }
    // Signed numbers zigzagged, so small negative ones stay short.
    void SVar(std::int64_t v) { Var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    // Stores the exact bits of the float, so a replay steps with the very same frame time and not
    // a rounded one.
    void F32(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        Fixed(u, 4);
    }
    void Str(const std::string& s) {
        Var(s.size());
        bytes += s;
    }
    void OptStr(const std::optional<std::string>& s) {
        U8(s ? 1 : 0);
        if (s) Str(*s);
    }
};

// The fields have no tags, so their order is the format: ParseRecording has to read them in
// exactly this order, and adding or moving one changes the format.
void EncodeHeader(Out& o, const RecordingHeader& h) {
    o.Str(h.gameVersion);
    o.Fixed(h.seed, 8);
    o.Str(h.language);
    o.Str(h.systemLanguage);
    o.Str(h.decimalSeparator);
    o.U8(h.firstStart ? 1 : 0);
    o.Str(h.settingsText);
    o.OptStr(h.save);
    o.OptStr(h.backup);
    o.U8(h.adOutcome);
    o.U8(h.network);
    o.Var(h.digestEvery);
    o.Str(h.scene);
}

void EncodeEvent(Out& o, const InputEvent& e) {
    using K = InputEvent::Kind;
    o.U8(static_cast<std::uint8_t>(e.kind));
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp:
            o.SVar(e.code);
            // Through 32 unsigned bits first: a negative value widened straight to 64 bits would
            // take ten varint bytes instead of at most five. DecodeEvent casts it back.
            o.Var(static_cast<std::uint32_t>(e.mod));
            o.U8(e.repeat ? 1 : 0);
            break;
        case K::MouseDown:
        case K::MouseUp:
        case K::MouseMove:
            o.SVar(e.code);
            o.U8(e.touch ? 1 : 0);
            o.F32(e.x);
            o.F32(e.y);
            break;
        case K::FingerDown:
        case K::FingerMove:
        case K::FingerUp:
            o.SVar(e.finger);
            o.F32(e.x);
            o.F32(e.y);
            break;
        case K::PadAdded:
        case K::PadRemoved:
        case K::PadButtonDown:
        case K::PadButtonUp: o.SVar(e.code); break;
        case K::PadAxis:
            o.SVar(e.code);
            o.SVar(e.value);
            break;
        case K::ScreenSize:
            o.F32(e.x);
            o.F32(e.y);
            break;
        case K::FocusGained:
        case K::FocusLost:
        case K::Close: break;
    }
    // Only presses carry the widget path, after their other fields; DecodeEvent tests the same two
    // kinds.
    if (e.kind == K::MouseDown || e.kind == K::FingerDown) o.Str(e.hit);
}

// Part names are written once: index == the table's size means "a new name
// follows".
void EncodeDigest(Out& o, const StateDigest& d, std::vector<std::string>& names) {
    o.Var(d.parts.size());
    for (const StateDigest::Part& p : d.parts) {
        std::size_t i = 0;
        while (i < names.size() && names[i] != p.name) ++i;
        // With parts "a" and "b", the first digest writes 0 "a" and 1 "b"; a later one writes just
        // 0 and 1. The reader grows its own table in step, so a skipped or reordered record would
        // shift every later index.
        o.Var(i);
        if (i == names.size()) {
            o.Str(p.name);
            names.push_back(p.name);
        }
        o.U8(p.hashed ? 1 : 0);
        if (p.hashed) o.Fixed(p.hash, 8);
        else o.Str(p.text);
    }
}

// Closes a record. The checksum is computed over the tag and body before its own four bytes are
// appended. The bytes are moved out, so the Out is finished after this.
std::string Sealed(Out& o) {
    o.Fixed(RecordingCrc(o.bytes.data(), o.bytes.size()), 4);
    return std::move(o.bytes);
}

// Encodes one frame and updates lastDt and names for the next, so it must be called once per
// frame, in order. Frames with the same time, no events and no digest come to six bytes: tag,
// flags and checksum.
std::string FrameRecord(const RecordedFrame& f, float& lastDt, std::vector<std::string>& names) {
    Out o;
    o.U8('F');
    std::uint8_t flags = 0;
    // An exact comparison, so even the smallest change of frame time is stored. Callers start
    // lastDt at -1, which makes a first frame of 0 or more write its time.
    if (f.dt != lastDt) flags |= kNewDt;
    if (!f.events.empty()) flags |= kEvents;
    if (f.digest) flags |= kDigest;
    if (f.backToMenu) flags |= kBackToMenu;
    o.U8(flags);
    if (flags & kNewDt) o.F32(f.dt);
    lastDt = f.dt;
    if (flags & kEvents) {
        o.Var(f.events.size());
        for (const InputEvent& e : f.events) EncodeEvent(o, e);
    }
    if (f.digest) EncodeDigest(o, *f.digest, names);
    return Sealed(o);
}

std::string EndRecord(std::uint64_t frames, const StateDigest& final, std::vector<std::string>& names) {
    Out o;
    o.U8('E');
    o.Var(frames);
    EncodeDigest(o, final, names);
    return Sealed(o);
}

// The body is encoded on its own first because its length goes in front of it. The checksum covers
// that body only, not the magic, the version or the length.
std::string HeaderBytes(const RecordingHeader& header) {
    Out body;
    EncodeHeader(body, header);
    Out o;
    o.bytes.append(kRecordingMagic, kMagicSize);
    o.Fixed(kRecordingVersion, 2);
    o.Fixed(body.bytes.size(), 4);
    o.bytes += body.bytes;
    o.Fixed(RecordingCrc(body.bytes.data(), body.bytes.size()), 4);
    return o.bytes;
}

// --- decoding

// Reads from [at, end); a read past the end sets `cut` and `bad`.
struct In {
    // Held by reference: the string must outlive the reader.
    const std::string& bytes;
    std::size_t at;
    std::size_t end;
    bool bad = false;  // ran short, or a value out of its range
    bool cut = false;  // ran short

    // At the end it returns 0 and does not advance. The flags are never cleared, so a caller can
    // read a run of fields and test `bad` once afterwards.
    std::uint8_t U8() {
        if (at >= end) {
            bad = cut = true;
            return 0;
        }
        return static_cast<std::uint8_t>(bytes[at++]);
    }
    std::uint64_t Fixed(int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
        return v;
    }
    std::uint64_t Var() {
        std::uint64_t v = 0;
        // Ten bytes at most, at shifts 0 to 63. A tenth byte that still asks for more sets `bad`
        // without `cut`, as the file is not short but wrong.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = U8();
            if (bad) return 0;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        bad = true;
        return 0;
    }
    // Undoes the zigzag: 1 gives 0 ^ all ones = -1, 2 gives 1, and 3 gives 1 ^ all ones = -2.
    std::int64_t SVar() {
        const std::uint64_t u = Var();
        return static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
    }
    // A value outside 32 bits marks the record bad; the narrowed number is still returned and must
    // not be used then.
    std::int32_t S32() {
        const std::int64_t v = SVar();
        if (v < INT32_MIN || v > INT32_MAX) bad = true;
        return static_cast<std::int32_t>(v);
    }
    float F32() {
        const auto u = static_cast<std::uint32_t>(Fixed(4));
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    std::string Str() {
        const std::uint64_t n = Var();
        if (bad) return {};
        // Compared with what is left instead of testing at + n, which a huge length could make
        // wrap around.
        if (n > end - at) {
            bad = cut = true;
            return {};
        }
        std::string s = bytes.substr(at, n);
        at += n;
        return s;
    }
    std::optional<std::string> OptStr() {
        const std::uint8_t has = U8();
        // Only 0 and 1 are valid here; anything else counts as damage and reads as no string.
        if (has > 1) bad = true;
        if (has != 1) return std::nullopt;
        return Str();
    }
};

bool DecodeEvent(In& in, InputEvent& e) {
    using K = InputEvent::Kind;
    const std::uint8_t kind = in.U8();
    // Tested before the cast, so the enum never holds an unknown kind. Kinds start at 1, so the 0
    // that U8 returns at the end of the data is refused here too. A kind added after ScreenSize
    // needs this upper bound moved.
    if (kind < static_cast<std::uint8_t>(K::KeyDown) || kind > static_cast<std::uint8_t>(K::ScreenSize)) return false;
    e.kind = static_cast<K>(kind);
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp:
            e.code = in.S32();
            e.mod = static_cast<std::int32_t>(in.Var() & 0xFFFFFFFFu);
            e.repeat = in.U8() != 0;
            break;
        case K::MouseDown:
        case K::MouseUp:
        case K::MouseMove:
            e.code = in.S32();
            e.touch = in.U8() != 0;
            e.x = in.F32();
            e.y = in.F32();
            break;
        case K::FingerDown:
        case K::FingerMove:
        case K::FingerUp:
            e.finger = in.SVar();
            e.x = in.F32();
            e.y = in.F32();
            break;
        case K::PadAdded:
        case K::PadRemoved:
        case K::PadButtonDown:
        case K::PadButtonUp: e.code = in.S32(); break;
        case K::PadAxis:
            e.code = in.S32();
            e.value = in.S32();
            break;
        case K::ScreenSize:
            e.x = in.F32();
            e.y = in.F32();
            break;
        case K::FocusGained:
        case K::FocusLost:
        case K::Close: break;
    }
    if (e.kind == K::MouseDown || e.kind == K::FingerDown) e.hit = in.Str();
    return !in.bad;
}

bool DecodeDigest(In& in, StateDigest& d, std::vector<std::string>& names) {
    const std::uint64_t count = in.Var();
    // Each part takes more than one byte, so a count above the bytes left cannot be real; this
    // stops a damaged count before the loop.
    if (in.bad || count > in.end - in.at) return false;
    for (std::uint64_t k = 0; k < count; ++k) {
        StateDigest::Part p;
        const std::uint64_t i = in.Var();
        if (in.bad || i > names.size()) return false;
        // An index equal to the table's size brings a new name, and a larger one was refused
        // above, so names[i] exists in either case. A name cut short is caught by the `bad` test
        // below, before the part is kept.
        if (i == names.size()) names.push_back(in.Str());
        p.name = names[i];
        const std::uint8_t hashed = in.U8();
        if (hashed > 1) return false;
        p.hashed = hashed == 1;
        if (p.hashed) p.hash = in.Fixed(8);
        else p.text = in.Str();
        if (in.bad) return false;
        d.parts.push_back(std::move(p));
    }
    return true;
}

}  // namespace

const char* InputEventName(InputEvent::Kind kind) {
    using K = InputEvent::Kind;
    switch (kind) {
        case K::KeyDown: return "key down";
        case K::KeyUp: return "key up";
        case K::MouseDown: return "mouse down";
        case K::MouseUp: return "mouse up";
        case K::MouseMove: return "mouse move";
        case K::FingerDown: return "finger down";
        case K::FingerMove: return "finger move";
        case K::FingerUp: return "finger up";
        case K::FocusGained: return "focus gained";
        case K::FocusLost: return "focus lost";
        case K::Close: return "close";
        case K::PadAdded: return "gamepad added";
        case K::PadRemoved: return "gamepad removed";
        case K::PadAxis: return "gamepad axis";
        case K::PadButtonDown: return "gamepad button down";
        case K::PadButtonUp: return "gamepad button up";
        case K::ScreenSize: return "window size";
    }
    // Reached only for a value that is none of the named kinds.
    return "?";
}

// Checks and decodes the whole file or returns nothing; there are no partial results. `error` must
// not be null, as each failure writes through it.
std::optional<Recording> ParseRecording(const std::string& bytes, std::string* error) {
    auto fail = [error](std::string why) {
        *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() < kMagicSize + 2 || bytes.compare(0, kMagicSize, kRecordingMagic) != 0) {
        return fail("not a recording of this game (it does not start with " + std::string(kRecordingMagic) + ")");
    }
    In in{bytes, kMagicSize, bytes.size()};
    const auto version = static_cast<std::uint16_t>(in.Fixed(2));
    // Checked before anything else is read, since only the magic and the version keep their place
    // in every format version.
    if (version != kRecordingVersion) {
        return fail("a recording in format version " + std::to_string(version) + ", which this game does not read" +
                    " (it reads version " + std::to_string(kRecordingVersion) + ")");
    }
    const std::uint64_t headerSize = in.Fixed(4);
    // The extra 4 is the checksum after the header, so both it and the header are known to be
    // there before they are read below.
    if (in.bad || headerSize > kMaxHeader || headerSize + 4 > bytes.size() - in.at) {
        return fail("the header is cut off (the file ends before the first frame)");
    }
    const std::size_t headerAt = in.at;
    if (RecordingCrc(bytes.data() + headerAt, headerSize) !=
        static_cast<std::uint32_t>(In{bytes, headerAt + headerSize, bytes.size()}.Fixed(4))) {
        return fail("the header is damaged (checksum), before the first frame");
    }
    Recording r;
    // A reader that ends with the header, so a wrong length inside it cannot run on into the frame
    // records.
    In h{bytes, headerAt, headerAt + headerSize};
    RecordingHeader& hd = r.header;
    hd.gameVersion = h.Str();
    hd.seed = h.Fixed(8);
    hd.language = h.Str();
    hd.systemLanguage = h.Str();
    hd.decimalSeparator = h.Str();
    hd.firstStart = h.U8() != 0;
    hd.settingsText = h.Str();
    hd.save = h.OptStr();
    hd.backup = h.OptStr();
    hd.adOutcome = h.U8();
    hd.network = h.U8();
    const std::uint64_t every = h.Var();
    hd.scene = h.Str();
    // The header has to be used up exactly: bytes left over mean that the fields did not line up.
    // The digest interval must be 1 to 1000000.
    if (h.bad || h.at != h.end || every == 0 || every > 1000000) return fail("the header does not read, before the first frame");
    hd.digestEvery = static_cast<std::uint32_t>(every);

    std::vector<std::string> names;
    // Carried from frame to frame: a frame without kNewDt takes the time of the one before.
    float dt = 0.0f;
    std::size_t at = headerAt + headerSize + 4;
    while (at < bytes.size()) {
        const std::size_t frame = r.frames.size() + 1;  // the frame this record would be
        const std::string where = "frame " + std::to_string(frame);
        std::uint64_t endCount = 0;
        // Tested at the top of the loop, so anything at all after an end record is refused.
        if (r.complete) return fail("bytes after the end record, after frame " + std::to_string(frame - 1));
        // A record is read whole first; its checksum is its last 4 bytes.
        In rec{bytes, at, bytes.size()};
        // A record has no length, so where it ends is known only once it is decoded. The body is
        // therefore decoded before its checksum can be tested, and the decoders have to cope with
        // arbitrary bytes.
        const std::uint8_t tag = rec.U8();
        if (tag != 'F' && tag != 'E') return fail("damaged at " + where + " (not a frame record)");
        if (tag == 'F') {
            RecordedFrame f;
            const std::uint8_t flags = rec.U8();
            // Failures inside a record are only marked here; the verdict comes after the body,
            // where a short file is told apart from a damaged one.
            if (flags & ~(kNewDt | kEvents | kDigest | kBackToMenu)) rec.bad = true;
            if (flags & kNewDt) dt = rec.F32();
            f.dt = dt;
            if (!rec.bad && (flags & kEvents)) {
                const std::uint64_t n = rec.Var();
                // An event takes at least one byte, so a larger count is damage and must not drive
                // the loop.
                if (n > rec.end - rec.at) rec.bad = true;
                for (std::uint64_t i = 0; i < n && !rec.bad; ++i) {
                    InputEvent e;
                    if (!DecodeEvent(rec, e)) rec.bad = true;
                    f.events.push_back(std::move(e));
                }
            }
            if (!rec.bad && (flags & kDigest)) {
                f.digest.emplace();
                if (!DecodeDigest(rec, *f.digest, names)) rec.bad = true;
            }
            f.backToMenu = (flags & kBackToMenu) != 0;
            r.frames.push_back(std::move(f));
        } else {
            const std::uint64_t count = rec.Var();
            r.final.emplace();
            if (rec.bad || !DecodeDigest(rec, *r.final, names)) rec.bad = true;
            endCount = count;
            r.complete = true;
        }
        const std::size_t bodyEnd = rec.at;
        const std::uint32_t crc = static_cast<std::uint32_t>(rec.Fixed(4));
        // Tested before `bad`, which a short read also sets; the other way round a truncated file
        // would be reported as damaged.
        if (rec.cut) {
            return fail("truncated inside " + (tag == 'E' ? std::string("the end record") : where));
        }
        if (rec.bad || crc != RecordingCrc(bytes.data() + at, bodyEnd - at)) {
            return fail("damaged at " + (tag == 'E' ? std::string("the end record") : where) + " (checksum)");
        }
        // Each record can be intact while whole ones are missing between them; the frame count
        // catches that.
        if (tag == 'E' && endCount != r.frames.size()) {
            return fail("damaged at the end record: it counts " + std::to_string(endCount) + " frames, the file holds " +
                        std::to_string(r.frames.size()));
        }
        at = rec.at;
    }
    // Running out of bytes between two records is accepted: without an end record, `complete`
    // stays false and the frames read so far are returned.
    return r;
}

std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string* error) {
    std::vector<std::uint8_t> raw;
    std::string why;
    switch (engine::ReadWholeFile(file, raw, &why)) {
        case engine::ReadStatus::Read: break;
        case engine::ReadStatus::Missing: *error = file.string() + ": no such file"; return std::nullopt;
        case engine::ReadStatus::Failed: *error = why; return std::nullopt;
    }
    const std::string bytes(raw.begin(), raw.end());
    auto r = ParseRecording(bytes, &why);
    // ParseRecording sees only bytes, so the file's name is added here.
    if (!r) *error = file.string() + ": " + why;
    return r;
}

// Starts from the same last time and empty name table as RecordingWriter::Open, so equal frames
// give equal bytes. The end record is left out unless the recording is complete and has a final
// digest.
std::string EncodeRecording(const Recording& recording) {
    std::string out = HeaderBytes(recording.header);
    std::vector<std::string> names;
    float lastDt = -1.0f;
    for (const RecordedFrame& f : recording.frames) out += FrameRecord(f, lastDt, names);
    if (recording.complete && recording.final) out += EndRecord(recording.frames.size(), *recording.final, names);
    return out;
}

// Without Finish no end record is written, so the file reads back as an incomplete session. After
// Finish there is nothing left to do here.
RecordingWriter::~RecordingWriter() {
    Flush();
    if (fd_ >= 0) close(fd_);
}

bool RecordingWriter::Open(const std::filesystem::path& file, const RecordingHeader& header, std::string* error) {
    if (fd_ >= 0) close(fd_);
    std::error_code ec;
    // The error code only keeps this from throwing; a folder that could not be made shows up as
    // the failure of open below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Replacing a regular file only: never a link's target, a FIFO or a device.
    fd_ = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        *error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asks about the descriptor already open, not the path, so the answer is about the very file
    // that will be written.
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = "cannot write the recording " + file.string() + ": not a regular file";
        close(fd_);
        fd_ = -1;
        return false;
    }
    // Non-blocking mode was for the open alone, which could otherwise wait on a FIFO; writing goes
    // on in the normal mode.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    path_ = file;
    header_ = header;
    buffer_ = HeaderBytes(header);
    // The name table and last time start afresh, as the reader's do for each file; leftovers from
    // an earlier recording would give indexes this file never defines.
    names_.clear();
    lastDt_ = -1.0f;
    frames_ = 0;
    failed_ = false;
    // The header goes out at once, so a crash before the first regular flush still leaves a file
    // that can be read.
    Flush();
    return true;
}

void RecordingWriter::Put(const std::string& record) {
    buffer_ += record;
}

// Does nothing when no file is open, so callers need not ask first. The time added up is frame
// time, not the clock's: four frames of 0.25 s reach the limit of one second and are written out.
void RecordingWriter::Frame(const RecordedFrame& frame) {
    if (fd_ < 0) return;
    Put(FrameRecord(frame, lastDt_, names_));
    ++frames_;
    unflushedSeconds_ += frame.dt;
    if (unflushedSeconds_ >= kFlushSeconds || buffer_.size() >= kFlushBytes) Flush();
}

void RecordingWriter::Finish(const StateDigest& final) {
    if (fd_ < 0) return;
    Put(EndRecord(frames_, final, names_));
    Flush();
    // With fd_ at -1 afterwards, later calls to Frame, Flush and Finish have no effect, while
    // Path, Header and FrameCount keep their values.
    close(fd_);
    fd_ = -1;
}

void RecordingWriter::Flush() {
    unflushedSeconds_ = 0.0f;
    if (fd_ < 0 || buffer_.empty() || failed_) {
        // After a failed write the buffer is still emptied each time, so it does not grow for the
        // rest of the session.
        buffer_.clear();
        return;
    }
    std::size_t done = 0;
    while (done < buffer_.size()) {
        // write may take only part of the buffer, so the loop goes on from `done`; an interruption
        // by a signal is simply tried again.
        const ssize_t w = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A full disk ends the recording, not the game.
            failed_ = true;
            break;
        }
        done += static_cast<std::size_t>(w);
    }
    buffer_.clear();
}

}  // namespace outpost_app
