#include "apps/outpost/headless_demo.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "apps/common/game_line.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/character_figure.h"
#include "engine/render/render_list.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"

namespace outpost_app {
namespace {

constexpr std::size_t kMaxListed = 20;  // lines per section of the report

void Collect(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Collect(*o.Child(i), out);
}

std::vector<engine::SceneObject*> AllObjects(const engine::Runtime& runtime) {
    std::vector<engine::SceneObject*> out;
    for (std::size_t i = 0; i < runtime.RootCount(); ++i) Collect(*runtime.Root(i), out);
    return out;
}

std::string Path(const engine::SceneObject& o) {
    return o.Parent() ? Path(*o.Parent()) + "/" + o.Name() : o.Name();
}

std::string Position(const engine::Vec3& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

}  // namespace

int RunHeadlessDemo(engine::Runtime& runtime, const std::string& reason, const std::string& save, int frames,
                    std::ostream& out) {
    engine::RecordingAudioBackend& sound = runtime.Service<engine::AudioSystem>().Record();

    const engine::SceneEntry* scene = runtime.SceneAt(runtime.ActiveSceneIndex());
    const std::vector<engine::SceneObject*> before = AllObjects(runtime);
    out << "outpost: no window (" << reason << "); running headless\n";
    if (!save.empty()) out << "save: " << save << "\n";
    out << "scene " << runtime.ActiveSceneIndex() << " '" << (scene ? scene->name : std::string("?")) << "': "
        << before.size() << " objects, " << runtime.FindObjectsOfType<engine::ShapeRenderer>().size() << " shapes, "
        << runtime.FindObjectsOfType<engine::CharacterFigure>().size() << " figures, "
        << runtime.Service<engine::UiSystem>().Layout().size() << " widgets, camera "
        << (engine::Camera::Main(runtime) ? "yes" : "no") << "\n";

    std::map<const engine::SceneObject*, engine::Vec3> start;
    std::vector<engine::Weak<engine::SceneObject>> tracked;
    for (engine::SceneObject* o : before) {
        start[o] = o->Position();
        tracked.emplace_back(o);
    }

    const int total = frames > 0 ? frames : static_cast<int>(std::lround(kHeadlessSeconds * 60.0));
    for (int done = 0; done < total;) {
        const int chunk = std::min(60, total - done);
        runtime.RunFrames(chunk, 1.0f / 60.0f);
        done += chunk;
        std::vector<engine::ShapePiece> pieces;
        engine::CollectScenePieces(runtime, pieces);
        char line[160];
        std::snprintf(line, sizeof line, "t=%5.2fs  frame %llu  %zu objects  %zu pieces to draw",
                      runtime.GetClock().GameTime(), static_cast<unsigned long long>(runtime.GetClock().FrameCount()),
                      AllObjects(runtime).size(), pieces.size());
        out << line << "\n";
    }

    if (const std::string game = GameLine(); !game.empty()) out << "game: " << game << "\n";

    std::size_t listed = 0;
    for (const auto& weak : tracked) {
        const engine::SceneObject* o = weak.Get();
        if (!o || listed == kMaxListed) continue;
        const engine::Vec3 from = start[weak.Get()];
        const engine::Vec3 to = o->Position();
        if (engine::Distance(from, to) < 0.05f) continue;
        out << "  moved: " << Path(*o) << " " << Position(from) << " -> " << Position(to) << "\n";
        ++listed;
    }
    for (const auto* f : runtime.FindObjectsOfType<engine::CharacterFigure>()) {
        const engine::FigureState& st = f->State();
        if (st.deadSide != 0) out << "  " << Path(f->Object()) << " lies " << (st.deadSide == 1 ? "on its back" : "on its face") << "\n";
        if (st.runBlend > 0.5f) out << "  " << Path(f->Object()) << " is running\n";
    }
    for (const auto* a : runtime.FindObjectsOfType<engine::Animator>()) {
        for (const engine::Animator::Parameter& p : a->Parameters()) {
            if (p.setCount == 0) continue;
            out << "  animation: " << Path(a->Object()) << " " << p.name << " "
                << (p.kind == engine::ParameterKind::Bool ? (p.value ? "true" : "false") : "triggered") << " ("
                << p.setCount << (p.setCount == 1 ? " change)" : " changes)") << "\n";
        }
    }
    std::map<std::string, int> clips;
    for (const engine::PlayedVoice& v : sound.Played()) ++clips[v.clip];
    for (const auto& [clip, count] : clips) out << "  sound: " << clip << " played " << count << "x\n";
    std::size_t gone = 0;
    for (const auto& weak : tracked) gone += weak.Get() == nullptr;
    out << "objects: " << before.size() << " at start, " << AllObjects(runtime).size() << " at the end, " << gone
        << " destroyed\n";
    return 0;
}

}  // namespace outpost_app
