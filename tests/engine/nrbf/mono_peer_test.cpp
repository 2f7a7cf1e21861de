// The Mono runtime reads what the encoder writes: each real stream is
// decoded, encoded by us, read and written again by Mono's BinaryFormatter,
// and what comes back must be the graph we started from. Skipped where Mono
// is not installed.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/nrbf/nrbf.h"
#include "tests/engine/nrbf/stream_builder.h"

namespace {

using namespace engine::nrbf;
namespace fs = std::filesystem;

bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

TEST(NrbfMonoPeer, MonoReadsWhatWeWrite) {
    if (!Shell("command -v mcs") || !Shell("command -v mono")) {
        GTEST_SKIP() << "mcs and mono are not installed";
    }
    const char* source = std::getenv("OUTPOST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path dir = fs::temp_directory_path() / ("nrbf_peer_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string tool = (dir / "SeedWriter.exe").string();
    ASSERT_TRUE(Shell("mcs -out:" + tool + " " + std::string(source) + "/tests/fuzz/tools/SeedWriter.cs"));

    for (const char* name : {"mono_holder.bin", "mono_everything.bin", "mono_cycle.bin", "mono_sparse.bin"}) {
        const DecodeResult original = Decode(nrbf_test::ReadFixture(std::string("tests/fuzz/corpus/") + name));
        ASSERT_TRUE(original) << name;
        const EncodeResult ours = Encode(*original.graph);
        ASSERT_TRUE(ours) << name;
        const fs::path written = dir / "ours.bin";
        const fs::path echoed = dir / "echoed.bin";
        std::ofstream(written, std::ios::binary)
            .write(reinterpret_cast<const char*>(ours.bytes.data()), static_cast<std::streamsize>(ours.bytes.size()));
        ASSERT_TRUE(Shell("mono " + tool + " --echo " + written.string() + " " + echoed.string())) << name;

        std::ifstream file(echoed, std::ios::binary);
        const std::vector<std::uint8_t> back{std::istreambuf_iterator<char>(file), {}};
        const DecodeResult result = Decode(back);
        ASSERT_TRUE(result) << name << ": " << result.error.Message();
        EXPECT_TRUE(Equivalent(*original.graph, *result.graph)) << name;
    }
    fs::remove_all(dir);
}

}  // namespace
