// Trigger volumes and probes: entry and exit on the fixed step, switched-off probes, scaled
// and destroyed volumes, listeners that switch bodies while being called.
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerProbe.h"
#include "platform/physics/TriggerVolume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vx;

namespace
{

constexpr float k_Dt = 1.0f / 50.0f; // one fixed step per frame

// GoogleTest builds a new fixture for each test, so every test starts with an empty world and an
// empty log. The log keeps enters and exits in one list, which lets a test check their order as
// well as their number.
struct TriggerFixture : ::testing::Test
{
    World world;
    std::vector<std::string> log;

    // i_Size is the full edge length, not the half extent: size 2 at the origin spans -1 to 1 on
    // each axis.
    TriggerVolume* MakeBox(const std::string& i_Name, const glm::vec3& i_Pos, const glm::vec3& i_Size)
    {
        GameObject* go = world.CreateObject(i_Name);
        go->transform()->SetLocalPosition(i_Pos);
        auto* v = go->AddComponent<TriggerVolume>();
        v->SetBox(glm::vec3(0.0f), i_Size);
        return v;
    }
    TriggerProbe* MakeProbe(const glm::vec3& i_Pos)
    {
        GameObject* go = world.CreateObject("Probe");
        go->transform()->SetLocalPosition(i_Pos);
        auto* p = go->AddComponent<TriggerProbe>();
        // Small against the boxes used here, so the probe's position alone decides whether it
        // touches them.
        p->SetRadius(0.1f);
        p->OnTriggerEnter.AddFn([this](TriggerVolume* v)
                                { log.push_back("enter " + v->gameObject()->Name()); });
        p->OnTriggerExit.AddFn([this](TriggerVolume* v)
                               { log.push_back("exit " + v->gameObject()->Name()); });
        return p;
    }
    void Step() { world.Frame(k_Dt); }
};

TEST_F(TriggerFixture, EntryAndExitAreReportedOnceOnTheFixedStep)
{
    MakeBox("A", glm::vec3(0.0f), glm::vec3(2.0f));
    TriggerProbe* probe = MakeProbe(glm::vec3(-5, 0, 0));
    // The probe at x = -5 is clear of the box, whose near face is at x = -1, so this step has
    // nothing to report.
    Step();
    EXPECT_TRUE(log.empty());

    probe->transform()->SetLocalPosition(glm::vec3(-0.5f, 0, 0));
    EXPECT_TRUE(log.empty()) << "nothing is reported outside the fixed step";
    // The first step reports the entry; the second shows that a contact which merely lasts is not
    // reported again.
    Step();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter A"}));

    probe->transform()->SetLocalPosition(glm::vec3(5, 0, 0));
    Step();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "exit A"}));
}

TEST_F(TriggerFixture, SwitchedOffProbeReportsNothingAndReEntersWhenSwitchedOnInside)
{
    MakeBox("A", glm::vec3(0.0f), glm::vec3(2.0f));
    TriggerProbe* probe = MakeProbe(glm::vec3(0.0f));
    Step();
    ASSERT_EQ(log, (std::vector<std::string>{"enter A"}));

    probe->SetEnabled(false);
    probe->transform()->SetLocalPosition(glm::vec3(0.5f, 0, 0));
    Step();
    Step();
    EXPECT_EQ(log.size(), 1u) << "no exit while switched off";

    probe->SetEnabled(true);
    // The probe never left A, yet switching it on counts as a new entry. The step after this one
    // adds nothing, because the contact is known again.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter A"}));
    Step();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TriggerFixture, VolumeLeftWhileSwitchedOffReportsItsExitWhenSwitchedOn)
{
    MakeBox("A", glm::vec3(0.0f), glm::vec3(2.0f));
    // B spans x = 2 to 4 and A spans -1 to 1, so the probe moved to x = 3 is in B only.
    MakeBox("B", glm::vec3(3, 0, 0), glm::vec3(2.0f));
    TriggerProbe* probe = MakeProbe(glm::vec3(0.0f));
    Step();
    probe->SetEnabled(false);
    probe->transform()->SetLocalPosition(glm::vec3(3, 0, 0));
    Step();
    probe->SetEnabled(true);
    // The contact with A was kept while the probe was off and is compared with the new position
    // here. The exit must come before the entry into B.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "exit A", "enter B"}));
}

TEST_F(TriggerFixture, ScaledBoxAndSphereFollowTheirTransform)
{
    // A range volume stretched along x and z, as turrets scale theirs.
    TriggerVolume* box = MakeBox("Box", glm::vec3(0.0f), glm::vec3(1.0f));
    // Half extents become 0.5 * 6 = 3 on x and z and stay 0.5 on y, so x = 2.9 is inside and 3.2
    // outside.
    box->transform()->SetLocalScale(glm::vec3(6, 1, 6));
    EXPECT_TRUE(box->Overlaps(glm::vec3(2.9f, 0, 2.9f), 0.0f));
    EXPECT_FALSE(box->Overlaps(glm::vec3(3.2f, 0, 0), 0.0f));
    // The radius widens the test: 3.2 - 0.25 = 2.95 is within the face at 3.
    EXPECT_TRUE(box->Overlaps(glm::vec3(3.2f, 0, 0), 0.25f));
    EXPECT_FALSE(box->Overlaps(glm::vec3(0, 0.7f, 0), 0.0f)) << "y keeps its size";

    GameObject* go = world.CreateObject("Sphere");
    go->transform()->SetLocalPosition(glm::vec3(10, 0, 0));
    go->transform()->SetLocalScale(glm::vec3(2.0f));
    auto* sphere = go->AddComponent<TriggerVolume>();
    sphere->SetSphere(glm::vec3(0.0f), 1.0f);
    EXPECT_TRUE(sphere->Overlaps(glm::vec3(11.9f, 0, 0), 0.0f));
    // World radius is 1 * 2 = 2. The offset (1.5, 1.5) is about 2.12 long, so it lies outside the
    // sphere though inside its bounding box.
    EXPECT_FALSE(sphere->Overlaps(glm::vec3(11.5f, 1.5f, 0), 0.0f));
    EXPECT_TRUE(sphere->Overlaps(glm::vec3(12.1f, 0, 0), 0.2f));

    // Moving the volume moves its bounds.
    go->transform()->SetLocalPosition(glm::vec3(20, 0, 0));
    // No step has run since the move, so the overlap test and the bounds must follow the transform
    // at once.
    EXPECT_FALSE(sphere->Overlaps(glm::vec3(11.9f, 0, 0), 0.0f));
    glm::vec3 lo, hi;
    sphere->WorldBounds(lo, hi);
    EXPECT_FLOAT_EQ(lo.x, 18.0f);
    EXPECT_FLOAT_EQ(hi.x, 22.0f);
}

TEST_F(TriggerFixture, SwitchedOffOrDestroyedVolumeIsForgottenSilently)
{
    TriggerVolume* a = MakeBox("A", glm::vec3(0.0f), glm::vec3(2.0f));
    // B spans x = -0.5 to 1.5, so the probe at the origin is in both volumes.
    TriggerVolume* b = MakeBox("B", glm::vec3(0.5f, 0, 0), glm::vec3(2.0f));
    TriggerProbe* probe = MakeProbe(glm::vec3(0.0f));
    Step();
    ASSERT_EQ(log.size(), 2u);
    a->gameObject()->SetActive(false);
    world.Destroy(b->gameObject());
    Step();
    Step();
    EXPECT_EQ(log.size(), 2u);
    // Silence alone could hide stale contacts; a count of zero shows that both volumes were
    // dropped.
    EXPECT_EQ(probe->ContactCount(), 0u);

    a->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(log.back(), "enter A");
}

TEST_F(TriggerFixture, ListenerSwitchingTheProbeOffStopsFurtherReportsOfThatStep)
{
    MakeBox("A", glm::vec3(0.0f), glm::vec3(2.0f));
    MakeBox("B", glm::vec3(0.0f), glm::vec3(3.0f));
    TriggerProbe* probe = MakeProbe(glm::vec3(0.0f));
    // Both boxes hold the probe, so two entries are due in one step. The first one runs this
    // listener, and the second must then go unreported, whichever box it is.
    probe->OnTriggerEnter.AddFn([probe](TriggerVolume*) { probe->SetEnabled(false); });
    Step();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(probe->Enabled());
}

TEST_F(TriggerFixture, FixedStepsFollowTheClockNotTheFrames)
{
    MakeBox("A", glm::vec3(0.0f), glm::vec3(2.0f));
    TriggerProbe* probe = MakeProbe(glm::vec3(-5, 0, 0));
    world.Frame(0.02f);
    probe->transform()->SetLocalPosition(glm::vec3(0.0f));
    // A frame too short for a fixed step reports nothing yet.
    world.Frame(0.005f);
    EXPECT_TRUE(log.empty());
    // The short frame's 0.005 s is below the 0.02 s step; with this frame 0.025 s have passed,
    // enough for the step that sees the probe inside.
    world.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter A"}));
}

} // namespace
