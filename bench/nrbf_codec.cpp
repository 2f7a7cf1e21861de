// Encode and decode speed of the binary object-graph codec on a graph of
// about 160 KB: thousands of small class records (an item with an inline
// enumeration, a shared icon string and a bonus list shared by pairs of
// items) under one list, as a large saved game would hold them.
#include <cstdio>

#include <benchmark/benchmark.h>

#include "engine/nrbf/nrbf.h"

namespace {

using namespace engine::nrbf;

// Times Encode and Decode on one generated object graph. MakeGraph first registers the class
// layouts, then adds the objects that refer to them, and sets the root last. SampleGraph and
// SampleBytes build the graph and its stream once and share them between both benchmarks and main.
// Before any timing, main decodes the stream and compares it with the graph, so a codec that loses
// data stops the run instead of producing figures.
const std::string kLib = "Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

Graph MakeGraph(int items) {
    Graph g;
    const std::string bonusList = "System.Collections.Generic.List`1[[Bonus, " + kLib + "]]";
    const std::string itemList = "System.Collections.Generic.List`1[[Item, " + kLib + "]]";
    const LayoutRef slot = g.AddLayout({"SlotItem", kLib, false, true, {{"value__", TypeInfo::Primitive(PrimitiveType::Int32)}}});
    const LayoutRef bonus = g.AddLayout({"Bonus", kLib, false, true,
                                         {{"_upgradeChouse", TypeInfo::Class("UpgradeChouse", kLib)},
                                          {"_point", TypeInfo::Primitive(PrimitiveType::Single)},
                                          {"_upgrade", TypeInfo::Primitive(PrimitiveType::Boolean)}}});
    const LayoutRef upgrade = g.AddLayout({"UpgradeChouse", kLib, false, true, {{"value__", TypeInfo::Primitive(PrimitiveType::Int32)}}});
    // Lays out the three fields of a .NET List: a backing array, the count in use and a version
    // number. The array type is named after the element, so "Bonus" gives "Bonus[]".
    const auto listLayout = [&](const std::string& name, const std::string& element) {
        return g.AddLayout({name, "", true, true,
                            {{"_items", TypeInfo::Class(element + "[]", kLib)},
                             {"_size", TypeInfo::Primitive(PrimitiveType::Int32)},
                             {"_version", TypeInfo::Primitive(PrimitiveType::Int32)}}});
    };
    const LayoutRef bonuses = listLayout(bonusList, "Bonus");
    const LayoutRef list = listLayout(itemList, "Item");
    const LayoutRef item = g.AddLayout({"Item", kLib, false, true,
                                        {{"_nameItem", TypeInfo::Primitive(PrimitiveType::Int32)},
                                         {"_iconName", TypeInfo::String()},
                                         {"_slotItem", TypeInfo::Class("SlotItem", kLib)},
                                         {"_levelItem", TypeInfo::Primitive(PrimitiveType::Int32)},
                                         {"_cost", TypeInfo::Primitive(PrimitiveType::Int32)},
                                         {"_achivkaList", TypeInfo::SystemClass(bonusList)}}});
    // 32 strings serve all items, item i taking icon i % 32. Most items therefore refer to a
    // string that an earlier item already used, which exercises shared references.
    std::vector<ObjectRef> icons;
    for (int i = 0; i < 32; ++i) {
        icons.push_back(g.AddString("icon_" + std::to_string(i)));
    }
    // Adds a new object on every call, so enumeration values are not shared between their owners,
    // unlike the icons and bonus lists.
    const auto inlineEnum = [&](LayoutRef layout, int value) {
        const ObjectRef e = g.AddClass(layout, {Value::Int32(value)});
        g.SetInline(e, true);
        return Value::Reference(e);
    };
    std::vector<Value> all;
    // Lives outside the loop so that an odd item can reuse the list made for the even item before
    // it: items 0 and 1 share one, 2 and 3 the next. The first index is even, so it is set before
    // its first use.
    ObjectRef shared;
    for (int i = 0; i < items; ++i) {
        if (i % 2 == 0) {
            std::vector<Value> elements;
            for (int k = 0; k < 2; ++k) {
                elements.push_back(Value::Reference(
                    g.AddClass(bonus, {inlineEnum(upgrade, k), Value::Single(0.5f * i), Value::Boolean(k == 0)})));
            }
            // The array is declared with length 4 while only two elements are filled, like a list
            // with spare capacity. The count passed to the list object stays 2.
            elements.resize(4);
            const ObjectRef array = g.AddArray(ArrayInfo::OneDimensional(TypeInfo::Class("Bonus", kLib), 4), elements);
            shared = g.AddClass(bonuses, {Value::Reference(array), Value::Int32(2), Value::Int32(2)});
        }
        all.push_back(Value::Reference(g.AddClass(
            item, {Value::Int32(i), Value::Reference(icons[static_cast<std::size_t>(i) % icons.size()]),
                   inlineEnum(slot, i % 9), Value::Int32(i % 10), Value::Int32(100 * i), Value::Reference(shared)})));
    }
    const auto count = static_cast<std::int32_t>(all.size());
    const ObjectRef array = g.AddArray(ArrayInfo::OneDimensional(TypeInfo::Class("Item", kLib), count), all);
    g.SetRoot(g.AddClass(list, {Value::Reference(array), Value::Int32(count), Value::Int32(count)}));
    return g;
}

// About 160 KB of stream.
const Graph& SampleGraph() {
    // 1500 items add 3000 objects (each item and its slot value). The 750 pairs add 6 each: two
    // bonuses, two upgrade values, an array and a list, so 4500. With 32 strings, the item array
    // and the root list that makes 7534.
    static const Graph graph = MakeGraph(1500);
    return graph;
}

const std::vector<std::uint8_t>& SampleBytes() {
    static const std::vector<std::uint8_t> bytes = Encode(SampleGraph()).bytes;
    return bytes;
}

void BM_Encode(benchmark::State& state) {
    const Graph& g = SampleGraph();
    for (auto _ : state) {
        EncodeResult result = Encode(g);
        // Keeps the compiler from dropping the encoding as unused. The result is destroyed inside
        // the loop, so freeing its buffer is part of the measured time.
        benchmark::DoNotOptimize(result.bytes.data());
    }
    // Counts bytes of stream, as BM_Decode does, so the two rates can be compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SampleBytes().size()));
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMicrosecond);

void BM_Decode(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = SampleBytes();
    for (auto _ : state) {
        DecodeResult result = Decode(bytes);
        // Uses the graph without testing the result, which relies on main having decoded these
        // same bytes successfully before the benchmarks start.
        benchmark::DoNotOptimize(result.graph->ObjectCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Also builds the shared graph and stream ahead of the benchmarks, so their construction falls
    // in no timed run. `check` is kept for its allocation figure, printed below.
    const DecodeResult check = Decode(SampleBytes());
    if (!check || !Equivalent(*check.graph, SampleGraph())) {
        std::fprintf(stderr, "the sample graph does not round-trip\n");
        return 1;
    }
    std::printf("sample: %zu bytes, %zu objects, %zu classes (bytes_per_second is the stream rate)\n",
                SampleBytes().size(), SampleGraph().ObjectCount(), SampleGraph().LayoutCount());
    // The shift by 20 turns the base allowance from bytes into MiB.
    std::printf("decoding it allocates %zu bytes, %.1f per byte of input (the limit: %zu per byte plus %zu MiB)\n",
                check.allocated, static_cast<double>(check.allocated) / static_cast<double>(SampleBytes().size()),
                kDefaultMemoryPerInputByte, kDefaultMemoryBase >> 20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
