/*
 * Checks how a camera rig frames a group of points, by running world frames and projecting the
 * points back through the camera. The fixture builds the rig, the group and the follow target in
 * one World; each test then sets a window size or changes members, steps a frame, and reads the
 * framing count and the camera or dolly position. Extent turns the projected points into one
 * number, which the tests compare with the rig's margin. The rig does its work inside
 * World::Frame, so a change shows up after the next frame, not at once.
 */
#include "platform/render/CameraRig.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTargetGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{

constexpr float k_Dt = 1.0f / 60;

// A tall portrait box of four points, seen through a rig tilted a little downwards.
struct CameraRigTest : ::testing::Test
{
    vx::World world;
    vx::CameraRig* rig = nullptr;
    vx::CameraTargetGroup* group = nullptr;
    vx::Camera* camera = nullptr;
    vx::Transform* target = nullptr;
    vx::Transform* dolly = nullptr;
    // Extent projects this array and not the member transforms, so a test that replaces a member
    // must change the matching entry here too.
    std::array<glm::vec3, 4> points{glm::vec3(0, 7.2f, -1.1f), glm::vec3(0.6f, -4.2f, 0),
                                    glm::vec3(-4.9f, 3, -1.1f), glm::vec3(4.9f, 3, -1.1f)};

    void SetUp() override
    {
        // The chain is Rig, Gimbal, Dolly, Camera. The target, the group and the points are
        // created outside it, so moving the rig does not move what it frames.
        vx::GameObject* root = world.CreateObject("Rig");
        vx::GameObject* gimbal = world.CreateObject("Gimbal", root->transform());
        gimbal->transform()->SetLocalEuler({3, 0, 0});
        dolly = world.CreateObject("Dolly", gimbal->transform())->transform();
        camera = world.CreateObject("Camera", dolly)->AddComponent<vx::Camera>();
        camera->Settings().fieldOfView = 42;
        target = world.CreateObject("Target")->transform();
        group = world.CreateObject("Group")->AddComponent<vx::CameraTargetGroup>();
        for (int i = 0; i < 4; ++i)
        {
            vx::Transform* p = world.CreateObject("Point")->transform();
            p->SetPosition(points[static_cast<std::size_t>(i)]);
            group->SetMember(i, p);
        }
        rig = root->AddComponent<vx::CameraRig>();
        rig->SetCamera(camera);
        rig->SetGroup(group);
        rig->SetFollowTarget(target);
        rig->SetGimbal(gimbal->transform());
        rig->SetDolly(dolly);
    }
    void Resize(int i_Width, int i_Height)
    {
        world.screen().width = i_Width;
        world.screen().height = i_Height;
    }
    // The largest of the points' distances from the view centre, as a fraction of the half
    // width or half height (1 is the window's edge); fails if a point is behind the camera.
    float Extent()
    {
        const glm::vec2 size(static_cast<float>(world.screen().width),
                             static_cast<float>(world.screen().height));
        float extent = 0;
        for (const glm::vec3& p : points)
        {
            const glm::vec3 s = camera->WorldToScreenPoint(p);
            // EXPECT is used because ASSERT returns without a value and would not compile in a
            // function that returns a float.
            EXPECT_GT(s.z, camera->Settings().nearClip);
            // In a window 540 wide, a point at x = 540 gives (540 - 270) / 270 = 1, and one at the
            // centre gives 0.
            const glm::vec2 n = (glm::vec2(s) - size * 0.5f) / (size * 0.5f);
            extent = std::max({extent, std::abs(n.x), std::abs(n.y)});
        }
        return extent;
    }
};

TEST_F(CameraRigTest, FramesTheMembersTightlyAtEveryAspectAndAgainOnResize)
{
    struct Size
    {
        int width, height;
    };
    int framings = 0;
    // The first two sizes share the 9:16 aspect, so the second step shows that a new size alone
    // frames again. The other two are landscape and square.
    for (const Size s : {Size{540, 960}, Size{1080, 1920}, Size{1280, 720}, Size{960, 960}})
    {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        Resize(s.width, s.height);
        world.Frame(k_Dt);
        EXPECT_EQ(rig->FramingCount(), ++framings) << "a resize frames again";
        // Inside the margin, and touching it on the limiting axis.
        EXPECT_LE(Extent(), 1.0f - vx::CameraRig::k_DefaultMargin + 1e-3f);
        EXPECT_GT(Extent(), 1.0f - vx::CameraRig::k_DefaultMargin - 0.02f);
    }
    world.Frame(k_Dt);
    EXPECT_EQ(rig->FramingCount(), framings) << "an unchanged window and group frame nothing";
}

TEST_F(CameraRigTest, FollowsTheTargetsHeightBetweenFramings)
{
    Resize(540, 960);
    world.Frame(k_Dt);
    const glm::vec3 before = camera->transform()->Position();
    // The highest point is at 7.2 and the lowest at -4.2, so the middle is 1.5.
    EXPECT_NEAR(target->Position().y, (7.2f - 4.2f) * 0.5f, 1e-4f) << "framing centres the target on the box";
    // This moves the target from 1.5 to -1.5 without touching the group or the window. The camera
    // has to follow by the same -3 while the framing count stays at 1.
    target->SetPosition(target->Position() + glm::vec3(0, -3, 0));
    world.Frame(k_Dt);
    EXPECT_EQ(rig->FramingCount(), 1);
    const glm::vec3 moved = camera->transform()->Position() - before;
    EXPECT_NEAR(moved.y, -3, 1e-4f);
    EXPECT_NEAR(moved.x, 0, 1e-4f);
    EXPECT_NEAR(moved.z, 0, 1e-4f);

    // New members frame again.
    points[1].y = -8;
    vx::Transform* lower = world.CreateObject("Lower")->transform();
    lower->SetPosition(points[1]);
    // Slot 1 held the lowest point, so the box now spans -8 to 7.2, a height of 15.2 where it was
    // 11.4.
    group->SetMember(1, lower);
    world.Frame(k_Dt);
    EXPECT_EQ(rig->FramingCount(), 2);
    EXPECT_LE(Extent(), 1.0f - vx::CameraRig::k_DefaultMargin + 1e-3f);
}

TEST_F(CameraRigTest, WithoutALiveMemberNothingMoves)
{
    // The slots are cleared before the first frame, so no earlier framing can have moved the
    // dolly.
    for (int i = 0; i < 4; ++i)
        group->SetMember(i, nullptr);
    const glm::vec3 before = dolly->LocalPosition();
    world.Frame(k_Dt);
    EXPECT_EQ(rig->FramingCount(), 0);
    // The comparison has no tolerance, so even a tiny shift of the dolly fails.
    EXPECT_EQ(dolly->LocalPosition(), before);
}

} // namespace
