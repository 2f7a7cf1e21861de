// The recording file: what it carries comes back as it was; another format
// version is refused in one line naming it; a file cut off or with a flipped
// bit is refused with the frame where it breaks, and a session cut off at a
// frame's end (a crash) still reads up to there.
#include <gtest/gtest.h>

#include <algorithm>

#include "apps/outpost/recording.h"

namespace {

using outpost_app::InputEvent;
using outpost_app::ParseRecording;
using outpost_app::Recording;

// Builds one small recording and holds the encoder and parser to it from four sides: a round trip,
// a changed version number, a cut at every length and a flip of every bit. SmallRecording supplies
// the same content each time, so byte positions worked out from one encoding hold for another.
// FrameStarts turns that content into a table of record boundaries, and the cut and flip tests
// look each byte position up in it to know which frame the error must name.
Recording SmallRecording() {
    Recording r;
    r.header.gameVersion = "0.1.0";
    r.header.seed = 42;
    r.header.language = "ru";
    r.header.systemLanguage = "en";
    r.header.decimalSeparator = ".";
    r.header.firstStart = false;
    r.header.settingsText = "{\"musicVolume\": 50}\n";
    // The length is given because the text holds a zero byte: 4 + 1 + 5 = 10. Built from the bare
    // literal, the string would stop after "save" and the round trip would no longer cover binary
    // saves.
    r.header.save = std::string("save\0bytes", 10);
    r.header.digestEvery = 2;
    for (int i = 0; i < 6; ++i) {
        outpost_app::RecordedFrame f;
        // Two frame times, neither exact in binary. The round trip compares them with EXPECT_EQ,
        // so a dt must come back as the very same float, not a rounded one.
        f.dt = i < 3 ? 1.0f / 60.0f : 0.021f;
        if (i == 1) {
            InputEvent size;
            size.kind = InputEvent::Kind::ScreenSize;
            size.x = 960;
            size.y = 540;
            InputEvent down;
            down.kind = InputEvent::Kind::MouseDown;
            down.code = 1;
            down.x = 480;
            down.y = 300;
            down.hit = "Menu/Canvas/Start Menu/New Game";
            InputEvent key;
            key.kind = InputEvent::Kind::KeyDown;
            key.code = 'b';
            key.mod = 0x1000;
            InputEvent axis;
            axis.kind = InputEvent::Kind::PadAxis;
            axis.code = 1;
            axis.value = -32768;
            f.events = {size, down, key, axis};
        }
        // Indices 1, 3 and 5 get a digest, which are the second, fourth and sixth frames, in step
        // with digestEvery = 2. The scene text is the index, so digests of different frames cannot
        // be mistaken for each other.
        if (i % 2 == 1) f.digest = outpost_app::StateDigest{{{"scene", std::to_string(i), 0, false}, {"inventory", "", 0xfeedu, true}}};
        r.frames.push_back(f);
    }
    r.complete = true;
    r.final = outpost_app::StateDigest{{{"scene", "1", 0, false}}};
    return r;
}

TEST(RecordingFormat, WhatIsWrittenReadsBackTheSame) {
    const Recording r = SmallRecording();
    std::string error;
    const auto back = ParseRecording(outpost_app::EncodeRecording(r), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->header.seed, 42u);
    EXPECT_EQ(back->header.language, "ru");
    EXPECT_EQ(back->header.systemLanguage, "en");
    EXPECT_EQ(back->header.settingsText, r.header.settingsText);
    EXPECT_EQ(back->header.save, r.header.save);
    // SmallRecording never sets a backup, so none may appear after reading.
    EXPECT_FALSE(back->header.backup);
    ASSERT_EQ(back->frames.size(), 6u);
    EXPECT_EQ(back->frames[4].dt, 0.021f);
    EXPECT_EQ(back->frames[2].dt, 1.0f / 60.0f);
    ASSERT_EQ(back->frames[1].events.size(), 4u);
    EXPECT_EQ(back->frames[1].events[1].hit, "Menu/Canvas/Start Menu/New Game");
    EXPECT_EQ(back->frames[1].events[2].mod, 0x1000);
    EXPECT_EQ(back->frames[1].events[3].value, -32768);
    ASSERT_TRUE(back->frames[5].digest);
    EXPECT_EQ(back->frames[5].digest->parts, r.frames[5].digest->parts);
    EXPECT_TRUE(back->complete);
}

TEST(RecordingFormat, AnotherFormatVersionIsRefusedNamingIt) {
    for (const std::uint16_t version : {std::uint16_t(outpost_app::kRecordingVersion - 1), std::uint16_t(outpost_app::kRecordingVersion + 1)}) {
        std::string bytes = outpost_app::EncodeRecording(SmallRecording());
        // The version sits at bytes 10 and 11, low byte first: 0x0102 would be stored as 02 01.
        // Patching the encoded bytes leaves the rest of the file as the encoder wrote it.
        bytes[10] = static_cast<char>(version & 0xFF);
        bytes[11] = static_cast<char>(version >> 8);
        std::string error;
        EXPECT_FALSE(ParseRecording(bytes, &error));
        EXPECT_NE(error.find("format version " + std::to_string(version)), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    std::string error;
    EXPECT_FALSE(ParseRecording("{\"not\": \"a recording\"}", &error));
    EXPECT_NE(error.find("not a recording"), std::string::npos) << error;
}

// Where each frame's record starts in the encoded bytes.
std::vector<std::size_t> FrameStarts(const Recording& r) {
    std::vector<std::size_t> starts;
    Recording prefix = r;
    // An unfinished recording is encoded without an end record, so the size of a prefix with n
    // frames is the offset where the next record begins.
    prefix.complete = false;
    // Runs up to and including the frame count: six frames give seven offsets, the first being the
    // header's size and the last the start of the end record.
    for (std::size_t n = 0; n <= r.frames.size(); ++n) {
        prefix.frames.assign(r.frames.begin(), r.frames.begin() + static_cast<std::ptrdiff_t>(n));
        starts.push_back(outpost_app::EncodeRecording(prefix).size());
    }
    return starts;  // starts[i]: frame i+1 begins; the last: the end record
}

TEST(RecordingFormat, ACutOffFileIsRefusedAtTheFrameItEndsInUnlessItEndsBetweenFrames) {
    const Recording r = SmallRecording();
    const std::string bytes = outpost_app::EncodeRecording(r);
    const std::vector<std::size_t> starts = FrameStarts(r);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::string error;
        const auto read = ParseRecording(bytes.substr(0, size), &error);
        // Counts the boundaries at or below size. A cut between starts[2] and starts[3] gives 3,
        // the frame left unfinished; a cut exactly at starts[2] also gives 3, though only 2 frames
        // are whole, hence the frame - 1 below.
        const auto frame = std::upper_bound(starts.begin(), starts.end(), size) - starts.begin();  // 1-based frame cut
        // Inside the header there is no frame to name, so the refusal alone is checked.
        if (size < starts[0]) {
            EXPECT_FALSE(read) << size;
        } else if (std::find(starts.begin(), starts.end(), size) != starts.end()) {
            ASSERT_TRUE(read) << size << ": " << error;
            EXPECT_FALSE(read->complete);
            EXPECT_EQ(read->frames.size(), static_cast<std::size_t>(frame - 1));
        } else if (size > starts.back()) {
            // A cut exactly at starts.back() was taken by the branch above, so here at least one
            // byte of the end record is present and the file counts as damaged, not as a crashed
            // session.
            EXPECT_FALSE(read);
            EXPECT_NE(error.find("truncated inside the end record"), std::string::npos) << error;
        } else {
            EXPECT_FALSE(read) << size;
            EXPECT_NE(error.find("truncated inside frame " + std::to_string(frame)), std::string::npos)
                << size << ": " << error;
        }
    }
}

TEST(RecordingFormat, AFlippedBitIsRefusedNamingTheFrame) {
    const Recording r = SmallRecording();
    const std::string bytes = outpost_app::EncodeRecording(r);
    const std::vector<std::size_t> starts = FrameStarts(r);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            // Each flip starts from a fresh copy, so exactly one bit differs from the good file.
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
            std::string error;
            ASSERT_FALSE(ParseRecording(damaged, &error)) << at << ":" << bit;
            if (at < starts[0]) continue;
            // A flip in a record's first byte belongs to that record, since upper_bound counts a
            // start equal to at. In the end record the result is 7, one past the six frames.
            const auto frame = std::upper_bound(starts.begin(), starts.end(), at) - starts.begin();
            // A flip in the end record's tag makes it no record at all: where a frame would be.
            const std::string where = "frame " + std::to_string(frame);
            const bool named = error.find(where) != std::string::npos ||
                               (at >= starts.back() && error.find("the end record") != std::string::npos);
            EXPECT_TRUE(named) << at << ":" << bit << ": " << error;
        }
    }
}

}  // namespace
