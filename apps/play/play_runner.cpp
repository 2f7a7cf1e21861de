#include "apps/play/play_runner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <vector>
#include <ostream>

#include <nlohmann/json.hpp>

#include "apps/play/play_layout.h"
#include "apps/play/play_object.h"
#include "apps/play/play_state.h"
#include "engine/scene/component_registry.h"
#include "engine/core/printable.h"
#include "engine/input/input.h"
#include "engine/input/joystick.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/advert_service.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/network.h"
#include "engine/platform/settings_file.h"
#include "engine/ui/actions.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/shell/Language.h"
#include "game/shell/ScreenFade.h"
#include "game/shell/GameSettings.h"
#include "game/flow/GameFlow.h"
#include "game/targets/HitTarget.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/SettingsPanel.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"

namespace outpost_play {
namespace {

// Pointer id of the scripted finger on the joystick; apart from the click
// pointer and the window's mouse and finger ids.
constexpr int kStickPointer = -2000;
// walk-to plans its path again this often (real seconds) and steers for the
// next corner farther than kCornerReached.
constexpr double kReplanSeconds = 0.5;
constexpr float kCornerReached = 0.35f;
// new-game waits this long for the start menu, and for the level after the
// character's confirmation (frames of 1/60 s).
constexpr long long kMenuWaitFrames = 60;
constexpr long long kArrivalFrames = 600;

// Depth first, each parent before its children and roots in order; this is the "scene order" that
// the searches below rely on. A destroyed object is skipped with its whole subtree, while inactive
// ones are visited, so callers that want only active objects must check for themselves.
void ForEachObject(engine::Runtime& rt, const std::function<void(engine::SceneObject&)>& fn) {
    std::function<void(engine::SceneObject&)> visit = [&](engine::SceneObject& o) {
        if (o.Destroyed()) return;
        fn(o);
        for (std::size_t i = 0; i < o.ChildCount(); ++i) visit(*o.Child(i));
    };
    for (std::size_t i = 0; i < rt.RootCount(); ++i) visit(*rt.Root(i));
}

// For messages only: the path goes through Printable here, so look objects up with the raw
// ObjectPath instead.
std::string PathOf(const engine::SceneObject& o) { return engine::Printable(engine::ui::ObjectPath(o)); }

// The "Type.Method" of a bound call text "Type.Method(argument)".
std::string CallName(const std::string& call) {
    const std::size_t paren = call.find('(');
    return paren == std::string::npos ? call : call.substr(0, paren);
}

// Buttons that a press target names, in scene order, inactive ones included.
std::vector<engine::Selectable*> PressCandidates(engine::Runtime& rt, const std::string& target) {
    std::vector<engine::Selectable*> out;
    if (!target.empty() && target[0] == '@') {
        const std::string op = target.substr(1);
        ForEachObject(rt, [&](engine::SceneObject& o) {
            auto* b = o.GetComponent<engine::Button>();
            if (!b) return;
            for (const auto& call : b->BoundClicks().Calls()) {
                if (CallName(call) == op) {
                    out.push_back(b);
                    return;
                }
            }
        });
        return out;
    }
    for (engine::SceneObject* o : ObjectsAtPath(rt, target)) {
        if (auto* s = o->GetComponent<engine::Selectable>()) out.push_back(s);
    }
    return out;
}

// The button a query of `target` reads: the first shown one it names, else
// the first; null when it names none.
engine::Selectable* QueriedButton(engine::Runtime& rt, const std::string& target) {
    const auto candidates = PressCandidates(rt, target);
    if (candidates.empty()) return nullptr;
    for (engine::Selectable* c : candidates) {
        if (c->Object().ActiveInHierarchy()) return c;
    }
    return candidates.front();
}

// Why `s` cannot be pressed, or empty.
std::string PressProblem(engine::UiSystem& ui, engine::Selectable& s) {
    // The checks run from the scene state to the layout, so the message names the most basic
    // obstacle. Whether another widget covers the button is not tested here; Press does that with
    // a hit test.
    const engine::SceneObject& o = s.Object();
    if (!o.ActiveInHierarchy()) {
        // Climbs from the object itself, so the message names the nearest inactive object, often a
        // closed panel and not the button.
        for (const engine::SceneObject* p = &o; p; p = p->Parent()) {
            if (!p->ActiveSelf()) return PathOf(o) + " is hidden (" + PathOf(*p) + " is inactive)";
        }
        return PathOf(o) + " is inactive";
    }
    if (!s.Enabled()) return PathOf(o) + " has its button disabled";
    if (!s.Interactable()) return PathOf(o) + " is not interactable";
    auto rect = ui.ScreenRect(o);
    if (!rect) return PathOf(o) + " is not under an active canvas";
    if (rect->width <= 0.0f || rect->height <= 0.0f) return PathOf(o) + " has no size on screen";
    return {};
}

// Lets the evaluating code set the message and give up in one return statement. `error` must not
// be null.
std::optional<PlayValue> Fail(std::string* error, std::string why) {
    *error = std::move(why);
    return std::nullopt;
}

engine::SceneObject* Player(engine::Runtime& rt) { return rt.FindWithTag("Player"); }

PlayValue Vec(const engine::Vec3& v) { return PlayValue::Vector({v.x, v.y, v.z}); }

// Walks `path` down a value tree; `what` names the start for messages.
std::optional<PlayValue> Walk(PlayValue value, const std::vector<std::string>& path, std::size_t from,
                              const std::string& what, std::string* error) {
    std::string at = what;
    for (std::size_t i = from; i < path.size(); ++i) {
        const std::string& name = path[i];
        // On lists and maps "length" is answered before any member lookup, so a map entry with
        // that key is hidden by the count. A record has no such shortcut: there "length" is an
        // ordinary member name.
        if (name == "length" && (value.kind == PlayValue::Kind::List || value.kind == PlayValue::Kind::Map)) {
            value = PlayValue::Number(static_cast<double>(value.members.size()));
        } else if (!value.IsContainer()) {
            return Fail(error, at + " is a " + KindName(value.kind) + " and has no member '" + name + "'");
        } else if (const PlayValue* m = value.Member(name)) {
            // The member lives inside `value`, so it is copied out first; assigning it directly
            // would destroy the source during the assignment.
            PlayValue next = *m;
            value = std::move(next);
        } else {
            std::string known;
            if (value.kind == PlayValue::Kind::Record) {
                // Records list their known members to help correct a misspelt script, while lists
                // and maps give only their length.
                for (const auto& [n, v] : value.members) known += (known.empty() ? "" : ", ") + n;
                return Fail(error, at + " has no member '" + name + "'" + (known.empty() ? "" : " (members: " + known + ")"));
            }
            return Fail(error, at + " has no entry '" + name + "' (length " + std::to_string(value.members.size()) + ")");
        }
        at += "." + name;
    }
    return value;
}

// An empty field name means no filter. A component without the field, or whose field cannot be
// compared with the text, counts as no match and not as an error, so a misspelt filter shows up as
// a count of 0 or as nothing to walk to.
bool Matches(engine::Component& c, const std::string& field, const std::string& value) {
    if (field.empty()) return true;
    for (const auto& slot : engine::FieldsOf(c)) {
        if (field != slot.name) continue;
        std::string ignored;
        auto same = Compare(FromSlot(slot), CompareOp::Eq, {value}, &ignored);
        return same.value_or(false);
    }
    return false;
}

// Active components registered as `name` (with FIELD=VALUE), in scene order.
std::vector<engine::Component*> ComponentsNamed(engine::Runtime& rt, const std::string& name, const std::string& field,
                                                const std::string& value) {
    std::vector<engine::Component*> out;
    const auto& registry = engine::ComponentRegistry::Global();
    ForEachObject(rt, [&](engine::SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            engine::Component* c = o.ComponentAt(i);
            if (c && !c->Destroyed() && registry.NameOf(*c) == name && Matches(*c, field, value)) out.push_back(c);
        }
    });
    return out;
}

bool IsValueQuery(const std::string& token) {
    for (const char* prefix : {"state.", "player.", "scene.", "time.", "object:", "window.", "rect:", "button:"}) {
        if (token.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// A value as the words a script would write for it.
// Numbers in full: a float read back as the double it is, so that another
// query's value compares exactly (with a tolerance of 0 too).
std::vector<std::string> ValueTokens(const PlayValue& v) {
    const auto exact = [](double n) {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
        return ec == std::errc() ? std::string(buf, end) : ToText(PlayValue::Number(n));
    };
    if (v.kind == PlayValue::Kind::Vector) {
        std::vector<std::string> out;
        for (double c : v.components) out.push_back(exact(c));
        return out;
    }
    if (v.kind == PlayValue::Kind::Enum || v.kind == PlayValue::Kind::Number) return {exact(v.number)};
    return {ToText(v)};
}

}  // namespace

PlayRunner::PlayRunner(const Script& script, PlaySession& session, std::ostream& out)
    : script_(script), session_(session), out_(out) {}

int PlayRunner::Run(std::string* failure) {
    // The first frame runs before the script, as a window shows one before
    // the player can press anything.
    Frames(1);
    for (const Command& c : script_.commands) {
        std::string error;
        const bool closed = !session_.Running() && c.verb != Command::Verb::Relaunch;
        if (closed) error = "the game has quit: only relaunch can follow";
        if (closed || !Execute(c, &error) || !CarryOutRequests(&error)) {
            out_.flush();
            // What went wrong quotes the script and the game: held to twice the
            // excerpt of one line.
            const std::string message =
                script_.file + ":" + std::to_string(c.line) + ": " + engine::Excerpt(error, 2 * engine::kExcerptLimit);
            if (failure) {
                *failure = message;
            } else {
                std::fprintf(stderr, "%s\n", message.c_str());
            }
            return 1;
        }
    }
    return 0;
}

bool PlayRunner::NewGame(const std::string& character, std::string* error) {
    engine::Runtime& rt = session_.Runtime();
    const auto fail = [error](const std::string& why) {
        *error = "new-game: " + why;
        return false;
    };
    const auto press = [&](const std::string& target) {
        std::string why;
        return Press(target, &why) || fail(why);
    };
    if (rt.ActiveSceneIndex() != 0) {
        return fail("the game is in scene " + std::to_string(rt.ActiveSceneIndex()) +
                    ", not in its start menu (scene 0): relaunch first");
    }
    // The menu shows New game once its load of the save is done, a frame or
    // two after the start.
    auto* menu = rt.FindObjectOfType<outpost::GameFlow>();
    if (!menu || !menu->newGameButton) return fail("scene 0 has no start menu with a New game button");
    for (long long waited = 0; !menu->newGameButton->Object().ActiveInHierarchy(); ++waited) {
        if (waited >= kMenuWaitFrames) return fail("the start menu did not show New game within 1 s");
        Frames(1);
    }
    // A first start asks for the language before anything else; a player
    // pressing Enter takes the framed button, the running language's.
    if (auto* settings = rt.FindObjectOfType<outpost::SettingsPanel>(); settings && settings->LanguageChoiceShown()) {
        engine::Button* button = settings->LanguageButton(outpost::Language::Shown(), true);
        if (!button) return fail("the first start's language choice has no button for the running language");
        if (!press(PathOf(button->Object()))) return false;
        if (settings->LanguageChoiceShown()) return fail("the language choice stayed open after its answer");
    }
    const bool saved = outpost::GameState::saveExists;
    if (!press("@GameFlow.StartNewGame")) return false;
    if (saved && !press("@GameFlow.RestartGame")) return false;
    if (!press(character == "girl" ? "@CharacterChoice.ChooseGirl" : "@CharacterChoice.ChooseBoy")) return false;
    if (!press("@CharacterChoice.OkConfirmButton")) return false;
    // The fade to black, the level's load and the fade back.
    const auto fade = [&rt] {
        const auto* f = rt.FindObjectOfType<outpost::ScreenFade>();
        return f && f->fadeImage ? f->fadeImage->GetColor().a : 0.0f;
    };
    for (long long waited = 0; rt.ActiveSceneIndex() == 0 || !Player(rt) || fade() > 0.0f; ++waited) {
        if (waited >= kArrivalFrames) {
            return fail("the character's confirmation did not lead into a level within 10 s (scene " +
                        std::to_string(rt.ActiveSceneIndex()) + (Player(rt) ? "" : ", no player") + ")");
        }
        Frames(1);
    }
    menu = rt.FindObjectOfType<outpost::GameFlow>();
    if (menu && menu->tutorialPanel && menu->tutorialPanel->ActiveInHierarchy() && !press("@GameFlow.CloseTutorial")) {
        return false;
    }
    return true;
}

bool EnterNewGame(PlaySession& session, const std::string& character, std::string* error) {
    static const Script kNoScript;
    std::ostream nowhere(nullptr);
    PlayRunner runner(kNoScript, session, nowhere);
    return runner.NewGame(character, error);
}

PlayRunner::~PlayRunner() {
    if (stickHeld_ && session_.Running()) SteerStick(0.0f, 0.0f);
}

// Runs before each frame and right after a stick or axis command. The joystick gets steerX_ and
// steerY_, which walk-to borrows for its own heading; stickX_ and stickY_ keep what the script
// asked for, so that it can be put back afterwards.
void PlayRunner::ApplyHeldInput() {
    engine::Runtime& rt = session_.Runtime();
    auto& input = rt.Service<engine::Input>();
    input.SetGamepadAxis(engine::GamepadAxis::LeftX, axisH_);
    input.SetGamepadAxis(engine::GamepadAxis::LeftY, axisV_);
    SteerStick(steerX_, steerY_);
}

// Holds the first active joystick at (x, y) with the scripted finger, through
// the widget tree as a finger would: a press on the stick's area, then a drag
// to the offset. A joystick that a new scene replaced is taken hold of again.
void PlayRunner::SteerStick(float x, float y) {
    engine::Runtime& rt = session_.Runtime();
    auto& ui = rt.Service<engine::UiSystem>();
    if (x == 0.0f && y == 0.0f) {
        // The finger is lifted far outside the screen, so that the release does not land on a
        // widget.
        if (stickHeld_) ui.PointerUp(kStickPointer, {-1e6f, -1e6f});
        stickHeld_ = false;
        return;
    }
    auto* stick = rt.FindObjectOfType<engine::Joystick>();
    if (!stick) {
        stickHeld_ = false;
        return;
    }
    // stickHeld_ is this runner's belief and Held() is the joystick's own state. When they
    // disagree, as after a scene change, the old press is released first and the finger goes down
    // afresh on the current stick.
    if (!stickHeld_ || !stick->Held()) {
        if (stickHeld_) ui.PointerUp(kStickPointer, {-1e6f, -1e6f});
        auto rect = ui.ScreenRect(stick->Object());
        if (!rect) return;
        // The press counts only if the joystick itself took it. When another widget lies over its
        // centre the finger is lifted again, and the next frame makes a new attempt.
        stickHeld_ = ui.PointerDown(kStickPointer, rect->Center()) && stick->Held();
        if (!stickHeld_) {
            ui.PointerUp(kStickPointer, rect->Center());
            return;
        }
    }
    const float r = stick->RadiusOnScreen();
    const engine::Vec2 c = stick->CenterOnScreen();
    // Screen y is subtracted because pushing the stick up means a smaller screen y. With centre
    // (100, 500) and radius 80, a stick of (0.5, 1) puts the finger at (140, 420).
    ui.PointerMove(kStickPointer, {c.x + x * r, c.y - y * r});
}

// Every frame advances by the same fixed kFrameSeconds, however long it takes to compute. A count
// of zero or less runs nothing.
void PlayRunner::Frames(long long count) {
    for (long long i = 0; i < count; ++i) {
        ApplyHeldInput();
        session_.Runtime().Frame(static_cast<float>(kFrameSeconds));
    }
}

bool PlayRunner::Press(const std::string& target, std::string* error) {
    engine::Runtime& rt = session_.Runtime();
    auto& ui = rt.Service<engine::UiSystem>();
    const auto candidates = PressCandidates(rt, target);
    if (candidates.empty()) {
        if (target[0] == '@') {
            *error = "cannot press " + target + ": no button is bound to " + target.substr(1);
        } else if (engine::SceneObject* o = FindByPath(rt, target)) {
            *error = "cannot press " + target + ": " + PathOf(*o) + " has no button";
        } else {
            *error = "cannot press " + target + ": no object at that path";
        }
        return false;
    }
    // Several objects may share a path or a bound call, so unusable candidates are passed over and
    // the first usable one is clicked. If the first is hidden and the second is clear, the second
    // gets the press; if all fail, the message gives the reason for the first.
    std::string first;
    for (engine::Selectable* s : candidates) {
        const std::string problem = PressProblem(ui, *s);
        if (!problem.empty()) {
            if (first.empty()) first = problem;
            continue;
        }
        // ScreenRect has a value here, because PressProblem has just reported an object without
        // one.
        const engine::Vec2 centre = ui.ScreenRect(s->Object())->Center();
        const engine::UiHit hit = ui.HitTest(centre);
        // The click goes to a screen point, not to a button, so the topmost handler at the centre
        // must be this very button. Without the check a dialog in front would receive the press.
        if (hit.handler != s) {
            if (first.empty()) {
                first = PathOf(s->Object()) + " is covered by " + (hit.object ? PathOf(*hit.object) : "nothing that takes presses");
            }
            continue;
        }
        if (!ui.Click(centre)) {
            *error = "cannot press " + target + ": the click on " + PathOf(s->Object()) + " pressed nothing";
            return false;
        }
        return true;
    }
    *error = "cannot press " + target + ": " + first;
    return false;
}

bool PlayRunner::WalkTo(const Command& c, std::string* error) {
    engine::Runtime& rt = session_.Runtime();
    const std::string what = c.walk->nearest ? "nearest " + c.walk->component : c.walk->path;
    auto goal = [&](const engine::Vec3& from) -> std::optional<engine::Vec3> {
        if (!c.walk->nearest) {
            engine::SceneObject* o = FindByPath(rt, c.walk->path);
            if (!o) return std::nullopt;
            return o->Position();
        }
        std::optional<engine::Vec3> best;
        float bestDistance = 0.0f;
        for (engine::Component* comp : ComponentsNamed(rt, c.walk->component, c.walk->field, c.walk->value)) {
            const engine::Vec3 p = comp->Object().Position();
            const float d = glm::length(p - from);
            if (!best || d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
        return best;
    };
    const double start = rt.GetClock().RealTimeSinceStart();
    double nextPlan = start;
    std::vector<engine::Vec3> corners;
    std::size_t nextCorner = 1;
    auto ground = [](engine::Vec3 v) { return engine::Vec2(v.x, v.z); };
    bool walked = false;
    while (true) {
        engine::SceneObject* player = Player(rt);
        if (!player) {
            *error = "walk-to " + what + ": there is no player (no object tagged Player)";
            return false;
        }
        const engine::Vec3 at = player->Position();
        auto target = goal(at);
        // A target that goes on the way (a pickup the player took) ends the walk.
        if (!target && walked) break;
        if (!target) {
            *error = "walk-to " + what + ": " + (c.walk->nearest ? "no active " + what.substr(8) : "no object at that path");
            return false;
        }
        const float distance = glm::length(ground(*target) - ground(at));
        if (distance <= kArriveDistance) break;
        const double now = rt.GetClock().RealTimeSinceStart();
        if (now - start >= c.timeout) {
            char buf[160];
            std::snprintf(buf, sizeof buf, ": still %.2f m away after %g s (player at %.2f %.2f %.2f)", distance, c.timeout,
                          at.x, at.y, at.z);
            *error = "walk-to " + what + buf;
            steerX_ = stickX_;
            steerY_ = stickY_;
            return false;
        }
        if (now >= nextPlan) {
            corners.clear();
            if (auto* nav = rt.ServiceIfExists<engine::NavWorld>(); nav && nav->HasMesh()) {
                auto path = nav->FindPath(at, *target);
                corners = path.corners;
            }
            nextPlan = now + kReplanSeconds;
            nextCorner = 1;  // the first corner is where the walk started
        }
        // Corners are passed in order: one reached is never steered back to.
        while (nextCorner < corners.size() && glm::length(ground(corners[nextCorner]) - ground(at)) <= kCornerReached) {
            ++nextCorner;
        }
        engine::Vec2 heading = ground(*target) - ground(at);
        if (nextCorner < corners.size()) heading = ground(corners[nextCorner]) - ground(at);
        const float len = glm::length(heading);
        steerX_ = len > 0.0f ? heading.x / len : 0.0f;
        steerY_ = len > 0.0f ? heading.y / len : 0.0f;
        // Without an on-screen stick the gamepad stick steers.
        const bool joystick = rt.FindObjectOfType<engine::Joystick>() != nullptr;
        const float h = axisH_, v = axisV_;
        if (!joystick) {
            axisH_ = steerX_;
            axisV_ = steerY_;
        }
        Frames(1);
        walked = true;
        axisH_ = h;
        axisV_ = v;
    }
    steerX_ = stickX_;
    steerY_ = stickY_;
    return true;
}

std::optional<PlayValue> PlayRunner::Evaluate(const Query& q, std::string* error) {
    engine::Runtime& rt = session_.Runtime();
    switch (q.kind) {
        case Query::Kind::State: {
            PlayValue state = StateValue();
            return Walk(std::move(state), q.path, 0, "state", error);
        }
        case Query::Kind::Scene: {
            const int index = rt.ActiveSceneIndex();
            if (q.path[0] == "index") return PlayValue::Number(index);
            const engine::SceneEntry* entry = rt.SceneAt(index);
            return PlayValue::String(entry ? entry->name : std::string());
        }
        case Query::Kind::Time: {
            const auto& clock = rt.GetClock();
            if (q.path[0] == "real") return PlayValue::Number(clock.RealTimeSinceStart());
            if (q.path[0] == "game") return PlayValue::Number(clock.GameTime());
            return PlayValue::Number(clock.TimeScale());
        }
        case Query::Kind::Player: {
            engine::SceneObject* player = Player(rt);
            if (!player) return Fail(error, "there is no player (no active object tagged Player)");
            if (q.path[0] == "position") return Vec(player->Position());
            engine::Component* c = ComponentNamed(*player, q.path[0]);
            if (!c) return Fail(error, "the player has no component " + q.path[0]);
            return Walk(ComponentValue(*c), q.path, 1, "player." + q.path[0], error);
        }
        case Query::Kind::Object: {
            engine::SceneObject* o = FindByPath(rt, q.target);
            if (!o) return Fail(error, "no object at path " + q.target);
            if (q.property == "position") return Vec(o->Position());
            if (q.property == "active") return PlayValue::Bool(o->ActiveInHierarchy());
            engine::Component* c = ComponentNamed(*o, q.component);
            if (!c) {
                return Fail(error, q.target + " has no component " + q.component + " (components: " + ComponentNames(*o) + ")");
            }
            return Walk(ComponentValue(*c), q.path, 1, q.target + "." + q.component, error);
        }
        case Query::Kind::Animator: {
            engine::SceneObject* o = FindByPath(rt, q.target);
            if (!o) return Fail(error, "no object at path " + q.target);
            return AnimatorParameter(*o, q.property, error);
        }
        case Query::Kind::Button: {
            engine::Selectable* s = QueriedButton(rt, q.target);
            if (!s) return Fail(error, "no button at " + q.target);
            if (q.property == "interactable") return PlayValue::Bool(s->Interactable() && s->Enabled());
            const engine::Color col = s->GetColor();
            return PlayValue::Vector({col.r, col.g, col.b, col.a});
        }
        case Query::Kind::Rect: {
            if (q.field != "button") {
                engine::SceneObject* o = FindByPath(rt, q.target);
                if (!o) return Fail(error, "no object at path " + q.target);
                return RectValue(rt, *o, q.property, error);
            }
            engine::Selectable* s = QueriedButton(rt, q.target);
            if (!s) return Fail(error, "no button at " + q.target);
            return RectValue(rt, s->Object(), q.property, error);
        }
        case Query::Kind::Window: return WindowValue(rt, q.property);
        case Query::Kind::Head: return HeadValue(rt, q.property, error);
        case Query::Kind::Label: {
            engine::SceneObject* o = FindByPath(rt, q.target);
            if (!o) return Fail(error, "no object at path " + q.target);
            auto* label = o->GetComponent<engine::LabelBase>();
            if (!label) return Fail(error, q.target + " has no text label");
            return PlayValue::String(label->Text());
        }
        case Query::Kind::Count:
            if (!q.target.empty()) return PlayValue::Number(static_cast<double>(ObjectsAtPath(rt, q.target).size()));
            return PlayValue::Number(static_cast<double>(ComponentsNamed(rt, q.component, q.field, q.value).size()));
        case Query::Kind::File: {
            const auto folder = engine::DataFolder::Path();
            std::error_code ec;
            const bool exists = !folder.empty() && std::filesystem::exists(folder / q.target, ec);
            return PlayValue::String(exists ? "exists" : "missing");
        }
        case Query::Kind::Settings: {
            // Read as the game reads it: a regular file of at most 1 MiB; a
            // folder or a special file in its place fails the query.
            std::vector<std::uint8_t> bytes;
            std::string why;
            switch (engine::ReadWholeFile(engine::SettingsFile::DefaultPath(), bytes, &why, std::size_t{1} << 20)) {
                case engine::ReadStatus::Missing: return PlayValue::String("missing");
                case engine::ReadStatus::Failed: return Fail(error, "the settings file cannot be read: " + why);
                case engine::ReadStatus::Read: break;
            }
            const nlohmann::json root = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
            const nlohmann::json* at = &root;
            for (const std::string& name : q.path) {
                if (!at->is_object() || !at->contains(name)) return PlayValue::String("missing");
                at = &(*at)[name];
            }
            if (at->is_boolean()) return PlayValue::Bool(at->get<bool>());
            if (at->is_number()) return PlayValue::Number(at->get<double>());
            if (at->is_string()) return PlayValue::String(at->get<std::string>());
            return PlayValue::String(at->dump());
        }
        case Query::Kind::Focus: {
            const engine::Selectable* focus = session_.Runtime().Service<engine::UiSystem>().Focus();
            return PlayValue::String(focus ? PathOf(focus->Object()) : "none");
        }
    }
    return Fail(error, "unknown query");
}

PlayValue PlayRunner::Snapshot() {
    engine::Runtime& rt = session_.Runtime();
    PlayValue all = PlayValue::Record();
    all.Add("state", StateValue());
    PlayValue scene = PlayValue::Record();
    scene.Add("index", PlayValue::Number(rt.ActiveSceneIndex()));
    const engine::SceneEntry* entry = rt.SceneAt(rt.ActiveSceneIndex());
    scene.Add("name", PlayValue::String(entry ? entry->name : std::string()));
    all.Add("scene", std::move(scene));
    PlayValue time = PlayValue::Record();
    time.Add("real", PlayValue::Number(rt.GetClock().RealTimeSinceStart()));
    time.Add("game", PlayValue::Number(rt.GetClock().GameTime()));
    time.Add("factor", PlayValue::Number(rt.GetClock().TimeScale()));
    all.Add("time", std::move(time));
    if (engine::SceneObject* player = Player(rt)) {
        PlayValue p = PlayValue::Record();
        p.Add("position", Vec(player->Position()));
        const auto& registry = engine::ComponentRegistry::Global();
        for (std::size_t i = 0; i < player->ComponentCount(); ++i) {
            engine::Component* c = player->ComponentAt(i);
            const std::string name = c ? registry.NameOf(*c) : std::string();
            if (name.empty() || p.Member(name)) continue;
            p.Add(name, ComponentValue(*c));
        }
        all.Add("player", std::move(p));
    } else {
        all.Add("player", PlayValue::Null());
    }
    return all;
}

// The start of a session resets the process; what the script set holds on.
void PlayRunner::ApplyHeldSettings() {
    if (adOutcome_) engine::AdvertService::SetOutcome(*adOutcome_);
    if (windowSize_ && session_.Running()) session_.Runtime().Service<engine::UiSystem>().SetScreenSize(*windowSize_);
    if (networkOn_) {
        engine::Network::Set(*networkOn_ ? engine::Reachability::ViaLocalArea : engine::Reachability::NotReachable);
    }
}

bool PlayRunner::Relaunch(std::string* error) {
    // The new session knows nothing of the old press, so the finger must go down again. Stick and
    // axis values are kept and take effect in the frame below. Held settings are applied after
    // Start, which would reset them, and before that first frame, so the game sees them from the
    // beginning.
    stickHeld_ = false;
    if (!session_.Start(error)) return false;
    ApplyHeldSettings();
    Frames(1);
    return true;
}

bool PlayRunner::CarryOutRequests(std::string* error) {
    if (outpost::PauseMenu::menuRequested) {
        outpost::PauseMenu::menuRequested = false;
        return Relaunch(error);
    }
    if (outpost::PauseMenu::quitRequested) {
        outpost::PauseMenu::quitRequested = false;
        session_.Stop();
    }
    return true;
}

bool PlayRunner::Execute(const Command& c, std::string* error) {
    using Verb = Command::Verb;
    switch (c.verb) {
        case Verb::Press: return Press(c.target, error);
        case Verb::Stick:
            stickX_ = steerX_ = static_cast<float>(c.numbers[0]);
            stickY_ = steerY_ = static_cast<float>(c.numbers[1]);
            ApplyHeldInput();
            return true;
        case Verb::Axis:
            (c.target == "Horizontal" ? axisH_ : axisV_) = static_cast<float>(c.numbers[0]);
            ApplyHeldInput();
            return true;
        case Verb::Wait: Frames(std::llround(c.numbers[0] / kFrameSeconds)); return true;
        case Verb::Frames: Frames(c.frames); return true;
        case Verb::Focus:
            session_.Runtime().NotifyFocus(c.focus);
            Frames(1);
            return true;
        case Verb::Relaunch: return Relaunch(error);
        case Verb::NewGame: return NewGame(c.target, error);
        case Verb::Key: Key(c.target); return true;
        case Verb::Ad:
            adOutcome_ = engine::ParseAdOutcome(c.target);
            ApplyHeldSettings();
            return true;
        case Verb::Window:
            windowSize_ = engine::Vec2(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
            ApplyHeldSettings();
            return true;
        case Verb::Set:
            if (!Set(c, error)) {
                *error = "set " + *error;
                return false;
            }
            return true;
        case Verb::Place: return Place(c, error);
        case Verb::WaitUntil: return WaitUntil(c, error);
        case Verb::Network:
            networkOn_ = c.networkOn;
            ApplyHeldSettings();
            return true;
        case Verb::Hit: return Hit(c, error);
        case Verb::Teleport: {
            engine::SceneObject* player = Player(session_.Runtime());
            if (!player) {
                *error = "teleport: there is no player (no active object tagged Player)";
                return false;
            }
            player->SetPosition(engine::Vec3(c.numbers[0], c.numbers[1], c.numbers[2]));
            return true;
        }
        case Verb::Damage: {
            engine::SceneObject* player = Player(session_.Runtime());
            auto* health = player ? player->GetComponent<outpost::PlayerHealth>() : nullptr;
            if (!health) {
                *error = "damage: there is no player with a PlayerHealth";
                return false;
            }
            health->TakeDamage(static_cast<float>(c.numbers[0]));
            return true;
        }
        case Verb::WalkTo: return WalkTo(c, error);
        case Verb::Expect: return Expect(c, error);
        case Verb::Print: {
            auto actual = Evaluate(*c.query, error);
            if (!actual) return false;
            out_ << c.query->text << " = " << ToText(*actual) << "\n";
            return true;
        }
        case Verb::Dump: return Dump(c.target, error);
    }
    return false;
}

void PlayRunner::Key(const std::string& key) {
    // Without a pause menu (a test scene list) Escape does nothing headless.
    engine::Runtime& rt = session_.Runtime();
    auto* pause = rt.FindObjectOfType<outpost::PauseMenu>();
    if (key == "escape") {
        if (pause) pause->Back();
        return;
    }
    // Any other key as the window routes it: to the settings panel
    // while it waits for a key, else the backpack key when bound to
    // the backpack (or I, unless I was given to another action).
    if (auto* settings = rt.FindObjectOfType<outpost::SettingsPanel>();
        settings && key != "backpack" && settings->KeyPressed(key)) {
        return;
    }
    // Enter (or Return, or a gamepad's A) presses the focused button, as a
    // click at its centre; without a focus, or on a hidden or disabled
    // button, it does nothing.
    if (engine::KeyBindings::SameKey(key, "Return") || engine::KeyBindings::SameKey(key, "Enter")) {
        engine::UiSystem& ui = rt.Service<engine::UiSystem>();
        engine::Selectable* focus = ui.Focus();
        if (!focus || !focus->Object().ActiveInHierarchy() || !focus->IsInteractable()) return;
        if (const auto rect = ui.ScreenRect(focus->Object())) ui.Click(rect->Center());
        return;
    }
    const std::string action = rt.Service<engine::Input>().Bindings().ActionOf(key);
    if (key == "backpack" || action == outpost::GameSettings::kBackpackAction ||
        (action.empty() && engine::KeyBindings::SameKey(key, "I"))) {
        if (pause) pause->BackpackKey();
    }
}

bool PlayRunner::Hit(const Command& c, std::string* error) {
    engine::SceneObject* at = FindByPath(session_.Runtime(), c.target);
    if (!at || !at->ActiveInHierarchy()) {
        *error = "hit: no active object at " + c.target;
        return false;
    }
    std::vector<outpost::HitTarget*> targets;
    std::function<void(engine::SceneObject&)> gather = [&](engine::SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        if (auto* e = o.GetComponent<outpost::HitTarget>(); e && e->IsActiveAndEnabled() && e->Started() && !e->dead) {
            targets.push_back(e);
        }
        for (std::size_t i = 0; i < o.ChildCount(); ++i) gather(*o.Child(i));
    };
    gather(*at);
    if (targets.empty()) {
        *error = "hit: nothing living to hit at " + c.target + " (no active HitTarget)";
        return false;
    }
    for (outpost::HitTarget* e : targets) e->TakeDamage(static_cast<float>(c.numbers[0]));
    return true;
}

std::optional<bool> PlayRunner::Holds(const Command& c, const std::vector<std::string>& value, PlayValue* actualOut,
                                      std::string* error) {
    auto actual = Evaluate(*c.query, error);
    if (!actual) return std::nullopt;
    std::string want;
    for (const auto& v : value) want += (want.empty() ? "" : " ") + v;
    // The value may be another query, written as one word (state.,
    // player., scene., time., object:, window., rect: or button:), then an optional tolerance.
    std::vector<std::string> tokens = value;
    if (!tokens.empty() && tokens.size() <= 2 && IsValueQuery(tokens[0])) {
        std::string ignored;
        auto other = ParseQuery({tokens[0]}, &ignored);
        if (!other) {
            *error = ignored;
            return std::nullopt;
        }
        auto otherValue = Evaluate(*other, error);
        if (!otherValue) return std::nullopt;
        std::vector<std::string> read = ValueTokens(*otherValue);
        if (tokens.size() == 2) read.push_back(tokens[1]);
        tokens = std::move(read);
        want += " (" + ToText(*otherValue) + ")";
    }
    std::string why;
    auto holds = Compare(*actual, c.op, tokens, &why);
    if (!holds) {
        *error = "cannot compare " + c.query->text + " with '" + want + "': " + why;
        return std::nullopt;
    }
    if (!*holds) *error = "expected " + c.query->text + " " + CompareOpText(c.op) + " " + want + ", got " + ToText(*actual);
    if (actualOut) *actualOut = std::move(*actual);
    return holds;
}

bool PlayRunner::Expect(const Command& c, std::string* error) { return Holds(c, c.value, nullptr, error).value_or(false); }

bool PlayRunner::WaitUntil(const Command& c, std::string* error) {
    engine::Runtime& rt = session_.Runtime();
    // The value's words as the query's kind reads them: a vector takes its
    // numbers, any other value one word (a quoted text, another query); a
    // number after those is the timeout. Until the query can be read (an
    // object yet to appear) the value is taken as one word.
    std::vector<std::string> value;
    double timeout = kWaitUntilSeconds;
    std::size_t split = 0;  // the words the value takes, once known
    const auto divide = [&](std::size_t needed) {
        value = c.value;
        timeout = kWaitUntilSeconds;
        if (value.size() > needed) {
            char* end = nullptr;
            const double t = std::strtod(value.back().c_str(), &end);
            if (end && *end == '\0' && !value.back().empty() && std::isfinite(t) && t > 0) {
                timeout = t;
                value.pop_back();
            }
        }
    };
    divide(1);
    // Game time while the game runs; real time while its clock stands (a
    // pause, an advert), so that a wait always ends.
    double waited = 0.0;
    while (true) {
        std::string why;
        if (split == 0) {
            if (auto actual = Evaluate(*c.query, &why)) {
                split = actual->kind == PlayValue::Kind::Vector ? actual->components.size() : 1;
                divide(split);
            }
        }
        auto holds = Holds(c, value, nullptr, &why);
        if (!holds && why.rfind("cannot compare", 0) == 0) {
            *error = "wait-until: " + why;
            return false;
        }
        if (holds.value_or(false)) return true;
        if (waited >= timeout) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "wait-until: still not so after %g s: ", timeout);
            *error = buf + why;
            return false;
        }
        const double before = rt.GetClock().GameTime();
        Frames(1);
        if (!session_.Running()) {
            *error = "wait-until: the game quit";
            return false;
        }
        const double step = rt.GetClock().GameTime() - before;
        waited += step > 0.0 ? step : kFrameSeconds;
    }
}

bool PlayRunner::Set(const Command& c, std::string* error) {
    switch (c.query->kind) {
        case Query::Kind::Settings:
            if (ApplySetting(session_.Runtime(), c.query->path[0], c.value[0], error)) return true;
            *error = c.query->text + ": " + *error;
            return false;
        case Query::Kind::State: {
            StateChange change;
            std::string ignored;
            // Read and checked when the script was: the path and the JSON hold.
            std::vector<ValueWord> words{{c.value[0], false, true}};
            auto read = ReadStateChange(c.query->path, words, &ignored);
            if (!read) {
                *error = ignored;
                return false;
            }
            return ApplyStateChange(*read, error);
        }
        case Query::Kind::Object: {
            engine::SceneObject* o = FindByPath(session_.Runtime(), c.query->target);
            if (!o) {
                *error = "no object at path " + c.query->target;
                return false;
            }
            engine::Component* comp = ComponentNamed(*o, c.query->component);
            if (!comp) {
                *error = c.query->target + " has no component " + c.query->component + " (components: " + ComponentNames(*o) + ")";
                return false;
            }
            return SetComponentMember(*comp, std::vector<std::string>(c.query->path.begin() + 1, c.query->path.end()),
                                      c.value, error);
        }
        default: *error = "cannot change " + c.query->text; return false;
    }
}

bool PlayRunner::Place(const Command& c, std::string* error) {
    engine::Runtime& rt = session_.Runtime();
    engine::SceneObject* o = FindByPath(rt, c.target);
    if (!o) {
        *error = "place: no object at " + c.target;
        return false;
    }
    PlaceObject(rt, *o, engine::Vec3(c.numbers[0], c.numbers[1], c.numbers[2]));
    return true;
}

bool PlayRunner::Dump(const std::string& file, std::string* error) {
    const std::string text = ToJson(Snapshot()).dump(2) + "\n";
    if (file.empty()) {
        out_ << text;
        return true;
    }
    // Replaced whole, never written through a link or into a FIFO or a device.
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    std::string writeError;
    if (!engine::WriteFileAtomically(file, bytes, {}, &writeError)) {
        *error = "dump: " + writeError;
        return false;
    }
    return true;
}

}  // namespace outpost_play
