// Hostile streams: huge declared sizes, null runs, deep nesting and cycles.
// Allocation is measured by counting every operator new of this program
// while a meter is running.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/nrbf/nrbf.h"
#include "tests/engine/nrbf/stream_builder.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> allocated{0};

}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocated.fetch_add(size, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// Not inlined: the compiler would otherwise see free() meet operator new at
// the call sites and warn about a mismatch that is none.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine::nrbf;
using nrbf_test::Bytes;

constexpr std::int32_t kMax = 0x7FFFFFFF;

// Total bytes allocated between construction and Stop().
class AllocationMeter {
public:
    AllocationMeter() {
        allocated = 0;
        counting = true;
    }
    ~AllocationMeter() { counting = false; }
    std::size_t Stop() {
        counting = false;
        return allocated;
    }
};

// What the decoder may allocate for an input of `size` bytes.
std::size_t Allowance(std::size_t size) { return 32 * size + 64 * 1024; }

TEST(NrbfAttack, HugeDeclaredSizesAllocateInProportionToTheInput) {
    Bytes manyRuns = Bytes::Start().U8(16).I32(1).I32(255 * 4000);
    for (int i = 0; i < 4000; ++i) {
        manyRuns.U8(13).U8(255);
    }
    const struct {
        const char* what;
        Bytes bytes;
        bool decodes;
        std::uint64_t elements;  // of the root array, when it decodes
    } cases[] = {
        {"object array without data", Bytes::Start().U8(16).I32(1).I32(kMax).End(), false, 0},
        {"object array of one null run", Bytes::Start().U8(16).I32(1).I32(kMax).U8(14).I32(kMax).End(), true,
         0x7FFFFFFFu},
        {"string array of a run and a null",
         Bytes::Start().U8(17).I32(1).I32(kMax).U8(14).I32(kMax - 1).Null().End(), true, 0x7FFFFFFFu},
        {"rectangular array of nulls",
         Bytes::Start().U8(7).I32(1).U8(2).I32(2).I32(46340).I32(46340).U8(2).U8(14).I32(46340 * 46340).End(), true,
         46340ull * 46340},
        {"jagged array of nulls", Bytes::Start().U8(7).I32(1).U8(1).I32(1).I32(kMax).U8(7).U8(8).U8(14).I32(kMax).End(),
         true, 0x7FFFFFFFu},
        {"4000 short null runs", manyRuns.End(), true, 255 * 4000},
        {"Int32 array without data", Bytes::Start().U8(15).I32(1).I32(kMax).U8(8).End(), false, 0},
        {"Boolean array without data", Bytes::Start().U8(15).I32(1).I32(kMax).U8(1).End(), false, 0},
        {"class of 2^31-1 members", Bytes::Start().U8(5).I32(1).Text("C").I32(kMax).End(), false, 0},
        {"string of 2^31-1 bytes", Bytes::Start().U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).End(), false, 0},
    };
    for (const auto& c : cases) {
        AllocationMeter meter;
        const DecodeResult result = Decode(c.bytes.v);
        const std::size_t used = meter.Stop();
        EXPECT_LE(used, Allowance(c.bytes.v.size())) << c.what;
        ASSERT_EQ(static_cast<bool>(result), c.decodes) << c.what << ": " << result.error.Message();
        if (!result) {
            continue;
        }
        const Graph& g = *result.graph;
        EXPECT_EQ(g.ElementCount(g.Root()), c.elements) << c.what;
        EXPECT_LE(g.Get(g.Root()).values.size(), 1u) << c.what;  // one merged run
        EXPECT_TRUE(g.Element(g.Root(), c.elements - 1).IsNull()) << c.what;
        // The run stays one record when written back.
        const EncodeResult encoded = Encode(g);
        ASSERT_TRUE(encoded) << c.what;
        EXPECT_LT(encoded.bytes.size(), 64u) << c.what;
    }
}

// A long library name that thousands of member types refer to: the copies
// would need about a gigabyte.
TEST(NrbfAttack, RepeatedLibraryNamesAreCapped) {
    const std::string name(60000, 'L');
    Bytes b;
    b.Header().Library(2, name).U8(5).I32(1).Text("C").I32(20000);
    for (int i = 0; i < 20000; ++i) {
        b.Text("m" + std::to_string(i));
    }
    for (int i = 0; i < 20000; ++i) {
        b.U8(4);
    }
    for (int i = 0; i < 20000; ++i) {
        b.Text("C").I32(2);
    }
    b.I32(2).End();
    AllocationMeter meter;
    const DecodeResult result = Decode(b.v);
    const std::size_t used = meter.Stop();
    ASSERT_FALSE(result);
    EXPECT_NE(result.error.reason.find("decoding needs more than"), std::string::npos) << result.error.Message();
    // Without the limit: 1.2 GB.
    EXPECT_LE(used, kDefaultMemoryPerInputByte * b.v.size() + kDefaultMemoryBase);
}

// The stream that made a listing copy a whole class per record: one class of
// 1,000 object members, then record after record sharing its layout, each
// 9 bytes plus 1,000 one-byte nulls that become 16-byte values.
Bytes SharedLayoutFlood(std::size_t size) {
    constexpr int kMembers = 1000;
    std::vector<nrbf_test::MemberSpec> members;
    for (int i = 0; i < kMembers; ++i) {
        members.push_back(nrbf_test::Obj("m" + std::to_string(i)));
    }
    Bytes b = Bytes::Start();
    b.Class(1, "C", members, 2);
    for (std::int32_t id = 2; b.v.size() < size; ++id) {
        if (id > 2) {
            b.U8(1).I32(id).I32(1);
        }
        b.v.insert(b.v.end(), kMembers, 10);
    }
    return b.End();
}

TEST(NrbfAttack, WhatADecodeAllocatesStaysWithinItsLimitAndIsReported) {
    const Bytes flood = SharedLayoutFlood(3'000'000);
    const std::size_t size = flood.v.size();
    struct Case {
        const char* what;
        std::size_t perByte;
        bool decodes;
    };
    const Case cases[] = {
        {"the default limit refuses it", kDefaultMemoryPerInputByte, false},
        {"a limit that fits lets it decode", 64, true},
    };
    for (const Case& c : cases) {
        DecodeOptions options;
        options.memoryPerInputByte = c.perByte;
        AllocationMeter meter;
        const DecodeResult result = Decode(flood.v, options);
        const std::size_t used = meter.Stop();
        const std::size_t limit = c.perByte * size + kDefaultMemoryBase;
        ASSERT_EQ(static_cast<bool>(result), c.decodes) << c.what << ": " << result.error.Message();
        if (!c.decodes) {
            EXPECT_NE(result.error.Message().find("decoding needs more than " + std::to_string(limit) +
                                                  " bytes of memory, the limit for " + std::to_string(size) +
                                                  " bytes of input"),
                      std::string::npos)
                << result.error.Message();
        }
        EXPECT_LE(used, limit) << c.what;
        // The decoder's own count is what it really allocated, give or take
        // a few small allocations it does not count.
        EXPECT_LE(result.allocated, used) << c.what;
        EXPECT_LE(used - result.allocated, 64u * 1024) << c.what;
    }
}

// A chain of `depth` records each nested in the previous one's member, of
// a user class or of a system class; the mark is at the first record deeper
// than the default limit.
Bytes DeepChain(std::size_t depth, bool system = false) {
    Bytes b = Bytes::Start();
    if (system) {
        b.U8(4).I32(1).Text("N").I32(1).Text("next").U8(3).Text("N");
    } else {
        b.Class(1, "N", {{"next", 4, {1, 'N', 2, 0, 0, 0}}}, 2);
    }
    for (std::size_t id = 2; id <= depth; ++id) {
        if (id == kDefaultMaxDepth + 1) {
            b.Mark();
        }
        b.U8(1).I32(static_cast<std::int32_t>(id)).I32(1);  // ClassWithId
    }
    return b.Null().End();
}

// The innermost object of a chain, found by walking `next` links.
ObjectRef Innermost(const Graph& g, std::size_t depth) {
    ObjectRef last = g.Root();
    for (std::size_t i = 1; i < depth; ++i) {
        last = g.MemberObject(last, "next");
    }
    return last;
}

TEST(NrbfAttack, TenThousandDeepClassesDecodeWithTheDefaults) {
    constexpr std::size_t kDepth = 10000;
    for (const bool system : {false, true}) {
        const Bytes chain = DeepChain(kDepth, system);
        AllocationMeter meter;
        const DecodeResult result = Decode(chain.v);
        const std::size_t used = meter.Stop();
        ASSERT_TRUE(result) << system << ": " << result.error.Message();
        EXPECT_LE(used, kDefaultMemoryPerInputByte * chain.v.size() + kDefaultMemoryBase) << system;
        EXPECT_EQ(result.graph->Get(Innermost(*result.graph, kDepth)).sourceId, static_cast<std::int32_t>(kDepth));
        EXPECT_EQ(result.graph->LayoutOf(result.graph->Root())->system, system);
    }
}

TEST(NrbfAttack, DeepNestingNeitherRecursesNorPassesTheLimit) {
    constexpr std::size_t kDepth = kDefaultMaxDepth + 100;
    const Bytes chain = DeepChain(kDepth);

    const DecodeResult limited = Decode(chain.v);
    ASSERT_FALSE(limited);
    EXPECT_EQ(limited.error.offset, chain.mark);
    EXPECT_NE(limited.error.reason.find("records nested deeper than " + std::to_string(kDefaultMaxDepth)),
              std::string::npos);

    DecodeOptions deep;
    deep.maxDepth = kDepth;
    deep.memoryPerInputByte = 64;  // 100,100 frames of the decoder's own stack
    const DecodeResult result = Decode(chain.v, deep);
    ASSERT_TRUE(result) << result.error.Message();
    const Graph& g = *result.graph;
    EXPECT_EQ(g.Get(Innermost(g, kDepth)).sourceId, static_cast<std::int32_t>(kDepth));

    // Encoding nests no deeper than the default limit (further links become
    // references), and comparing walks the chain, without recursion.
    const EncodeResult encoded = Encode(g);
    ASSERT_TRUE(encoded);
    const DecodeResult again = Decode(encoded.bytes);
    ASSERT_TRUE(again) << again.error.Message();
    EXPECT_TRUE(Equivalent(g, *again.graph));
    DecodeOptions shallow;
    shallow.maxDepth = kDefaultMaxDepth - 1;
    EXPECT_FALSE(Decode(encoded.bytes, shallow));
}

TEST(NrbfAttack, SelfReferencesAndForwardCyclesResolve) {
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"array holding itself", Bytes::Start().U8(16).I32(1).I32(1).Ref(1).End()},
        {"class holding itself", Bytes::Start().Class(1, "C", {nrbf_test::Obj("self")}, 2).Ref(1).End()},
        {"two-object cycle through a forward reference",
         Bytes::Start().Class(1, "C", {nrbf_test::Obj("o")}, 2).Ref(3).U8(1).I32(3).I32(1).Ref(1).End()},
    };
    for (const auto& c : cases) {
        const DecodeResult result = Decode(c.bytes.v);
        ASSERT_TRUE(result) << c.what << ": " << result.error.Message();
        const Graph& g = *result.graph;
        const Value first = g.Get(g.Root()).values[0];
        const ObjectRef next = first.AsReference();
        ASSERT_TRUE(g.Contains(next)) << c.what;
        EXPECT_EQ(g.Get(next).values[0].AsReference(), next == g.Root() ? next : g.Root()) << c.what;
        EXPECT_TRUE(Equivalent(g, g)) << c.what;
        const EncodeResult encoded = Encode(g);
        ASSERT_TRUE(encoded) << c.what;
        const DecodeResult again = Decode(encoded.bytes);
        ASSERT_TRUE(again) << c.what;
        EXPECT_TRUE(Equivalent(g, *again.graph)) << c.what;
    }
}

}  // namespace

namespace {

// A class whose only member is a nested class of typed primitives, the shape
// of a boxed enumeration, which the decoder reads without a frame of its own.
TEST(NrbfAttack, NestedPrimitiveClassesCountTowardsTheDepthLimit) {
    Bytes b = Bytes::Start();
    b.Class(1, "Outer", {{"inner", 4, {1, 'E', 2, 0, 0, 0}}}, 2);
    b.Mark();
    b.Class(-2, "E", {nrbf_test::Prim("value__", 8)}, 2).I32(7);
    b.End();

    DecodeOptions two;
    two.maxDepth = 2;
    const DecodeResult ok = Decode(b.v, two);
    ASSERT_TRUE(ok) << ok.error.Message();
    const Graph& g = *ok.graph;
    const Value* inner = g.Member(g.Root(), "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(g.Integer(*inner), 7);

    DecodeOptions one;
    one.maxDepth = 1;
    const DecodeResult limited = Decode(b.v, one);
    ASSERT_FALSE(limited);
    EXPECT_EQ(limited.error.offset, b.mark);
    EXPECT_NE(limited.error.reason.find("records nested deeper than 1"), std::string::npos) << limited.error.reason;
}

}  // namespace
