// Component look-ups remember what they found (which concrete types are a
// given type, and the scene's answer per type): the answers must stay those
// of a fresh search through every change of the scene.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"

namespace {

class Body : public engine::ComponentOf<Body> {};
class Limb : public Body {
public:
    std::unique_ptr<engine::Component> NewOfSameType() const override { return std::make_unique<Limb>(); }
};
class Other : public engine::ComponentOf<Other> {};

TEST(LookUps, TypeTestsAnswerAsTheClassTreeDoes) {
    engine::SceneObject o("Thing");
    auto* other = o.AddComponent<Other>();
    auto* limb = o.AddComponent<Limb>();
    auto* body = o.AddComponent<Body>();
    // Twice over: the second round is answered from what the first learnt.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(o.GetComponent<Body>(), limb);
        EXPECT_EQ(o.GetComponent<Limb>(), limb);
        EXPECT_EQ(o.GetComponent<Other>(), other);
        EXPECT_EQ(o.GetComponents<Body>(), (std::vector<Body*>{limb, body}));
        EXPECT_EQ(o.GetComponents<Limb>(), (std::vector<Limb*>{limb}));
        EXPECT_EQ(o.GetComponents<const Other>(), (std::vector<const Other*>{other}));
        EXPECT_EQ(engine::ComponentAs<Limb>(body), nullptr);
        EXPECT_EQ(engine::ComponentAs<Body>(other), nullptr);
        EXPECT_EQ(engine::ComponentAs<engine::Component>(other), other);
    }
}

TEST(LookUps, SceneSearchesFollowEveryChange) {
    testing_support::LogCapture log;
    engine::Runtime rt;
    auto templ = std::make_unique<engine::SceneObject>("Template");
    templ->AddComponent<Limb>();

    auto bodies = [&] { return rt.FindObjectsOfType<Body>(); };
    engine::SceneObject* a = rt.CreateObject("A");
    EXPECT_EQ(rt.FindObjectOfType<Body>(), nullptr);
    EXPECT_TRUE(bodies().empty());

    auto* first = a->AddComponent<Body>();
    EXPECT_EQ(rt.FindObjectOfType<Body>(), first);
    EXPECT_EQ(bodies(), (std::vector<Body*>{first}));

    // A copy at the root registers its components without any change of
    // activity or parents.
    auto* copied = static_cast<Body*>(rt.Instantiate(*templ)->GetComponent<Limb>());
    EXPECT_EQ(bodies(), (std::vector<Body*>{first, copied}));
    EXPECT_EQ(rt.FindObjectsOfType<Limb>().size(), 1u);

    a->SetActive(false);
    EXPECT_EQ(rt.FindObjectOfType<Body>(), copied);
    EXPECT_EQ(bodies(), (std::vector<Body*>{copied}));
    a->SetActive(true);
    EXPECT_EQ(bodies(), (std::vector<Body*>{first, copied}));

    rt.Destroy(first);
    EXPECT_EQ(bodies().size(), 2u) << "destroys wait for the end of the frame";
    rt.Frame(0.01f);
    EXPECT_EQ(bodies(), (std::vector<Body*>{copied}));

    rt.Destroy(&copied->Object());
    rt.Frame(0.01f);
    EXPECT_EQ(rt.FindObjectOfType<Body>(), nullptr);
    EXPECT_TRUE(rt.FindObjectsOfType<Limb>().empty());
}

}  // namespace
