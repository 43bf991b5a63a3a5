/*
 * Fixes the order in which a world wakes, starts, updates, disables and destroys components. A
 * probe component writes its one-off callbacks to a shared log and counts its per-frame ones, and
 * the tests compare both after stepping World::Frame by hand. Awake and OnEnable run inside the
 * call that adds or activates a component, Start waits for the next frame, and destruction
 * finishes at a frame's end. The log is global, so the fixture clears it before each test.
 */
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vx;

namespace
{
std::vector<std::string> g_Log;

class Probe : public ComponentT<Probe>
{
public:
    explicit Probe(std::string i_Tag = "p") : m_Tag(std::move(i_Tag))
    {
        // A component gets per-frame callbacks only for the phases it asks for, so overriding
        // Update is not enough without this call.
        SetUpdatePhases(k_PhaseUpdate | k_PhaseFixedUpdate | k_PhaseLateUpdate);
    }
    void Awake() override { g_Log.push_back(m_Tag + ".Awake"); }
    void OnEnable() override { g_Log.push_back(m_Tag + ".OnEnable"); }
    void Start() override { g_Log.push_back(m_Tag + ".Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { g_Log.push_back(m_Tag + ".OnDisable"); }
    void OnDestroy() override { g_Log.push_back(m_Tag + ".OnDestroy"); }
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    Handle<GameObject> other;
    // Instantiate calls this on the copy so that a handle into the template's hierarchy is turned
    // to the matching copied object.
    void RemapReferences(const ReferenceMap& i_Map) override { i_Map.Fix(other); }

private:
    std::string m_Tag;
};

class LifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override { g_Log.clear(); }
    World world;
};
} // namespace

TEST_F(LifecycleTest, AwakeAndEnableRunAtOnceStartBeforeFirstUpdate)
{
    GameObject* go = world.CreateObject("a");
    Probe* p = go->AddComponent<Probe>("a");
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    EXPECT_EQ(p->updates, 0);
    world.Frame(1.0f / 60);
    EXPECT_EQ(g_Log.back(), "a.Start");
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(p->lateUpdates, 1);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation)
{
    GameObject* go = world.CreateObject("a");
    go->SetActive(false);
    go->AddComponent<Probe>("a");
    // Adding a component to an inactive object runs no callbacks; Awake is put off until the first
    // activation.
    EXPECT_TRUE(g_Log.empty());
    go->SetActive(true);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    // The second activation enables again but does not repeat Awake, which runs once in a
    // component's life.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildren)
{
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent->transform());
    child->AddComponent<Probe>("c");
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // A child's own flag is untouched by its parent, so reactivating the parent can bring the
    // child back as it was.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(g_Log.back(), "c.OnDisable");
}

TEST_F(LifecycleTest, DestroyDisablesAtOnceAndFreesAtEndOfFrame)
{
    GameObject* go = world.CreateObject("a");
    go->AddComponent<Probe>("a");
    Handle<GameObject> h(go);
    world.Destroy(go);
    EXPECT_FALSE(h) << "a destroyed object tests as absent at once";
    // Only OnDisable has run so far; OnDestroy and the freeing of memory wait for the end of the
    // frame below.
    EXPECT_EQ(g_Log.back(), "a.OnDisable");
    EXPECT_EQ(world.Find("a"), nullptr);
    world.Frame(1.0f / 60);
    EXPECT_EQ(g_Log.back(), "a.OnDestroy");
    EXPECT_EQ(world.LiveObjectCount(), 0u);
    // The slot is reused by a new object; the old handle must not see it.
    world.CreateObject("b");
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime)
{
    GameObject* go = world.CreateObject("a");
    Probe* p = go->AddComponent<Probe>("a");
    for (int i = 0; i < 60; ++i)
        world.Frame(1.0f / 60);
    EXPECT_EQ(p->fixedUpdates, 50); // 1 s at 0.02 s
    world.time().timeScale = 0.0f;
    for (int i = 0; i < 60; ++i)
        world.Frame(1.0f / 60);
    EXPECT_EQ(p->fixedUpdates, 50);
    // Update still runs with time stopped: 60 frames before and 60 after make 120, while the fixed
    // steps stay at 50.
    EXPECT_EQ(p->updates, 120);
}

TEST_F(LifecycleTest, InstantiateCopiesHierarchyAndFixesInnerReferences)
{
    GameObject* tpl = world.CreateTemplate("figure");
    GameObject* part = world.CreateTemplateChild("part", tpl);
    part->transform()->SetLocalPosition({1, 2, 3});
    Probe* tp = tpl->AddComponent<Probe>("t");
    tp->other = Handle<GameObject>(part);
    EXPECT_TRUE(g_Log.empty()) << "templates never wake";

    GameObject* holder = world.CreateObject("holder");
    GameObject* copy = world.Instantiate(tpl, holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->Parent(), holder->transform());
    Probe* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    // Without the remapping, the copy would still point at the template's own part.
    EXPECT_NE(cp->other.Get(), part);
    EXPECT_EQ(cp->other.Get(), copy->FindChild("part"));
    EXPECT_EQ(cp->other->transform()->LocalPosition(), glm::vec3(1, 2, 3));
    // Only the root carries a probe, so one pair of entries shows that the copy woke and the
    // template did not.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}

TEST_F(LifecycleTest, FindSkipsInactiveAndFindsByType)
{
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b", a->transform());
    b->AddComponent<Probe>("b");
    EXPECT_EQ(world.Find("b"), b);
    EXPECT_NE(world.FindObjectOfType<Probe>(), nullptr);
    a->SetActive(false);
    EXPECT_EQ(world.Find("a"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    // Passing true includes inactive objects in the search.
    EXPECT_NE(world.FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateJoinsNextFrame)
{
    struct Spawner : ComponentT<Spawner>
    {
        Spawner() { SetUpdatePhases(k_PhaseUpdate); }
        void Update() override
        {
            // The check keeps it to one probe, since Update runs again in the second frame.
            if (!spawned)
                spawned = gameObject()->AddComponent<Probe>("late");
        }
        Probe* spawned = nullptr;
    };
    Spawner* s = world.CreateObject("s")->AddComponent<Spawner>();
    world.Frame(1.0f / 60);
    ASSERT_NE(s->spawned, nullptr);
    // The new component missed the update pass it was created in, so the list being walked does
    // not grow under the loop.
    EXPECT_EQ(s->spawned->updates, 0);
    world.Frame(1.0f / 60);
    EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyMarkedRoots)
{
    GameObject* kept = world.CreateObject("kept");
    kept->SetKeepAcrossLoads(true);
    world.CreateObject("dropped");
    // The callback fills the new scene after the unmarked roots are gone.
    world.LoadScene([](World& w) { w.CreateObject("fresh"); });
    EXPECT_EQ(world.Find("kept"), kept);
    EXPECT_EQ(world.Find("dropped"), nullptr);
    EXPECT_NE(world.Find("fresh"), nullptr);
}

// Each component remembers its entry in the per-frame lists; compaction after a frame moves
// the entries, so a later disable must still find the right one (and only that one).
TEST_F(LifecycleTest, DisablingAfterTheListsWereCompactedStopsExactlyThatComponent)
{
    std::vector<Probe*> probes;
    for (int i = 0; i < 5; ++i)
        probes.push_back(world.CreateObject("p" + std::to_string(i))->AddComponent<Probe>());
    world.Frame(1.0f / 60);
    probes[1]->SetEnabled(false);
    world.Frame(1.0f / 60); // compacts: probes 2..4 move up one entry
    probes[3]->SetEnabled(false);
    probes[1]->SetEnabled(true); // back at the end of the lists
    world.Frame(1.0f / 60);
    probes[4]->SetEnabled(false);
    // Disabled before its first Start: it leaves the pending starts too.
    Probe* fresh = world.CreateObject("fresh")->AddComponent<Probe>();
    fresh->SetEnabled(false);
    world.Frame(1.0f / 60);
    const std::vector<int> updates = {probes[0]->updates, probes[1]->updates, probes[2]->updates,
                                      probes[3]->updates, probes[4]->updates};
    // Frame by frame: the first updates all five; the second skips probe 1; the third skips probe
    // 3 and has probe 1 back; the fourth skips probes 3 and 4. That gives 4, 3, 4, 2 and 3.
    EXPECT_EQ(updates, (std::vector<int>{4, 3, 4, 2, 3}));
    EXPECT_EQ(probes[1]->lateUpdates, 3);
    EXPECT_EQ(fresh->updates, 0);
    // Enabling probe 1 again did not start it twice, and fresh, which logs under the same default
    // tag, never started.
    EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "p.Start"), 5);
}
