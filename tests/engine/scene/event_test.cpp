// The listener rules of engine::Event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/runtime.h"

namespace {

// Both globals outlive a single test, which is why the fixture empties them around each one.
std::vector<std::string> g_heard;
engine::Event<int> g_event;

class Listener : public engine::ComponentOf<Listener> {
public:
    std::string name;
    void Hear(int v) { g_heard.push_back(name + std::to_string(v)); }
    void Other(int v) { g_heard.push_back(name + "o" + std::to_string(v)); }
    // Subscribes a newcomer and removes itself while being raised.
    void Meddle(int v) {
        g_heard.push_back("meddle" + std::to_string(v));
        // Neither change affects the raise in progress. The new Hear entry stays silent until the
        // next raise, which then logs "m2" and no "meddle2".
        g_event.Unsubscribe(this, &Listener::Meddle);
        g_event.Subscribe(this, &Listener::Hear);
    }
};

void Free(int v) { g_heard.push_back("free" + std::to_string(v)); }

class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_heard.clear();
        g_event.Clear();
    }
    // Runs before the member rt is destroyed, so the global event holds no entries for listeners
    // that die with the runtime.
    void TearDown() override { g_event.Clear(); }
    engine::Runtime rt;
    Listener* Make(const std::string& name) {
        auto* l = rt.CreateObject(name)->AddComponent<Listener>();
        l->name = name;
        return l;
    }
};

TEST_F(EventTest, OrderDoubleSubscriptionAndRemovalOfEveryEntry) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    EXPECT_FALSE(g_event.HasListeners());
    g_event.Raise(0);  // no listeners: nothing happens
    g_event.Subscribe(a, &Listener::Hear);
    g_event.Subscribe(&Free);
    g_event.Subscribe(b, &Listener::Hear);
    g_event.Subscribe(a, &Listener::Hear);
    g_event.Subscribe(a, &Listener::Other);
    g_event.Raise(1);
    // Calls follow subscription order, and a method subscribed twice is heard twice: "a1" comes
    // both before and after "b1".
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a1", "free1", "b1", "a1", "ao1"}));
    g_heard.clear();
    g_event.Unsubscribe(a, &Listener::Hear);  // both entries, not the other method
    g_event.Unsubscribe(&Free);
    g_event.Raise(2);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"b2", "ao2"}));
}

TEST_F(EventTest, DestroyedListenersAreSkipped) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    g_event.Subscribe(a, &Listener::Hear);
    g_event.Subscribe(b, &Listener::Hear);
    // Destroy only marks the object. The Frame below completes it, so the raise after that finds a
    // gone.
    rt.Destroy(&a->Object());
    rt.Frame(0.01f);
    g_event.Raise(3);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"b3"}));
    // ListenerCount counts entries, including those of destroyed listeners, while HasListeners
    // asks whether a live one remains. With a gone and b alive they give 2 and true; once b is
    // gone too, 2 and false.
    EXPECT_EQ(g_event.ListenerCount(), 2u);
    EXPECT_TRUE(g_event.HasListeners());
    // Entries stay, but nobody is left to hear a raise.
    rt.Destroy(&b->Object());
    rt.Frame(0.01f);
    EXPECT_EQ(g_event.ListenerCount(), 2u);
    EXPECT_FALSE(g_event.HasListeners());
    g_event.Subscribe(&Free);
    EXPECT_TRUE(g_event.HasListeners());
}

TEST_F(EventTest, ChangesDuringARaiseApplyAtTheNextRaise) {
    Listener* m = Make("m");
    g_event.Subscribe(m, &Listener::Meddle);
    g_event.Raise(1);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"meddle1"}));
    g_heard.clear();
    g_event.Raise(2);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"m2"}));
}

}  // namespace
