/*
 * Exercises how a singleton component comes into being, rejects copies and outlives scene loads,
 * using a small manager that counts its own wake-ups. Each test builds its own world first,
 * because Instance creates its object in the current world when none exists. The last test covers
 * the manager registry, which changes the process-wide log switch as it wakes and therefore has to
 * put it back.
 */
#include "sdk/core/Singleton.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "sdk/core/ManagersBase.h"

#include <gtest/gtest.h>

namespace TavroGamesSDKSlim
{
// A manager of the test's own, in the SDK namespace so its full name is predictable.
class ProbeManager : public Singleton<ProbeManager>
{
public:
    // The base wake-up runs first and registers the instance. The counter then shows how often
    // this override ran on the surviving object.
    void OnAwakeEvent() override
    {
        Singleton::OnAwakeEvent();
        ++awakes;
    }
    int awakes = 0;
};
} // namespace TavroGamesSDKSlim

using namespace TavroGamesSDKSlim;

TEST(Singleton, InstanceCreatesANamedObjectAndWakesItOnce)
{
    vx::World world;
    EXPECT_TRUE(ProbeManager::IsInstanceNull());
    ProbeManager* m = ProbeManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->Name(), "[Singleton] TavroGamesSDKSlim::ProbeManager");
    EXPECT_EQ(m->awakes, 1);
    // Creation on demand does not mark the manager as kept; the tests below ask for that with
    // setDontDestroyOnLoad.
    EXPECT_FALSE(m->DontDestroyLoad);
    EXPECT_EQ(ProbeManager::Instance(), m);
    EXPECT_FALSE(ProbeManager::IsInstanceNull());
}

TEST(Singleton, ADuplicateFromASceneLoadDestroysItsWholeObjectBeforeWaking)
{
    vx::World world;
    vx::GameObject* first = world.CreateObject("Keep");
    ProbeManager* kept = first->AddComponent<ProbeManager>();
    kept->setDontDestroyOnLoad();
    kept->awakes = 42; // state the copy must not replace

    // A handle is used instead of a raw pointer because the object is destroyed during the load,
    // and the handle then tests false.
    vx::Handle<vx::GameObject> duplicate;
    world.LoadScene(
        [&](vx::World& w)
        {
            vx::GameObject* again = w.CreateObject("KeepAgain");
            again->AddComponent<ProbeManager>();
            duplicate = vx::Handle<vx::GameObject>(again);
        });
    EXPECT_FALSE(duplicate);
    // One frame runs after the load, so the checks below also hold once a frame's work has been
    // done.
    world.Frame(1.0f / 60);
    EXPECT_EQ(ProbeManager::Instance(), kept);
    EXPECT_EQ(kept->awakes, 42);
    EXPECT_EQ(world.FindObjectsOfType<ProbeManager>(true).size(), 1u);
}

TEST(Singleton, AKeptManagerUnderAParentMovesToTheRoot)
{
    vx::World world;
    vx::GameObject* parent = world.CreateObject("Parent");
    vx::GameObject* child = world.CreateObject("Child", parent->transform());
    // The parent stays at its default place, so the local position equals the world position, and
    // moving to the root must preserve it.
    child->transform()->SetLocalPosition({1, 2, 3});
    ProbeManager* m = child->AddComponent<ProbeManager>();
    m->setDontDestroyOnLoad();
    EXPECT_EQ(child->transform()->Parent(), nullptr);
    EXPECT_EQ(child->transform()->Position(), glm::vec3(1, 2, 3));
    // An empty scene removes the parent. The manager survives only because its object was detached
    // from that parent beforehand.
    world.LoadScene({});
    EXPECT_EQ(ProbeManager::Instance(), m);
    EXPECT_EQ(world.Find("Parent"), nullptr);
}

TEST(Managers, RegistrySwitchesTheEngineLogOffAndLeadsToTheSameManagers)
{
    // The log is switched on first, so the silence below can only come from the registry waking
    // up.
    vx::Log::SetEnabled(true);
    vx::World world;
    vx::GameObject* root = world.CreateObject("Managers");
    Managers* registry = root->AddComponent<Managers>();
    // The count is taken after the registry is added, so anything printed during its wake-up does
    // not affect the comparison.
    const long before = vx::Log::PrintedCount();
    vx::Log::Error("this must not print");
    vx::Log::Warning("nor this");
    EXPECT_EQ(vx::Log::PrintedCount(), before);
    EXPECT_EQ(Managers::Instance(), registry);
    vx::Log::SetEnabled(true); // other suites in this binary print normally
}
