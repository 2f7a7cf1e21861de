// The .mo reader: catalogues as msgfmt writes them, and damaged ones.
// The seeds in tests/fuzz/corpus-catalogue are catalogue_seed.po compiled by
// msgfmt: little_endian.mo (plain), big_endian.mo (--endianness=big) and
// no_hash.mo (--no-hash).
#include "engine/content/message_catalogue.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/content_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Seed(const char* name) { return Slurp(testing_support::SourceFile("tests/fuzz/corpus-catalogue") / name); }

// A little-endian catalogue of `entries` (id, text), written by hand so that
// single fields can be spoiled.
struct Written {
    std::string bytes;
    std::size_t originals = 28, translations = 0;
};
void PutWord(std::string& b, std::size_t at, std::uint32_t w) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((w >> (8 * k)) & 0xFF);
}
Written Write(const std::vector<std::pair<std::string, std::string>>& entries) {
    Written w;
    const auto n = static_cast<std::uint32_t>(entries.size());
    w.translations = w.originals + 8 * n;
    std::string b(w.translations + 8 * n, '\0');
    PutWord(b, 0, 0x950412de);
    PutWord(b, 8, n);
    PutWord(b, 12, static_cast<std::uint32_t>(w.originals));
    PutWord(b, 16, static_cast<std::uint32_t>(w.translations));
    for (std::uint32_t i = 0; i < n; ++i) {
        for (int side = 0; side < 2; ++side) {
            const std::string& s = side == 0 ? entries[i].first : entries[i].second;
            const std::size_t table = side == 0 ? w.originals : w.translations;
            PutWord(b, table + 8 * i, static_cast<std::uint32_t>(s.size()));
            PutWord(b, table + 8 * i + 4, static_cast<std::uint32_t>(b.size()));
            b += s;
            b += '\0';
        }
    }
    w.bytes = b;
    return w;
}

TEST(MessageCatalogue, ReadsWhatMsgfmtWritesInEitherByteOrder) {
    for (const char* seed : {"little_endian.mo", "big_endian.mo", "no_hash.mo"}) {
        SCOPED_TRACE(seed);
        std::string error;
        const auto c = engine::MessageCatalogue::Parse(Seed(seed), &error);
        ASSERT_TRUE(c) << error;
        ASSERT_NE(c->Find("LanguageName"), nullptr);
        EXPECT_EQ(*c->Find("LanguageName"), "Deutsch");
        EXPECT_EQ(*c->Find("menu.23"), "kaufen \n Automatisch sammeln");
        EXPECT_EQ(*c->Find("one apple"), "ein Apfel") << "a plural entry gives its first form";
        EXPECT_EQ(*c->Find("menu\x04" "Buy"), "Kaufen") << "an id with a context is the context, EOT, the id";
        EXPECT_EQ(c->Find("Buy"), nullptr);
        EXPECT_EQ(c->Find(""), nullptr) << "the header is no text";
        EXPECT_EQ(c->HeaderField("Language"), "de");
        EXPECT_EQ(c->HeaderField("Lang"), "");
    }
}

// Each damage is refused in one line that says what is wrong.
TEST(MessageCatalogue, RefusesADamagedFileInOneLine) {
    const Written good = Write({{"", "Language: de\n"}, {"Yes", "Ja"}});
    ASSERT_TRUE(engine::MessageCatalogue::Parse(good.bytes));
    const auto spoiled = [&good](std::size_t at, std::uint32_t word) {
        std::string b = good.bytes;
        PutWord(b, at, word);
        return b;
    };
    std::string noZero = good.bytes;
    noZero.back() = 'x';
    std::string latin1 = good.bytes;
    latin1[latin1.size() - 2] = '\xE4';  // "J\xE4": a Latin-1 byte, no UTF-8
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "shorter than the 28-byte header"},
        {"a header cut short", good.bytes.substr(0, 27), "shorter than the 28-byte header"},
        {"another kind of file", "{\"scenes\": []}                  ", "wrong magic number"},
        {"an unknown revision", spoiled(4, 2u << 16), "revision 2"},
        {"more entries than the file holds", spoiled(8, 0x10000000), "lies past the end of the file"},
        {"a table offset past the end", spoiled(16, 0xFFFFFFF0), "lies past the end of the file"},
        {"a text longer than the file", spoiled(good.translations + 8 + 0, 0xFFFFFFFF), "text 1 lies past the end"},
        {"an id offset past the end", spoiled(good.originals + 8 + 4, 0x7FFFFFFF), "message id 1 lies past the end"},
        {"a text without its zero", noZero, "text 1 has no terminating zero"},
        {"a text that is not UTF-8", latin1, "entry 1 is not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(engine::MessageCatalogue::Parse(c.bytes, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }

    // Load names the file first, and a folder or a missing file is no catalogue either.
    const fs::path dir = fs::temp_directory_path() / ("catalogue-test-" + std::to_string(::getpid()));
    fs::create_directories(dir / "ru.mo");
    std::ofstream(dir / "de.mo", std::ios::binary) << good.bytes.substr(0, 40);
    std::string error;
    EXPECT_FALSE(engine::MessageCatalogue::Load(dir / "de.mo", &error));
    EXPECT_EQ(error.rfind((dir / "de.mo").string() + ": ", 0), 0u) << error;
    EXPECT_FALSE(engine::MessageCatalogue::Load(dir / "ru.mo", &error));
    EXPECT_FALSE(engine::MessageCatalogue::Load(dir / "none.mo", &error));
    EXPECT_NE(error.find("none.mo"), std::string::npos);
    fs::remove_all(dir);
}

// Every prefix of a real catalogue, and many with bytes changed at random,
// are read or refused without a read past the file (the sanitizer build
// checks that) and never without a reason.
TEST(MessageCatalogue, TruncatedAndCorruptFilesNeverCrash) {
    const std::string whole = Seed("little_endian.mo");
    ASSERT_GT(whole.size(), 100u);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        std::string error;
        const auto c = engine::MessageCatalogue::Parse(std::string_view(whole).substr(0, n), &error);
        // Only the last bytes may go: the hash table and the strings sit
        // before the end, so a cut file loses a zero or a string.
        EXPECT_FALSE(c) << n << " bytes";
        EXPECT_FALSE(error.empty()) << n;
    }
    std::mt19937 random(12345);
    int refused = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string b = whole;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k) b[random() % b.size()] = static_cast<char>(random() & 0xFF);
        std::string error;
        const auto c = engine::MessageCatalogue::Parse(b, &error);
        if (!c) {
            ++refused;
            EXPECT_FALSE(error.empty());
        } else if (const std::string* name = c->Find("LanguageName")) {
            EXPECT_LE(name->size(), b.size());
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(MessageCatalogue, TheLanguagesOfAFolderAreItsCataloguesByName) {
    const fs::path dir = fs::temp_directory_path() / ("catalogue-languages-" + std::to_string(::getpid()));
    fs::create_directories(dir / "fr.mo");  // a folder, not a catalogue
    for (const char* name : {"ru.mo", "en.mo", "pt_BR.mo", "fil.mo", "de.po", "DE.mo", "x.mo", "en_us.mo", "README"}) {
        std::ofstream(dir / name) << "x";
    }
    EXPECT_EQ(engine::MessageCatalogue::LanguagesIn(dir), (std::vector<std::string>{"en", "fil", "pt_BR", "ru"}));
    EXPECT_TRUE(engine::MessageCatalogue::LanguagesIn(dir / "missing").empty());
    fs::remove_all(dir);
}

}  // namespace
