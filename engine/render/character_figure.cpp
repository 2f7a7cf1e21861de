/*
 * Animates a character from animator parameters and builds it out of simple shapes. Each update,
 * Step turns the parameters and the elapsed time into a FigureState; AppendPieces later reads that
 * state without changing it, so a figure looks the same until the next step. AppendFigurePieces
 * places the root frame, takes limb angles from PoseAngles and hangs each limb on its joint.
 * Resolve has to run for an animator before Bool or Fired reads it, because both use the indices
 * it stores.
 */
#include "engine/render/character_figure.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/scene/runtime.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kReferenceHeight = 1.8f;  // the body below is built for this height
// Full stride cycles, left and right step together, so the legs pass each other twice as often.
constexpr float kStridesPerSecond = 1.6f;
constexpr float kRunBlendRate = 6.0f;  // full blend change per second

// Body measures in metres at the reference height.
constexpr float kHipY = 0.9f;
constexpr float kLegLength = 0.86f;
constexpr float kLegX = 0.11f;
constexpr float kShoulderY = 1.45f;
constexpr float kShoulderX = 0.27f;
constexpr float kArmLength = 0.62f;

constexpr Color kShoe{0.15f, 0.12f, 0.1f, 1.0f};
constexpr Color kEye{0.08f, 0.08f, 0.1f, 1.0f};
constexpr Color kMetal{0.32f, 0.33f, 0.36f, 1.0f};
constexpr Color kWood{0.5f, 0.33f, 0.18f, 1.0f};
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.28f};

float Radians(float degrees) { return degrees * kPi / 180.0f; }
// Eases in and out between 0 and 1: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp lets callers
// pass a time that runs on past the end, such as deadSeconds, and keep the final pose.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// These helpers work in the axes of `m` itself, so nested calls act like a chain of joints: a
// translation made after a rotation follows the turned axes.
Mat4 Translate(const Mat4& m, float x, float y, float z) { return glm::translate(m, Vec3(x, y, z)); }
Mat4 RotateX(const Mat4& m, float degrees) { return glm::rotate(m, Radians(degrees), kRight); }
Mat4 RotateZ(const Mat4& m, float degrees) { return glm::rotate(m, Radians(degrees), kForward); }

// Adds a box, sphere or capsule centred at (x, y, z) of frame `m`.
void Part(std::vector<ShapePiece>& out, ShapeKind kind, const Mat4& m, const Vec3& at, const Vec3& size,
          const Color& color) {
    AppendShapePieces(kind, glm::translate(m, at), size, color, out);
}

// Angles of a pose in degrees about x (negative raises a limb forward).
struct Angles {
    float leftLeg = 0, rightLeg = 0;
    float leftArm = 0, rightArm = 0;
    float leftArmIn = 0, rightArmIn = 0;  // about z, towards the body's middle
};

// Later steps override or add to earlier ones: the running swing, then the held item, fists, a
// swing of the arm and last the recoil. Changing this order changes which motion wins.
Angles PoseAngles(const FigureState& s) {
    Angles a;
    // Scaling by runBlend lets the limbs settle to rest as a run fades out. Each arm swings
    // against the leg on its own side.
    const float stride = std::sin(s.runPhase) * s.runBlend;
    a.leftLeg = 35.0f * stride;
    a.rightLeg = -35.0f * stride;
    a.leftArm = -30.0f * stride;
    a.rightArm = 30.0f * stride;
    if (s.deadSide != 0) {
        // Arms fling past the head and legs part as the body goes down.
        const float p = Smooth(s.deadSeconds / kFallSeconds);
        // Death replaces the whole pose and returns early, so a run, swing or recoil still in
        // progress does not show on a fallen figure.
        a = Angles{};
        a.leftArm = a.rightArm = (s.deadSide == 1 ? -170.0f : 170.0f) * p;
        a.leftLeg = 8.0f * p;
        a.rightLeg = -8.0f * p;
        return a;
    }
    switch (s.held) {
        case HeldItem::Pistol: a.rightArm = -85.0f; break;
        case HeldItem::Autogun:
            a.rightArm = -80.0f;
            a.leftArm = -75.0f;
            a.leftArmIn = -25.0f;
            break;
        case HeldItem::Tool:
        case HeldItem::Axe:
        case HeldItem::Hammer:
        // The arm keeps swinging but never drops behind 15 degrees forward: a running angle of 30
        // becomes -15, while -30 stays.
        case HeldItem::Pickaxe: a.rightArm = std::min(a.rightArm, -15.0f); break;
        case HeldItem::Nothing: break;
    }
    if (s.fists && s.held == HeldItem::Nothing) {
        a.leftArm = std::min(a.leftArm, -65.0f);
        a.rightArm = std::min(a.rightArm, -65.0f);
        a.leftArmIn = -12.0f;
        a.rightArmIn = 12.0f;
    }
    if (s.swingSeconds) {
        // Raise over the head in the first third, then chop down in front.
        const float t = *s.swingSeconds / kSwingSeconds;
        // The raise starts from the arm's current angle so that it begins without a jump. Both
        // halves meet at -160 degrees, and the chop ends at -20.
        const float base = a.rightArm;
        a.rightArm = t < 0.33f ? base + (-160.0f - base) * Smooth(t / 0.33f)
                               : -160.0f + 140.0f * Smooth((t - 0.33f) / 0.67f);
    }
    if (s.recoilSeconds && (s.held == HeldItem::Pistol || s.held == HeldItem::Autogun)) {
        // The kick is strongest at once and fades evenly: 0.075 s after a shot it is 10 degrees,
        // taking a pistol arm from -85 to -95.
        const float kick = 20.0f * (1.0f - *s.recoilSeconds / kRecoilSeconds);
        a.rightArm -= kick;
        if (s.held == HeldItem::Autogun) a.leftArm -= kick;
    }
    return a;
}

void HeldPieces(HeldItem held, const Mat4& hand, std::vector<ShapePiece>& out) {
    // `hand` is the right arm's frame moved to the hand: the arm runs along
    // -y, and +z is the back of the hand's forward when the arm hangs.
    switch (held) {
        case HeldItem::Nothing: break;
        case HeldItem::Pistol:
            Part(out, ShapeKind::Box, hand, {0.0f, -0.03f, -0.05f}, {0.05f, 0.06f, 0.12f}, kMetal);
            // Long pieces of the guns lie along the arm's y axis, so they point forward once
            // PoseAngles has raised the arm.
            Part(out, ShapeKind::Box, hand, {0.0f, -0.1f, 0.0f}, {0.06f, 0.22f, 0.07f}, kMetal);
            break;
        case HeldItem::Autogun:
            Part(out, ShapeKind::Box, hand, {0.0f, -0.2f, 0.0f}, {0.07f, 0.72f, 0.1f}, kMetal);
            Part(out, ShapeKind::Box, hand, {0.0f, -0.12f, -0.1f}, {0.05f, 0.08f, 0.16f}, kWood);
            break;
        case HeldItem::Tool:
            // The quarter turn lays the cylinder's long y side along z, so the handle sticks out
            // in front of a hanging arm. It reaches from -0.06 to 0.56, which is where the head
            // sits.
            Part(out, ShapeKind::Cylinder, RotateX(Translate(hand, 0.0f, 0.0f, 0.25f), 90.0f), {}, {0.04f, 0.62f, 0.04f},
                 kWood);
            Part(out, ShapeKind::Box, hand, {0.0f, 0.0f, 0.54f}, {0.06f, 0.36f, 0.07f}, kMetal);
            break;
        case HeldItem::Axe:  // a blade on one side of the head
            Part(out, ShapeKind::Cylinder, RotateX(Translate(hand, 0.0f, 0.0f, 0.25f), 90.0f), {}, {0.04f, 0.62f, 0.04f},
                 kWood);
            Part(out, ShapeKind::Box, hand, {0.0f, -0.1f, 0.5f}, {0.03f, 0.22f, 0.16f}, kMetal);
            break;
        case HeldItem::Hammer:  // a heavy block across the head
            Part(out, ShapeKind::Cylinder, RotateX(Translate(hand, 0.0f, 0.0f, 0.25f), 90.0f), {}, {0.04f, 0.62f, 0.04f},
                 kWood);
            Part(out, ShapeKind::Box, hand, {0.0f, 0.0f, 0.54f}, {0.14f, 0.3f, 0.14f}, kMetal);
            break;
        case HeldItem::Pickaxe:  // two points, bent back
            Part(out, ShapeKind::Cylinder, RotateX(Translate(hand, 0.0f, 0.0f, 0.25f), 90.0f), {}, {0.04f, 0.62f, 0.04f},
                 kWood);
            Part(out, ShapeKind::Box, RotateX(Translate(hand, 0.0f, 0.14f, 0.52f), 20.0f), {}, {0.05f, 0.3f, 0.05f},
                 kMetal);
            Part(out, ShapeKind::Box, RotateX(Translate(hand, 0.0f, -0.14f, 0.52f), -20.0f), {}, {0.05f, 0.3f, 0.05f},
                 kMetal);
            break;
    }
}

}  // namespace

void AppendFigurePieces(const FigureLook& look, const FigureState& s, const Mat4& placement,
                        std::vector<ShapePiece>& out) {
    // A height of 0.9 gives a scale of 0.5. Zero, negative or non-finite heights fall back to the
    // reference size. Everything below can therefore use reference metres.
    const float scale = std::isfinite(look.height) && look.height > 0.0f ? look.height / kReferenceHeight : 1.0f;
    Mat4 root = glm::scale(placement, Vec3(scale));
    // A soft round shadow on the ground keeps the figure from floating.
    Part(out, ShapeKind::Cylinder, root, {0.0f, 0.01f, 0.0f}, {0.75f, 0.01f, 0.75f}, kShadow);

    if (s.deadSide != 0) {
        // Tip over about the feet; lying, the body rests on its thickness.
        const float p = Smooth(s.deadSeconds / kFallSeconds);
        // The lift comes before the rotation, so it goes straight up. At the end it is 0.13, about
        // half the body's depth of 0.25, which keeps the lying body out of the ground.
        root = Translate(root, 0.0f, 0.13f * p, 0.0f);
        root = RotateX(root, (s.deadSide == 1 ? -90.0f : 90.0f) * p);
    } else {
        // The absolute sine lifts the body twice per stride cycle, once for each step, by up to 4
        // cm. Breathing adds a slow 8 mm wave that also runs while standing.
        const float bob = 0.04f * std::fabs(std::sin(s.runPhase)) * s.runBlend +
                          0.008f * std::sin(s.idleTime * 2.0f * kPi * 0.3f);
        root = Translate(root, 0.0f, bob, 0.0f);
        float lean = 8.0f * s.runBlend;
        // Half a sine wave, so the flinch starts and ends at zero. Its peak after 0.125 s turns
        // the 8 degree lean of a full run into -6.
        if (s.hitSeconds) lean -= 14.0f * std::sin(kPi * *s.hitSeconds / kHitSeconds);
        // Lean about the hips so the feet stay down.
        root = Translate(RotateX(Translate(root, 0.0f, kHipY, 0.0f), lean), 0.0f, -kHipY, 0.0f);
    }

    const Angles a = PoseAngles(s);

    for (int side : {-1, 1}) {
        const float angle = side < 0 ? a.leftLeg : a.rightLeg;
        // The frame's origin is the hip, so the leg turns about its upper end. The shoe is placed
        // in the same frame and swings along.
        const Mat4 leg = RotateX(Translate(root, side * kLegX, kHipY, 0.0f), angle);
        Part(out, ShapeKind::Capsule, leg, {0.0f, -kLegLength * 0.5f + 0.04f, 0.0f}, {0.16f, kLegLength, 0.17f},
             look.legs);
        Part(out, ShapeKind::Box, leg, {0.0f, -kLegLength + 0.04f, 0.05f}, {0.14f, 0.08f, 0.26f}, kShoe);
    }

    Part(out, ShapeKind::Box, root, {0.0f, 1.2f, 0.0f}, {0.44f, 0.6f, 0.25f}, look.body);
    Part(out, ShapeKind::Sphere, root, {0.0f, 1.64f, 0.0f}, {0.28f, 0.3f, 0.28f}, look.skin);
    // Slightly wider than the head but set back, so it covers the top and back and leaves the face
    // free.
    Part(out, ShapeKind::Sphere, root, {0.0f, 1.72f, -0.025f}, {0.3f, 0.17f, 0.3f}, look.hair);
    for (int side : {-1, 1}) {
        // The eyes reach z = 0.145, just past the front of the head at 0.14; further back they
        // would sink into it.
        Part(out, ShapeKind::Sphere, root, {side * 0.06f, 1.66f, 0.13f}, {0.045f, 0.045f, 0.03f}, kEye);
    }

    for (int side : {-1, 1}) {
        const float angle = side < 0 ? a.leftArm : a.rightArm;
        const float inward = side < 0 ? a.leftArmIn : a.rightArmIn;
        Mat4 arm = Translate(root, side * kShoulderX, kShoulderY, 0.0f);
        // The z turn is applied inside the x turn, so the hand's sideways offset stays the same
        // however far the arm is raised.
        arm = RotateZ(RotateX(arm, angle), inward);
        Part(out, ShapeKind::Capsule, arm, {0.0f, -kArmLength * 0.5f + 0.05f, 0.0f}, {0.11f, kArmLength, 0.11f},
             look.body);
        Part(out, ShapeKind::Sphere, arm, {0.0f, -kArmLength + 0.03f, 0.0f}, {0.1f, 0.1f, 0.1f}, look.skin);
        // Only the right hand carries an item, and a dead figure shows none even though its state
        // still names one.
        if (side > 0 && s.deadSide == 0) HeldPieces(s.held, Translate(arm, 0.0f, -kArmLength + 0.03f, 0.0f), out);
    }
}

void CharacterFigure::AppendPieces(std::vector<ShapePiece>& out) const {
    const SceneObject& o = Object();
    const Vec3 scale = o.LossyScale();
    // Averages the axes into one scale, since uneven scaling would skew rotated limbs: (1, 2, 3)
    // gives 2. Absolute values keep a mirrored axis from cancelling the others.
    const float uniform = (std::fabs(scale.x) + std::fabs(scale.y) + std::fabs(scale.z)) / 3.0f;
    const Mat4 placement = glm::scale(glm::translate(Mat4(1.0f), o.Position()) * glm::mat4_cast(o.Rotation()),
                                      Vec3(uniform));
    AppendFigurePieces(look_, state_, placement, out);
}

// The nearest place wins: the object itself, then its children, then its parents. Null when none
// has an animator.
const Animator* CharacterFigure::FindAnimator() const {
    if (const Animator* a = Object().GetComponent<Animator>()) return a;
    if (const Animator* a = Object().GetComponentInChildren<Animator>(true)) return a;
    return Object().GetComponentInParent<Animator>();
}

namespace {

// In the order of CharacterFigure::Read, then the triggers.
constexpr std::string_view kReadNames[] = {"Run",       "Dead_0",   "Dead_1",      "Aidel_Autogan",
                                           "Idel_Pistol", "Idel_hand", "HandAtaka",  "HandFite",
                                           "ShootPistol", "ShootAutogan", "Hit",     "DamageProps"};

}  // namespace

void CharacterFigure::Resolve(const Animator& animator) {
    const auto& params = animator.Parameters();
    // A grown list is searched again because a parameter that was missing may have been added
    // since.
    if (resolvedFor_ == animator.Serial() && resolvedCount_ == params.size()) return;
    // Checks the number of names only; their order must be kept in step with the Read enum by
    // hand.
    static_assert(std::size(kReadNames) == kReadCount);
    for (int i = 0; i < kReadCount; ++i) {
        const Animator::Parameter* p = animator.FindParameter(kReadNames[i]);
        // An index stays right when the list grows and its storage moves, where a kept pointer
        // would not.
        index_[i] = p ? static_cast<int>(p - params.data()) : -1;
    }
    resolvedFor_ = animator.Serial();
    resolvedCount_ = params.size();
}

// A missing parameter, or one of that name with another kind, reads as false.
bool CharacterFigure::Bool(const Animator& animator, int read) const {
    const int i = index_[read];
    if (i < 0) return false;
    const Animator::Parameter& p = animator.Parameters()[static_cast<std::size_t>(i)];
    return p.kind == ParameterKind::Bool && p.value;
}

// Compares counts, so several sets between two steps give a single true. With 2 seen and a count
// of 3 it fires once, then 3 is the new mark. A lower count does not fire but is taken over as the
// mark.
bool CharacterFigure::Fired(const Animator& animator, int trigger) {
    const int i = index_[kFirstTrigger + trigger];
    const int count = i < 0 ? 0 : animator.Parameters()[static_cast<std::size_t>(i)].setCount;
    const bool fired = count > seen_[trigger];
    seen_[trigger] = count;
    return fired;
}

const HeldModel* CharacterFigure::FindHeldModel() const { return Object().GetComponentInChildren<HeldModel>(); }

void CharacterFigure::LookUp() {
    // Failed searches are kept as null too, so a figure without an animator does not search the
    // hierarchy every frame.
    if (lookedUp_ == SceneObject::HierarchyVersion()) return;
    animator_ = FindAnimator();
    heldModel_ = FindHeldModel();
    lookedUp_ = SceneObject::HierarchyVersion();
}

void CharacterFigure::OnUpdate() {
    LookUp();
    Step(animator_, GetRuntime().GetClock().DeltaTime());
}

void CharacterFigure::Step(const Animator* animator, float dt) {
    FigureState& s = state_;
    // A negative or non-finite time step counts as zero, so it cannot run timers backwards or
    // spoil the state with NaN.
    dt = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
    s.idleTime += dt;
    // Ending a timer at its length keeps the fractions in PoseAngles below 1; otherwise the recoil
    // would turn into a push the other way.
    auto advance = [dt](std::optional<float>& timer, float length) {
        if (!timer) return;
        *timer += dt;
        if (*timer >= length) timer.reset();
    };
    // Running timers advance before triggers are read, so a motion started in this step begins at
    // exactly 0.
    advance(s.swingSeconds, kSwingSeconds);
    advance(s.recoilSeconds, kRecoilSeconds);
    advance(s.hitSeconds, kHitSeconds);

    if (animator) Resolve(*animator);
    const bool run = animator && Bool(*animator, kRun);
    // "Dead_0" wins when both flags are set.
    const int dead = !animator ? 0 : Bool(*animator, kDead0) ? 1 : Bool(*animator, kDead1) ? 2 : 0;
    // Restarts the fall on dying, on changing sides and on coming back to life.
    if (dead != s.deadSide) s.deadSeconds = 0.0f;
    s.deadSide = dead;
    if (dead) s.deadSeconds += dt;

    const float target = run && !dead ? 1.0f : 0.0f;
    // The clamp limits the change per step and also stops it at the target: with dt 0.05 the blend
    // moves by at most 0.3, and a full change takes a sixth of a second.
    s.runBlend += std::clamp(target - s.runBlend, -kRunBlendRate * dt, kRunBlendRate * dt);
    // The phase stands still once the blend reaches 0, so the next run picks up the stride there.
    // Wrapping at a full turn keeps the float precise over long play.
    if (s.runBlend > 0.0f) s.runPhase = std::fmod(s.runPhase + dt * 2.0f * kPi * kStridesPerSecond, 2.0f * kPi);

    s.held = held_;
    // Repeated here because Step can be called without OnUpdate; when the hierarchy is unchanged
    // it costs one comparison.
    LookUp();
    // Each source overrides the one before: the designer-set item, then the held model, then the
    // gun flags, with the automatic gun ahead of the pistol.
    if (heldModel_) s.held = heldModel_->item;
    s.fists = false;
    if (animator) {
        if (Bool(*animator, kAutogun)) s.held = HeldItem::Autogun;
        else if (Bool(*animator, kPistol)) s.held = HeldItem::Pistol;
        s.fists = Bool(*animator, kFists);
        // Every trigger is looked at each step so that its count stays current.
        const bool handAtaka = Fired(*animator, 0);
        const bool handFite = Fired(*animator, 1);
        const bool shootPistol = Fired(*animator, 2);
        const bool shootAutogan = Fired(*animator, 3);
        const bool hitTrigger = Fired(*animator, 4);
        const bool damageProps = Fired(*animator, 5);
        // Combined only after both calls. Writing the calls themselves around || would skip the
        // second when the first fired, and its trigger would then start another swing a step
        // later.
        const bool swing = handAtaka || handFite;
        const bool shot = shootPistol || shootAutogan;
        const bool hit = hitTrigger || damageProps;
        // A new trigger restarts a motion that is still playing.
        if (swing) s.swingSeconds = 0.0f;
        if (shot) s.recoilSeconds = 0.0f;
        if (hit) s.hitSeconds = 0.0f;
    }
}

}  // namespace engine
