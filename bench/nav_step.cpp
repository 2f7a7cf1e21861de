// Navigation costs on a 100 m x 100 m scene with 80 solid blocks and 12
// carving obstacles: building the mesh, one navigation step of 10, 100 and
// 500 walking agents (each given a new destination when it arrives), planning
// one path, an obstacle switching with 100 agents that all plan again (the
// same few cuts come back, so their tiles are kept), and an obstacle moved to
// a new place each time (its tiles are built).
// Prints Google Benchmark's table, then a summary with per-agent figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/runtime.h"

namespace {

using engine::NavAgent;
using engine::NavObstacle;
using engine::NavSurface;
using engine::NavWorld;
using engine::Runtime;
using engine::Vec3;

// Measures the navigation system on a generated scene and prints a summary of the results. Each
// benchmark constructs its own Scene, which loads a one-entry scene list into a Runtime, fetches
// the NavWorld and then places agents on the mesh. The benchmarks drive that world by rebuilding
// it, stepping it, planning a path or switching traps. SummaryReporter catches the timings as the
// library reports them, and main looks them up afterwards by benchmark name, so those names must
// agree with the registrations.
constexpr float kHalf = 50.0f;  // the scene spans -50..50 m on x and z
constexpr float kFrame = 1.0f / 60.0f;

// The size is the full extent, not half. The ground, centred at y = -0.5 and 1 m thick, thus has
// its top at y = 0, the height RandomPoint uses.
NavSurface* Box(Runtime& rt, const Vec3& center, const Vec3& size, bool walkable) {
    engine::SceneObject* o = rt.CreateObject(walkable ? "Ground" : "Block");
    o->SetPosition(center);
    auto* s = o->AddComponent<NavSurface>();
    s->SetSize(size);
    s->SetWalkable(walkable);
    return s;
}

// The scene: ground, blocks on a jittered 9 x 9 grid (one cell left open in
// the middle), traps between them. Made the same way every run.
struct Scene {
    explicit Scene(int agents) : rt(7) {
        // The builder lambda holds `this`, so a Scene must stay where it was constructed for as
        // long as the runtime may call it.
        rt.SetSceneList({{"bench", [this](Runtime& r) { Build(r); }}});
        rt.LoadSceneNow(0);
        world = &rt.Service<NavWorld>();
        // Agents start on free ground, so they are placed after the build.
        for (int i = 0; i < agents; ++i) {
            // Draws points until one has mesh near it; a point inside a block may have none. There
            // is no limit on the tries, so the scene must contain some walkable mesh.
            std::optional<Vec3> at;
            while (!at) at = world->NearestPoint(RandomPoint(rt.GetRandom()), 0.5f);
            engine::SceneObject* o = rt.CreateObject("Agent");
            o->SetPosition(*at);
            auto* a = o->AddComponent<NavAgent>();
            a->SetSpeed(rt.GetRandom().Range(2.0f, 5.0f));
            // Needs `this->` because the constructor's parameter has the same name as the member.
            this->agents.push_back(a);
            NewDestination(*a);
        }
    }

    void Build(Runtime& r) {
        engine::Random& random = r.GetRandom();
        Box(r, Vec3(0, -0.5f, 0), Vec3(2 * kHalf, 1, 2 * kHalf), true);
        for (int gx = 0; gx < 9; ++gx) {
            for (int gz = 0; gz < 9; ++gz) {
                // Leaving out the middle cell makes 81 - 1 = 80 blocks, the number the printed
                // heading states.
                if (gx == 4 && gz == 4) continue;
                // Cells are 10 m apart and jitter moves a block up to 2 m on each axis: gx = 2
                // gives x = -40 + 20, so somewhere from -22 to -18.
                const Vec3 at(-40.0f + gx * 10.0f + random.Range(-2.0f, 2.0f), 1.0f,
                              -40.0f + gz * 10.0f + random.Range(-2.0f, 2.0f));
                Box(r, at, Vec3(random.Range(2.0f, 5.0f), 3.0f, random.Range(2.0f, 5.0f)), false)
                    ->Object()
                    .SetRotation(engine::EulerDegrees(Vec3(0, random.Range(0.0f, 90.0f), 0)));
            }
        }
        for (int i = 0; i < 12; ++i) {
            engine::SceneObject* o = r.CreateObject("Trap");
            // Four columns by three rows. For i = 6, i % 4 = 2 and i / 4 = 1 (integer division),
            // giving x = 5 and z = -5.
            o->SetPosition(Vec3(-35.0f + (i % 4) * 20.0f, 0.5f, -30.0f + (i / 4) * 25.0f));
            auto* trap = o->AddComponent<NavObstacle>();
            trap->SetShape(engine::NavObstacleShape::Cylinder);
            trap->SetRadius(1.0f);
            trap->SetHeight(1.0f);
            traps.push_back(trap);
        }
    }

    static Vec3 RandomPoint(engine::Random& random) {
        return Vec3(random.Range(-kHalf + 2, kHalf - 2), 0.0f, random.Range(-kHalf + 2, kHalf - 2));
    }

    // The loop condition does the work. A random point may be refused, so up to eight are tried;
    // if all fail, Step tries again while the agent still reports less than 0.5 m to go.
    void NewDestination(NavAgent& a) {
        for (int tries = 0; tries < 8 && !a.SetDestination(RandomPoint(rt.GetRandom())); ++tries) {
        }
    }

    // One navigation step, after giving arrived agents a new destination.
    void Step() {
        for (NavAgent* a : agents) {
            if (a->RemainingDistance() < 0.5f) NewDestination(*a);
        }
        world->Step(kFrame);
    }

    // Owns the scene's objects. The pointers below only refer into it, and being declared first it
    // is destroyed last.
    Runtime rt;
    NavWorld* world = nullptr;
    std::vector<NavAgent*> agents;
    std::vector<NavObstacle*> traps;
};

void BM_MeshBuild(benchmark::State& state) {
    Scene scene(0);
    for (auto _ : state) benchmark::DoNotOptimize(scene.world->Rebuild());
    state.counters["polygons"] = scene.world->MeshInfo().polygons;
    state.counters["tiles"] = scene.world->MeshInfo().tiles;
}
BENCHMARK(BM_MeshBuild)->Unit(benchmark::kMillisecond);

void BM_NavStep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    // 120 steps are two simulated seconds. Without them the timing would include agents that are
    // only starting to move.
    for (int i = 0; i < 120; ++i) scene.Step();  // into steady walking
    for (auto _ : state) scene.Step();
    // The rate is agent steps per second, and kInvert turns it into seconds per agent step. With
    // 1000 iterations of 100 agents in 0.05 s that is 2,000,000 per second, or 0.5 us each.
    state.counters["us_per_agent"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_NavStep)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_PlanPath(benchmark::State& state) {
    Scene scene(1);
    NavAgent& a = *scene.agents.front();
    // No world step runs in between, so this times SetDestination together with drawing the random
    // point. Refused points count as well.
    for (auto _ : state) benchmark::DoNotOptimize(a.SetDestination(Scene::RandomPoint(scene.rt.GetRandom())));
}
BENCHMARK(BM_PlanPath)->Unit(benchmark::kMicrosecond);

void BM_ObstacleSwitch(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) scene.Step();
    std::size_t next = 0;
    for (auto _ : state) {
        // Goes round the traps, so with 12 of them the first 12 iterations turn each one off and
        // the next 12 turn them on again.
        NavObstacle* trap = scene.traps[next++ % scene.traps.size()];
        trap->SetEnabled(!trap->Enabled());
        // Steps the world directly instead of through Scene::Step, so arrived agents get no new
        // destination and that cost stays out of the figure.
        scene.world->Step(kFrame);
    }
}
BENCHMARK(BM_ObstacleSwitch)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ObstacleMove(benchmark::State& state) {
    Scene scene(0);
    NavObstacle* trap = scene.traps.front();
    const Vec3 home = trap->Object().Position();
    int step = 0;
    for (auto _ : state) {
        // Half a metre to and fro (beyond the move threshold), drifting a
        // little: never the same place twice, so a new cut every time.
        ++step;
        const float along = (step % 2 == 0 ? 0.0f : 0.5f) + static_cast<float>(step) * 1e-5f;
        trap->Object().SetPosition(home + Vec3(along, 0.0f, 0.0f));
        scene.world->Step(kFrame);
    }
}
BENCHMARK(BM_ObstacleMove)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Leaves out aggregate rows such as mean and median, which appear when repetitions are
            // asked for. The iteration test keeps the division below from dividing by zero.
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            seconds_[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Gives 0 for a benchmark that did not run, for instance because a filter excluded it; main
    // skips the step rows on that value.
    double Seconds(const std::string& name) const {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nnavigation on 100 m x 100 m, 80 blocks, 12 traps\n");
    std::printf("  mesh build                    %8.2f ms\n", reporter.Seconds("BM_MeshBuild") * 1e3);
    const double frame = 1e6 / 60.0;
    double perAgent10 = 0.0;
    for (int n : {10, 100, 500}) {
        const double us = reporter.Seconds("BM_NavStep/" + std::to_string(n)) * 1e6;
        if (us <= 0.0) continue;
        const double perAgent = us / n;
        if (n == 10) perAgent10 = perAgent;
        std::printf("  step, %3d agents              %8.1f us  (%5.2f us an agent, %4.1f%% of a 60 fps frame", n, us,
                    perAgent, 100.0 * us / frame);
        if (perAgent10 > 0.0 && n != 10) std::printf(", %.2fx the per-agent cost at 10", perAgent / perAgent10);
        std::printf(")\n");
    }
    std::printf("  plan one path                 %8.1f us\n", reporter.Seconds("BM_PlanPath") * 1e6);
    std::printf("  obstacle switch, no agents    %8.1f us\n", reporter.Seconds("BM_ObstacleSwitch/0") * 1e6);
    std::printf("  obstacle switch, 100 agents   %8.1f us  (all plan again)\n",
                reporter.Seconds("BM_ObstacleSwitch/100") * 1e6);
    std::printf("  obstacle moved, no agents     %8.1f us  (a new cut: its tiles are built)\n",
                reporter.Seconds("BM_ObstacleMove") * 1e6);
    benchmark::Shutdown();
    return 0;
}
