/*
 * Puts a character figure through simulated frames and checks the state it reports and the shapes
 * it emits. The fixture hangs an animator and a figure on one object owned by a runtime; a test
 * sets flags or triggers on the animator, runs frames so that the figure takes them in, then reads
 * State() or the positions of the pieces. Posture is judged from piece centres against loose
 * limits, so small changes to the body's proportions pass while a wrong pose does not. One test
 * calls Step() directly instead, to choose which animator the figure reads.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/render/character_figure.h"
#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Vec3;

class CharacterFigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        o_ = rt_.CreateObject("Hero");
        anim_ = o_->AddComponent<engine::Animator>();
        figure_ = o_->AddComponent<engine::CharacterFigure>();
    }
    // AppendPieces adds to the list it is given, so each call starts from an empty one. The result
    // is a snapshot: it does not follow the figure through later frames.
    std::vector<engine::ShapePiece> Pieces() const {
        std::vector<engine::ShapePiece> out;
        figure_->AppendPieces(out);
        return out;
    }
    // The last column of the model matrix is its translation, so a piece's size and rotation do
    // not enter into it.
    static Vec3 Centre(const engine::ShapePiece& p) { return Vec3(p.model[3]); }
    // The highest piece (the top of the head) of the figure as it stands.
    std::size_t TopIndex() const {
        // An index rather than a piece, so that a test can find the head again once the figure
        // lies down and the head is no longer highest. This relies on the pieces keeping their
        // order from pose to pose.
        const auto pieces = Pieces();
        return static_cast<std::size_t>(std::max_element(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
                                            return Centre(a).y < Centre(b).y;
                                        }) - pieces.begin());
    }
    // How far apart the lower legs are along the walking direction.
    float StrideSpread() const {
        // The bounds start inverted so that the first low piece sets both. Pieces centred above
        // 0.5 are skipped, which keeps swinging arms out of the measure.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& p : Pieces()) {
            if (Centre(p).y > 0.5f) continue;
            lo = std::min(lo, Centre(p).z);
            hi = std::max(hi, Centre(p).z);
        }
        return hi - lo;
    }

    // Declared before the runtime and so destroyed after it: lines logged while the runtime shuts
    // down still meet a live capture. The raw pointers below belong to the runtime's objects and
    // are not deleted here.
    testing_support::LogCapture log_;
    engine::Runtime rt_;
    engine::SceneObject* o_ = nullptr;
    engine::Animator* anim_ = nullptr;
    engine::CharacterFigure* figure_ = nullptr;
};

// The top is the centre of the highest piece, so it lies a little under the full height. Doubling
// it with a height of 3.6 implies a default of 1.8. No frame runs after SetLook: the new look must
// show in the very next list of pieces.
TEST_F(CharacterFigureTest, StandsUprightToItsHeightAndScalesWithIt) {
    rt_.RunFrames(2);
    float top = 0.0f, bottom = 1e9f;
    for (const auto& p : Pieces()) {
        top = std::max(top, Centre(p).y);
        bottom = std::min(bottom, Centre(p).y);
    }
    EXPECT_NEAR(top, 1.72f, 0.05f);
    EXPECT_LT(bottom, 0.1f);
    engine::FigureLook tall;
    tall.height = 3.6f;
    figure_->SetLook(tall);
    float tallTop = 0.0f;
    for (const auto& p : Pieces()) tallTop = std::max(tallTop, Centre(p).y);
    EXPECT_NEAR(tallTop, top * 2.0f, 0.05f);
}

TEST_F(CharacterFigureTest, RunningSwingsTheLegsAndStoppingBringsThemTogether) {
    rt_.RunFrames(10);
    EXPECT_LT(StrideSpread(), 0.4f);
    anim_->SetBool("Run", true);
    float widest = 0.0f;
    // The legs pass each other in every stride, so a single frame might catch them together. The
    // widest spread over 30 frames, half a second, is what shows the swing.
    for (int i = 0; i < 30; ++i) {
        rt_.RunFrames(1);
        widest = std::max(widest, StrideSpread());
    }
    EXPECT_GT(widest, 0.6f);
    anim_->SetBool("Run", false);
    rt_.RunFrames(30);
    // Compared exactly: the blend has to arrive at zero within the 30 frames, not just come close
    // to it.
    EXPECT_EQ(figure_->State().runBlend, 0.0f);
    EXPECT_LT(StrideSpread(), 0.4f);
}

TEST_F(CharacterFigureTest, DeadFiguresFallOnTheSideTheirFlagSaysAndRiseWhenCleared) {
    const std::size_t top = TopIndex();
    const auto standing = Pieces();
    struct Case {
        const char* flag;
        // Multiplying the head's z by this sign lets one comparison serve both falls: a head at z
        // -1.5 under Dead_0 gives 1.5, which passes the 1.4 limit.
        float headZSign;  // the figure faces +z: on its back the head lies behind
    };
    for (const Case c : {Case{"Dead_0", -1.0f}, Case{"Dead_1", 1.0f}}) {
        anim_->SetBool(c.flag, true);
        rt_.RunFrames(6);  // 0.1 s: still going down
        EXPECT_GT(Centre(Pieces()[top]).y, 1.0f) << c.flag;
        rt_.RunFrames(60);
        const auto lying = Pieces();
        ASSERT_EQ(lying.size(), standing.size());
        EXPECT_LT(Centre(lying[top]).y, 0.5f) << c.flag;
        EXPECT_GT(Centre(lying[top]).z * c.headZSign, 1.4f) << c.flag;
        anim_->SetBool(c.flag, false);
        // One frame is enough to stand again; unlike the fall, rising has no motion of its own.
        rt_.RunFrames(1);
        EXPECT_GT(Centre(Pieces()[top]).y, 1.6f) << c.flag;
    }
}

TEST_F(CharacterFigureTest, GunFlagsPutTheGunInFrontAndTheDesignersToolShowsOtherwise) {
    auto inFront = [&] {
        int n = 0;
        // Each comparison adds 0 or 1, so this counts the pieces well ahead of the body at chest
        // height or above. The bare figure must give 0 for the later counts to mean a gun.
        for (const auto& p : Pieces()) n += Centre(p).z > 0.55f && Centre(p).y > 1.1f;
        return n;
    };
    rt_.RunFrames(1);
    EXPECT_EQ(inFront(), 0);
    const std::size_t bare = Pieces().size();

    anim_->SetBool("Idel_Pistol", true);
    rt_.RunFrames(1);
    EXPECT_EQ(figure_->State().held, engine::HeldItem::Pistol);
    EXPECT_GT(inFront(), 0);

    // The automatic gun wins over the pistol.
    anim_->SetBool("Aidel_Autogan", true);
    rt_.RunFrames(1);
    EXPECT_EQ(figure_->State().held, engine::HeldItem::Autogun);

    // Both gun flags go down first, since a raised one would decide what is held before SetHeld
    // could.
    anim_->SetBool("Idel_Pistol", false);
    anim_->SetBool("Aidel_Autogan", false);
    figure_->SetHeld(engine::HeldItem::Tool);
    rt_.RunFrames(1);
    EXPECT_EQ(figure_->State().held, engine::HeldItem::Tool);
    EXPECT_GT(Pieces().size(), bare);
}

// Sets a trigger after the figure's update, so the animator consumes it
// before the figure could see it set.
class LateTrigger : public engine::ComponentOf<LateTrigger> {
public:
    void OnLateUpdate() override {
        if (fire) GetComponent<engine::Animator>()->SetTrigger("HandAtaka");
        fire = false;
    }
    bool fire = false;
};

TEST_F(CharacterFigureTest, ATriggerConsumedInItsOwnFrameStillPlaysItsMotionOnce) {
    auto* late = o_->AddComponent<LateTrigger>();
    rt_.RunFrames(1);
    // The second frame sets the trigger late and the animator clears it in the same frame, so
    // neither the trigger nor a swing is visible afterwards. The figure must still learn of it and
    // start the swing in the third frame.
    late->fire = true;
    rt_.RunFrames(1);
    EXPECT_FALSE(anim_->GetTrigger("HandAtaka"));
    EXPECT_FALSE(figure_->State().swingSeconds.has_value());
    rt_.RunFrames(1);
    ASSERT_TRUE(figure_->State().swingSeconds.has_value());
    // The cast drops any fraction of a frame and the added one makes up for it, so the whole swing
    // has passed: 0.5 s would give 31 frames.
    rt_.RunFrames(static_cast<int>(engine::kSwingSeconds * 60.0f) + 1);
    EXPECT_FALSE(figure_->State().swingSeconds.has_value()) << "the swing plays once";

    // Two triggers in one frame must both start their motions; neither replaces the other.
    anim_->SetTrigger("ShootPistol");
    anim_->SetTrigger("Hit");
    rt_.RunFrames(1);
    EXPECT_TRUE(figure_->State().recoilSeconds.has_value());
    EXPECT_TRUE(figure_->State().hitSeconds.has_value());
}

// The figure keeps where its parameters are in an animator's list: another
// animator with as many parameters, in another order, is read afresh.
TEST_F(CharacterFigureTest, StepsReadWhicheverAnimatorTheyAreGiven) {
    engine::SceneObject* other = rt_.CreateObject("Other");
    auto* runner = other->AddComponent<engine::Animator>();
    auto* fallen = other->AddComponent<engine::Animator>();
    runner->SetBool("Run", true);
    runner->SetTrigger("Hit");
    fallen->SetBool("Dead_0", true);
    fallen->SetTrigger("HandAtaka");
    auto* figure = rt_.CreateObject("Puppet")->AddComponent<engine::CharacterFigure>();
    // Step is called by hand and no frame runs in between, so the second call meets a different
    // animator with nothing else changed. Positions remembered from the runner would read the
    // wrong parameters here.
    figure->Step(runner, 0.1f);
    EXPECT_GT(figure->State().runBlend, 0.0f);
    EXPECT_EQ(figure->State().deadSide, 0);
    EXPECT_TRUE(figure->State().hitSeconds.has_value());
    EXPECT_FALSE(figure->State().swingSeconds.has_value());
    figure->Step(fallen, 0.1f);
    EXPECT_EQ(figure->State().deadSide, 1);
    EXPECT_TRUE(figure->State().swingSeconds.has_value());
}

TEST_F(CharacterFigureTest, APausedGameFreezesTheFigure) {
    anim_->SetBool("Run", true);
    rt_.RunFrames(10);
    const float phase = figure_->State().runPhase;
    // Frames still run at time scale zero but no game time passes. Run stays set, so only the
    // stopped clock can hold the phase still.
    rt_.GetClock().SetTimeScale(0.0f);
    rt_.RunFrames(10);
    EXPECT_EQ(figure_->State().runPhase, phase);
}

TEST_F(CharacterFigureTest, AFigureWithoutAnimatorJustStands) {
    engine::SceneObject* plain = rt_.CreateObject("Statue");
    auto* f = plain->AddComponent<engine::CharacterFigure>();
    rt_.RunFrames(5);
    EXPECT_EQ(f->State().deadSide, 0);
    EXPECT_EQ(f->State().runBlend, 0.0f);
    std::vector<engine::ShapePiece> pieces;
    f->AppendPieces(pieces);
    EXPECT_GT(pieces.size(), 10u);
}

TEST_F(CharacterFigureTest, AnActiveHeldModelChildPutsItsToolInTheHandAndGunFlagsStillWin) {
    engine::SceneObject* axe = rt_.CreateObject("Axe", o_);
    axe->AddComponent<engine::HeldModel>()->item = engine::HeldItem::Axe;
    engine::SceneObject* hammer = rt_.CreateObject("Hammer", o_);
    hammer->AddComponent<engine::HeldModel>()->item = engine::HeldItem::Hammer;
    // An inactive model must not count, or two tools would compete for the hand.
    hammer->SetActive(false);
    rt_.RunFrames(1);
    EXPECT_EQ(figure_->State().held, engine::HeldItem::Axe);
    const std::size_t withAxe = Pieces().size();

    axe->SetActive(false);
    hammer->SetActive(true);
    rt_.RunFrames(1);
    EXPECT_EQ(figure_->State().held, engine::HeldItem::Hammer);
    hammer->SetActive(false);
    rt_.RunFrames(1);
    EXPECT_EQ(figure_->State().held, engine::HeldItem::Nothing);
    EXPECT_EQ(Pieces().size(), withAxe - 2) << "handle and blade gone";

    hammer->SetActive(true);
    // The hammer stays active here, so the pistol has to win over it rather than fill an empty
    // hand.
    anim_->SetBool("Idel_Pistol", true);
    rt_.RunFrames(1);
    EXPECT_EQ(figure_->State().held, engine::HeldItem::Pistol);

    // The model is looked up again whenever the hierarchy changes.
    anim_->SetBool("Idel_Pistol", false);
    rt_.Destroy(hammer);
    rt_.RunFrames(2);
    EXPECT_EQ(figure_->State().held, engine::HeldItem::Nothing) << "a destroyed model is let go";
    // The child gets a frame of its own before the model is added. The figure has then already
    // seen the new child without a tool, and adding the component alone must make it look again.
    engine::SceneObject* hand = rt_.CreateObject("Hand", o_);
    rt_.RunFrames(1);
    hand->AddComponent<engine::HeldModel>()->item = engine::HeldItem::Pickaxe;
    rt_.RunFrames(1);
    EXPECT_EQ(figure_->State().held, engine::HeldItem::Pickaxe) << "a model added to a child is taken up";
}

}  // namespace
