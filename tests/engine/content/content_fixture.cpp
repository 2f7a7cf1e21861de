/*
 * Builds what the content tests load: temporary folders filled on demand, picture and WAV bytes
 * made in memory, and a registry of test components. The second half tells the engine how to copy
 * the test value types and, where they have a record form, which fields a file may name. A test
 * writes its files first, then hands the folder and the registry to a loader.
 */
#include "tests/engine/content/content_fixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace content_test {

TempContent::TempContent() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, and the counter separates folders
    // within one process.
    root_ = std::filesystem::temp_directory_path() /
            ("outpost-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left behind by an earlier process with the same id would otherwise add its files to
    // this one.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

TempContent::~TempContent() {
    std::error_code ec;
    // The error_code form reports a failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(root_, ec);
}

void TempContent::Write(const std::string& relative, const std::string& text) const {
    WriteBytes(relative, std::vector<unsigned char>(text.begin(), text.end()));
}

void TempContent::WriteBytes(const std::string& relative, const std::vector<unsigned char>& bytes) const {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given, which tests of Windows line ends need; truncation lets
    // a second write replace the first.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const std::vector<unsigned char>& TinyPng() {
    static const std::vector<unsigned char> png = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
        0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03,
        0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return png;
}

std::vector<unsigned char> MonoWav(const std::vector<short>& samples, int sampleRate) {
    std::vector<unsigned char> b;
    auto u32 = [&b](unsigned v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&b](unsigned v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    // Byte by byte: GCC 12 at -O3 takes a range insert into the empty vector
    // for an overflow.
    auto tag = [&b](const char* fourLetters) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(fourLetters[i]));
    };
    const unsigned dataBytes = static_cast<unsigned>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header, then the samples. Three samples make 6 data bytes and a size of 42,
    // written low byte first as 2A 00 00 00.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<unsigned>(sampleRate));
    u32(static_cast<unsigned>(sampleRate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    // The cast keeps the bit pattern, so -2 becomes 0xFFFE and is written as FE FF.
    for (short s : samples) u16(static_cast<unsigned short>(s));
    return b;
}

OUTPOST_ENUM_NAMES(Kind, {{"Tree", Kind::Tree}, {"Stone", Kind::Stone}, {"Steel", Kind::Steel}})

const engine::ComponentRegistry& TestRegistry() {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        r.Register<Health>("Health");
        r.Register<Armor>("Armor");
        r.Register<Bar>("Bar");
        r.Register<Everything>("Everything");
        r.Register<Probe>("Probe");
        return r;
    }();
    return registry;
}

}  // namespace content_test

namespace engine {

namespace {
void DeclareBonusFields(content_test::Bonus& b, Fields& f) { f("kind", b.kind)("point", b.point)("upgrade", b.upgrade); }
}  // namespace

const FieldOps* FieldTraits<content_test::BonusList>::Ops() {
    return SharedRecordListOps<content_test::Bonus, &DeclareBonusFields>("List<Bonus>");
}

const FieldOps* FieldTraits<content_test::Link>::Ops() {
    static const FieldOps ops = [] {
        FieldOps o{FieldKind::Custom, "Link"};
        o.copy = [](void* dst, const void* src) {
            *static_cast<content_test::Link*>(dst) = *static_cast<const content_test::Link*>(src);
        };
        o.recordFields = [](void* a, std::size_t, Fields& f) {
            auto& link = *static_cast<content_test::Link*>(a);
            f("target", link.target)("note", link.note);
        };
        return o;
    }();
    return &ops;
}

const FieldOps* FieldTraits<content_test::Opaque>::Ops() {
    static const FieldOps ops = [] {
        FieldOps o{FieldKind::Custom, "Opaque"};
        o.copy = [](void* dst, const void* src) {
            *static_cast<content_test::Opaque*>(dst) = *static_cast<const content_test::Opaque*>(src);
        };
        // No recordFields is set, unlike for Link; the error case for a value without a file form
        // relies on that.
        return o;
    }();
    return &ops;
}

}  // namespace engine
