#pragma once
// A character drawn from shapes (legs, body, arms, head, hair, what it holds)
// and posed from the animator on its object, its children or its parents.
//
// Animator parameters the figure reads (the names the game's controllers use):
//   bool "Run"            legs and arms swing; the figure bobs
//   bool "Dead_0"         falls on its back over half a second and stays down
//   bool "Dead_1"         falls on its face
//   bool "Idel_Pistol"    a pistol held out in the right hand
//   bool "Aidel_Autogan"  an automatic gun held in both hands
//   bool "Idel_hand"      fists raised
//   trigger "HandAtaka", "HandFite"  one swing of the right arm (with the tool
//                                    or weapon in hand), 0.35 s
//   trigger "ShootPistol", "ShootAutogan"  recoil of the gun arm, 0.15 s
//   trigger "Hit", "DamageProps"  a flinch backwards, 0.25 s
// A trigger is noticed from the animator's change record, so a trigger that
// is set and consumed within one frame still plays. Without any gun flag the
// figure holds what the first active HeldModel among its children names (a
// game shows a tool by switching that child on), else its designer-set
// `held` item. All motion follows game time:
// a paused game freezes the figures.
#include <optional>
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/component.h"

namespace engine {

class Animator;

// Stored in content files by value: keep the order.
enum class HeldItem { Nothing = 0, Tool = 1, Pistol = 2, Autogun = 3, Axe = 4, Hammer = 5, Pickaxe = 6 };

// Where a figure is in its motions; kept by CharacterFigure, read by the pose.
struct FigureState {
    float runBlend = 0.0f;   // 0 standing, 1 full run; eases in and out
    float runPhase = 0.0f;   // radians of the stride cycle
    float idleTime = 0.0f;   // seconds, for breathing
    int deadSide = 0;        // 0 alive, 1 on its back ("Dead_0"), 2 on its face ("Dead_1")
    float deadSeconds = 0.0f;
    HeldItem held = HeldItem::Nothing;
    bool fists = false;
    std::optional<float> swingSeconds;   // since the last swing trigger, while it plays
    std::optional<float> recoilSeconds;
    std::optional<float> hitSeconds;
};

// Body proportions and colours.
struct FigureLook {
    float height = 1.8f;  // metres, feet to the top of the head
    Color body{0.2f, 0.45f, 0.8f, 1.0f};
    Color legs{0.25f, 0.25f, 0.3f, 1.0f};
    Color skin{0.96f, 0.8f, 0.66f, 1.0f};
    Color hair{0.35f, 0.22f, 0.12f, 1.0f};
};

inline constexpr float kSwingSeconds = 0.35f;
inline constexpr float kRecoilSeconds = 0.15f;
inline constexpr float kHitSeconds = 0.25f;
inline constexpr float kFallSeconds = 0.5f;

// The pieces of a figure standing at `placement` (rotation, translation and
// optionally a uniform scale; the figure's feet at the origin, facing +z).
void AppendFigurePieces(const FigureLook& look, const FigureState& state, const Mat4& placement,
                        std::vector<ShapePiece>& out);

// Marks a child of a figure as a model held in the hand: while the child is
// active, the figure draws `item` in its right hand (see above).
class HeldModel : public ComponentOf<HeldModel> {
public:
    HeldItem item = HeldItem::Tool;
    void DeclareFields(Fields& f) override { f("item", item); }
};

class CharacterFigure : public ComponentOf<CharacterFigure> {
public:
    const FigureLook& Look() const { return look_; }
    void SetLook(const FigureLook& look) { look_ = look; }
    HeldItem Held() const { return held_; }
    void SetHeld(HeldItem held) { held_ = held; }
    const FigureState& State() const { return state_; }

    void AppendPieces(std::vector<ShapePiece>& out) const;

    void DeclareFields(Fields& f) override {
        f("height", look_.height)("bodyColor", look_.body)("legColor", look_.legs)("skinColor", look_.skin)(
            "hairColor", look_.hair)("held", held_);
    }
    void OnUpdate() override;

    // Advances the state by `dt` seconds of game time, reading `animator`
    // (which may be null: the figure then just stands and breathes).
    void Step(const Animator* animator, float dt);

private:
    // The animator and the held model, looked up again only after the
    // hierarchy changed (SceneObject::HierarchyVersion).
    const Animator* FindAnimator() const;
    const HeldModel* FindHeldModel() const;
    void LookUp();
    // The parameters the figure reads, by their place in kReadNames.
    enum Read : int { kRun, kDead0, kDead1, kAutogun, kPistol, kFists, kFirstTrigger };
    static constexpr int kTriggerCount = 6;
    static constexpr int kReadCount = kFirstTrigger + kTriggerCount;
    // Where the read parameters are in `animator`'s list (which only grows),
    // found again for another animator or once the list grew.
    void Resolve(const Animator& animator);
    bool Bool(const Animator& animator, int read) const;
    // A trigger set since it was last seen.
    bool Fired(const Animator& animator, int trigger);

    FigureLook look_;
    HeldItem held_ = HeldItem::Nothing;
    FigureState state_;
    // Per trigger: its SetTrigger count when last looked at (whatever the animator).
    int seen_[kTriggerCount] = {};
    std::uint64_t resolvedFor_ = 0;      // the animator's serial number, 0 for none yet
    std::size_t resolvedCount_ = 0;      // its number of parameters then
    int index_[kReadCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // -1: no such parameter (yet)
    std::uint64_t lookedUp_ = 0;  // hierarchy version of the look-ups below
    const Animator* animator_ = nullptr;
    const HeldModel* heldModel_ = nullptr;
};

}  // namespace engine
