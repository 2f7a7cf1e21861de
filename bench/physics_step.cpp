// Cost of one physics step (transform sync, trigger contacts, reports) for
// scenes of 500 colliders (about what the overworld holds), 10 times and 100
// times as many. The mix is what a game level
// holds: mostly static solids (ground tiles, walls, trees, rocks), some
// static trigger zones (pickups, save points, building sites), and a few
// objects that move every step (enemies walking, projectiles flying).
// Times are per step; the counters give the scene and how many trigger
// contacts were in force. At the end, the growth exponent of each family
// from one size to the next (1.0 is linear; n log n from 5,000 to 50,000
// is about 1.12).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/runtime.h"

namespace {

using engine::Vec3;

constexpr float kCell = 4.0f;          // grid spacing of the level
constexpr double kTriggerShare = 0.10;
constexpr double kMoverShare = 0.03;
constexpr int kSettleSteps = 120;  // two seconds of fixed steps

struct Mover {
    engine::SceneObject* object;
    Vec3 home;
    Vec3 swing;
    float phase;
};

struct Level {
    engine::Runtime runtime;
    engine::PhysicsWorld& world = runtime.Service<engine::PhysicsWorld>();
    std::vector<Mover> movers;
    float time = 0.0f;

    explicit Level(int colliders) {
        engine::Random random(7);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(colliders))));
        const int triggers = static_cast<int>(colliders * kTriggerShare);
        const int moving = std::max(1, static_cast<int>(colliders * kMoverShare));
        for (int i = 0; i < colliders; ++i) {
            const Vec3 cell((i % side) * kCell, 0.0f, (i / side) * kCell);
            engine::SceneObject* o = runtime.CreateObject("object");
            o->SetPosition(cell + Vec3(random.Range(-1.0f, 1.0f), 0.0f, random.Range(-1.0f, 1.0f)));
            if (i < moving) {
                // Enemies (solid capsules) and projectiles (small trigger spheres).
                if (i % 2 == 0) {
                    o->AddComponent<engine::CapsuleCollider>();
                } else {
                    auto* shot = o->AddComponent<engine::SphereCollider>();
                    shot->SetRadius(0.2f);
                    shot->SetTrigger(true);
                }
                movers.push_back({o, o->Position(), Vec3(random.Range(2.0f, 6.0f), 0.0f, random.Range(2.0f, 6.0f)),
                                  random.Range(0.0f, 6.28f)});
            } else if (i < moving + triggers) {
                // Zones a little larger than a cell: they overlap the solids around them.
                auto* zone = o->AddComponent<engine::BoxCollider>();
                zone->SetSize(Vec3(random.Range(2.0f, 6.0f), 2.0f, random.Range(2.0f, 6.0f)));
                zone->SetTrigger(true);
            } else if (i % 3 == 0) {
                o->AddComponent<engine::SphereCollider>()->SetRadius(random.Range(0.3f, 1.2f));
            } else {
                auto* box = o->AddComponent<engine::BoxCollider>();
                box->SetSize(Vec3(random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f)));
                o->SetRotation(engine::EulerDegrees({0.0f, random.Range(0.0f, 90.0f), 0.0f}));
            }
        }
        // The broadphase settles the bodies of a new scene over its first
        // steps; a step's cost is measured after that, as in a level that
        // has been loaded for a while.
        for (int i = 0; i < kSettleSteps; ++i) world.Step();
    }

    void MoveAndStep() {
        time += engine::Clock::kFixedStep;
        for (const Mover& m : movers) {
            m.object->SetPosition(m.home + m.swing * std::sin(time + m.phase));
        }
        world.Step();
    }
};

void PhysicsStep(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    double contacts = 0.0;
    for (auto _ : state) {
        level.MoveAndStep();
        contacts += static_cast<double>(level.world.ContactCount());
    }
    state.counters["colliders"] = static_cast<double>(level.world.ColliderCount());
    state.counters["moving"] = static_cast<double>(level.movers.size());
    state.counters["contacts"] = contacts / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(PhysicsStep)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The same level with nothing moving: the floor cost of a step.
void PhysicsStepStatic(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.world.Step();
    state.counters["colliders"] = static_cast<double>(level.world.ColliderCount());
    state.counters["contacts"] = static_cast<double>(level.world.ContactCount());
}
BENCHMARK(PhysicsStepStatic)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The console report, keeping the CPU time per step of each run by its name
// (steadier than the wall time on a busy machine).
class Collect : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<std::pair<double, double>>> times;  // family: (colliders, time)
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            const auto colliders = r.counters.find("colliders");
            if (colliders == r.counters.end()) continue;
            const std::string name = r.run_name.function_name;
            times[name].push_back({colliders->second.value, r.GetAdjustedCPUTime()});
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    for (const auto& [name, runs] : report.times) {
        for (std::size_t i = 1; i < runs.size(); ++i) {
            const auto& [n0, t0] = runs[i - 1];
            const auto& [n1, t1] = runs[i];
            if (n1 <= n0 || t0 <= 0.0 || t1 <= 0.0) continue;
            std::printf("%s: %.0f -> %.0f colliders: time x%.2f, exponent %.2f\n", name.c_str(), n0, n1, t1 / t0,
                        std::log(t1 / t0) / std::log(n1 / n0));
        }
    }
    benchmark::Shutdown();
    return 0;
}
