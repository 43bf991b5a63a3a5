/*
 * Drives whole worlds frame by frame with fixed time steps, starts tweens through the Tweens
 * factories and checks the values they write, the callbacks they run and what their handles
 * report. The factories take no world: a tween goes to the engine of the current world, so a World
 * must exist first, and a test that makes a local one works in that one. World::Frame then steps
 * the tweens. Targets and counters are mostly locals passed by pointer or captured by reference,
 * so they have to stay alive as long as a tween can still write to them. Expected numbers come
 * from counting frames, where a tween started between frames gets a whole step in the next frame.
 */
#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vx;

namespace
{
// At this step 60 frames make one second, so Frames(30) below means half a second.
constexpr float k_Dt = 1.0f / 60.0f;

// Compares each component separately and strictly, so a NaN in a component makes the check fail.
bool Near(const glm::vec3& a, const glm::vec3& b, float i_Eps = 1e-4f)
{
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(i_Eps)));
}
// A quaternion and its negation are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so 0.99999 accepts
// about half a degree of difference.
bool SameRotation(const glm::quat& a, const glm::quat& b)
{
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

class TweenTest : public ::testing::Test
{
protected:
    void Frames(int i_Count, float i_Dt = k_Dt)
    {
        for (int i = 0; i < i_Count; ++i)
            world.Frame(i_Dt);
    }

    // The order of these members matters: initialisers run in declaration order, and the object
    // needs the world just as the transform pointer needs the object.
    World world;
    GameObject* go = world.CreateObject("subject");
    Transform* tr = go->transform();
};

// Starts a tween in a chosen frame and phase and records the frame it completes in.
class Starter : public ComponentT<Starter>
{
public:
    // Asks for both phases because the phase to start in is set only after the component has been
    // added.
    Starter() { SetUpdatePhases(k_PhaseUpdate | k_PhaseLateUpdate); }
    void Update() override { StartIf(k_PhaseUpdate); }
    void LateUpdate() override { StartIf(k_PhaseLateUpdate); }
    // Phase and frame must both match, so the tween starts once at most. With k_PhaseNone neither
    // caller matches, and the test calls Start itself.
    void StartIf(std::uint8_t i_Phase)
    {
        if (i_Phase == phase && Time::FrameCount() == frame)
            Start(this);
    }
    // Static and public so that a test can also start the tween outside any phase. The tween holds
    // a pointer to value and the callback holds i_Self, so the component has to outlive the tween.
    static void Start(Starter* i_Self)
    {
        i_Self->tween = Tweens::Float(&i_Self->value, 1.0f, i_Self->duration)
                            .SetDelay(i_Self->delay)
                            .SetEase(EaseType::Linear)
                            .OnComplete([i_Self] { i_Self->completedIn = Time::FrameCount(); });
    }
    std::uint8_t phase = k_PhaseNone; // none: started before the first frame
    // Compared with Time::FrameCount(), which reads 1 during a world's first frame.
    std::int64_t frame = 0;
    float duration = 0.5f;
    float delay = 0.0f;
    float value = 0.0f;
    // A negative number means not completed yet; the frame loop in the timing test relies on that
    // to know when to stop.
    std::int64_t completedIn = -1;
    Tween tween;
};
} // namespace

// ---- kinds ------------------------------------------------------------------------------------

TEST_F(TweenTest, EveryKindReachesItsEndValue)
{
    // Holds the destinations for the kinds that do not act on a transform. A new one is made for
    // each case, so no case sees the result of another; alpha starts at 1 to give a fade to zero
    // some distance to cover.
    struct Values
    {
        float f = 0.0f;
        int i = 0;
        glm::vec2 v2{0.0f};
        glm::vec3 v3{0.0f};
        glm::vec4 v4{0.0f};
        float alpha = 1.0f;
        int calls = 0;
    };
    // A row is a pair of captureless lambdas stored as function pointers: one starts the tween,
    // the other tests the end state. The started tween must last exactly one second, because the
    // shared loop below expects it to be running after 59 frames and complete after 60.
    struct Case
    {
        const char* name;
        Tween (*start)(Transform*, Values&);
        bool (*reached)(const Transform*, const Values&);
    };
    const Case cases[] = {
        {"Move",
         [](Transform* t, Values&) {
             return Tweens::Move(t, {1, 2, 3}, 1);
         },
         [](const Transform* t, const Values&)
         {
             return Near(t->Position(), {1, 2, 3});
         }},
        {"MoveY",
         [](Transform* t, Values&)
         {
             // Gives x and z values of their own, so the check also proves that a one-axis move
             // leaves the other axes alone.
             t->SetPosition({4, 0, 5});
             return Tweens::MoveY(t, 7, 1);
         },
         [](const Transform* t, const Values&)
         {
             return Near(t->Position(), {4, 7, 5});
         }},
        {"LocalMove",
         [](Transform* t, Values&) {
             return Tweens::LocalMove(t, {1, 2, 3}, 1);
         },
         [](const Transform* t, const Values&)
         {
             return Near(t->LocalPosition(), {1, 2, 3});
         }},
        {"Jump",
         [](Transform* t, Values&) {
             return Tweens::Jump(t, {3, 1, 0}, 2.0f, 2, 1);
         },
         [](const Transform* t, const Values&)
         {
             // The jump height must have gone back to nothing by the end, leaving exactly the
             // target position.
             return Near(t->Position(), {3, 1, 0});
         }},
        {"Scale",
         [](Transform* t, Values&) {
             return Tweens::Scale(t, {2, 3, 4}, 1);
         },
         [](const Transform* t, const Values&)
         {
             return Near(t->LocalScale(), {2, 3, 4});
         }},
        {"PunchScale",
         [](Transform* t, Values&) { return Tweens::PunchScale(t, glm::vec3(0.5f), 1, 7, 0.66f); },
         [](const Transform* t, const Values&)
         {
             // A punch is an offset that dies away, so the end value is the scale the object
             // started with.
             return Near(t->LocalScale(), {1, 1, 1});
         }},
        {"Rotate quaternion",
         [](Transform* t, Values&)
         { return Tweens::Rotate(t, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), 1); },
         [](const Transform* t, const Values&)
         {
             return SameRotation(t->Rotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
         }},
        {"Rotate Euler", [](Transform* t, Values&) { return Tweens::Rotate(t, glm::vec3(0, 90, 0), 1); },
         [](const Transform* t, const Values&)
         {
             return SameRotation(t->Rotation(), glm::quat(glm::radians(glm::vec3(0, 90, 0))));
         }},
        {"LocalRotate beyond 360",
         [](Transform* t, Values&)
         { return Tweens::LocalRotate(t, glm::vec3(0, 450, 0), 1, eRotateMode::Beyond360); },
         [](const Transform* t, const Values&)
         {
             // 450 degrees is one full turn plus 90, and as a final orientation only the 90
             // remains.
             return SameRotation(t->LocalRotation(), glm::quat(glm::radians(glm::vec3(0, 90, 0))));
         }},
        {"LocalRotate quaternion",
         [](Transform* t, Values&)
         { return Tweens::LocalRotate(t, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)), 1); },
         [](const Transform* t, const Values&)
         {
             return SameRotation(t->LocalRotation(), glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
         }},
        {"LookAt",
         [](Transform* t, Values&) { return Tweens::LookAt(t, t->Position() + glm::vec3(0, 3, 4), 1); },
         [](const Transform* t, const Values&)
         {
             // The offset (0, 3, 4) has length 5, so the unit direction is (0, 0.6, 0.8). It is a
             // world direction although the parent is turned by 90 degrees.
             return Near(t->Forward(), {0, 0.6f, 0.8f});
         }},
        {"LookAt horizontal",
         [](Transform* t, Values&) { return Tweens::LookAt(t, t->Position() + glm::vec3(4, 3, 0), 1, true); },
         [](const Transform* t, const Values&)
         {
             // The horizontal flag drops the height from the offset: (4, 3, 0) becomes (4, 0, 0),
             // and so (1, 0, 0). Up has to stay vertical, which a tilted look would break.
             return Near(t->Forward(), {1, 0, 0}) && Near(t->Up(), {0, 1, 0});
         }},
        {"Float pointer", [](Transform*, Values& v) { return Tweens::Float(&v.f, 5, 1); },
         [](const Transform*, const Values& v)
         {
             // Exact equality on purpose: the last step has to land on the end value itself, not
             // on an interpolated number close to it. The other plain values below are compared
             // the same way.
             return v.f == 5.0f;
         }},
        {"Float getter and setter",
         [](Transform*, Values& v)
         { return Tweens::Float([&v] { return v.f; }, [&v](float x) { v.f = x; }, 5, 1); },
         [](const Transform*, const Values& v)
         {
             return v.f == 5.0f;
         }},
        {"Float from and to",
         [](Transform*, Values& v) { return Tweens::Float(2, 5, 1, [&v](float x) { v.f = x; }); },
         [](const Transform*, const Values& v)
         {
             // This form has no getter; the start value 2 is handed over, so the 0 held in v.f
             // plays no part.
             return v.f == 5.0f;
         }},
        {"Int pointer", [](Transform*, Values& v) { return Tweens::Int(&v.i, 7, 1); },
         [](const Transform*, const Values& v)
         {
             return v.i == 7;
         }},
        {"Int setter", [](Transform*, Values& v) { return Tweens::Int(10, -3, 1, [&v](int x) { v.i = x; }); },
         [](const Transform*, const Values& v)
         {
             // Counts downwards and across zero, so rounding of negative whole numbers is covered
             // at the end value too.
             return v.i == -3;
         }},
        {"Vector2",
         [](Transform*, Values& v) {
             return Tweens::Vector2(&v.v2, {1, 2}, 1);
         },
         [](const Transform*, const Values& v)
         {
             return v.v2 == glm::vec2(1, 2);
         }},
        {"Vector3 setter",
         [](Transform*, Values& v)
         {
             return Tweens::Vector3([&v] { return v.v3; }, [&v](const glm::vec3& x) { v.v3 = x; },
                                    glm::vec3(1, 2, 3), 1);
         },
         [](const Transform*, const Values& v)
         {
             return v.v3 == glm::vec3(1, 2, 3);
         }},
        {"Vector4",
         [](Transform*, Values& v) {
             return Tweens::Vector4(&v.v4, {1, 0.5f, 0.25f, 1}, 1);
         },
         [](const Transform*, const Values& v)
         {
             return v.v4 == glm::vec4(1, 0.5f, 0.25f, 1);
         }},
        {"Fade pointer", [](Transform*, Values& v) { return Tweens::Fade(&v.alpha, 0, 1); },
         [](const Transform*, const Values& v)
         {
             return v.alpha == 0.0f;
         }},
        {"Fade setter",
         [](Transform*, Values& v)
         { return Tweens::Fade([&v] { return v.alpha; }, [&v](float a) { v.alpha = a; }, 0.25f, 1); },
         [](const Transform*, const Values& v)
         {
             return v.alpha == 0.25f;
         }},
        {"DelayedCall", [](Transform*, Values& v) { return Tweens::DelayedCall(1, [&v] { ++v.calls; }); },
         [](const Transform*, const Values& v)
         {
             // The loop below adds its own OnComplete to this tween. Both counters must reach one,
             // so the delayed function and the completion callback have to exist side by side.
             return v.calls == 1;
         }},
    };
    // The subject sits under a moved, turned and scaled parent so world and local differ.
    GameObject* parent = world.CreateObject("parent");
    // Position, turn and scale are all non-trivial, so a kind that confuses world with local space
    // misses its target. The Move row, for instance, must end at world (1, 2, 3) while the local
    // position is something else.
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalEuler({0, 90, 0});
    parent->transform()->SetLocalScale(glm::vec3(2.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* obj = world.CreateObject(c.name, parent->transform());
        Values values;
        Tween t = c.start(obj->transform(), values);
        int completed = 0;
        t.OnComplete([&completed] { ++completed; });
        // An assertion that stops the test, because a tween that did not start makes the frame
        // counts below meaningless.
        ASSERT_TRUE(t.IsActive());
        // 59/60 of a second is one step short of the end, and the single frame after it must
        // complete the tween. Together the two checks pin the completion to one exact frame.
        Frames(59);
        EXPECT_EQ(completed, 0);
        Frames(1);
        EXPECT_EQ(completed, 1);
        // Completion ends the tween within the same frame, so the handle is already inactive here
        // without another step.
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(c.reached(obj->transform(), values));
    }
}

TEST_F(TweenTest, InBetweenValuesFollowTheirKind)
{
    // Linear easing keeps progress equal to time. After 30 frames progress is 0.5, so x is 4 * 0.5
    // = 2 while the arc stands at its full height of 2.
    Tweens::Jump(tr, {4, 0, 0}, 2.0f, 1, 1).SetEase(EaseType::Linear);
    GameObject* b = world.CreateObject("b");
    // Half of 450 is 225 degrees. A tween that took the short way to the final orientation of 90
    // would be at 45 instead.
    Tweens::LocalRotate(b->transform(), glm::vec3(0, 450, 0), 1, eRotateMode::Beyond360)
        .SetEase(EaseType::Linear);
    GameObject* c = world.CreateObject("c");
    Tweens::PunchScale(c->transform(), glm::vec3(1.0f), 1, 1, 1).SetEase(EaseType::Linear);
    Frames(30);
    EXPECT_TRUE(Near(tr->Position(), {2, 2, 0})) << "half way along, at the top of the arc";
    EXPECT_TRUE(SameRotation(b->transform()->LocalRotation(), glm::quat(glm::radians(glm::vec3(0, 225, 0)))))
        << "Euler angles turn as numbers, not the short way";
    // One vibration: the punch peaks at the full strength half way, then comes back.
    EXPECT_TRUE(Near(c->transform()->LocalScale(), {2, 2, 2}));
}

// ---- timing -----------------------------------------------------------------------------------

TEST_F(TweenTest, CompletesInTheFrameTheFrameTableGives)
{
    // The phase and frame say when the tween starts, and completesIn is the frame number its
    // completion callback must see. For k_PhaseNone the frame field is not used.
    struct Case
    {
        const char* name;
        std::uint8_t phase;
        std::int64_t frame;
        float delay;
        float duration;
        float dt;
        std::int64_t completesIn;
    };
    // The tween step runs after Update and before LateUpdate. Started in the update of frame 10, a
    // tween gets a zero step in that frame and 30 real steps in frames 11 to 40. Started in the
    // late update it misses the step of frame 10 and also ends in 40. With zero length the
    // difference shows: frame 10 against frame 11.
    const Case cases[] = {
        {"before the first frame", k_PhaseNone, 0, 0.0f, 0.5f, k_Dt, 30},
        {"in an update", k_PhaseUpdate, 10, 0.0f, 0.5f, k_Dt, 40},
        {"in a late update", k_PhaseLateUpdate, 10, 0.0f, 0.5f, k_Dt, 40},
        {"with a delay", k_PhaseUpdate, 10, 0.25f, 0.25f, k_Dt, 40},
        {"zero length in an update", k_PhaseUpdate, 10, 0.0f, 0.0f, k_Dt, 10},
        {"zero length in a late update", k_PhaseLateUpdate, 10, 0.0f, 0.0f, k_Dt, 11},
        // 0.02f is a little below 0.02: fifty of them still make a second.
        {"deltas that round down", k_PhaseNone, 0, 0.0f, 1.0f, 0.02f, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world per case restarts the frame count, which is why completesIn can be an
        // absolute number.
        World w;
        Starter* s = w.CreateObject("starter")->AddComponent<Starter>();
        s->phase = c.phase;
        s->frame = c.frame;
        s->delay = c.delay;
        s->duration = c.duration;
        if (c.phase == k_PhaseNone)
            Starter::Start(s);
        // Sixty frames exceed the largest expected number, 50, so the loop ends even if the tween
        // does not complete; completedIn is then still -1 and the comparison fails.
        for (int i = 0; i < 60 && s->completedIn < 0; ++i)
            w.Frame(c.dt);
        EXPECT_EQ(s->completedIn, c.completesIn);
        EXPECT_EQ(s->value, 1.0f);
    }
}

TEST_F(TweenTest, FirstStepOfATweenStartedInUpdateIsZero)
{
    Starter* s = go->AddComponent<Starter>();
    s->phase = k_PhaseUpdate;
    s->frame = 10;
    Frames(10);
    // Being active proves that the tween was started in the tenth frame, so the zero below means a
    // step without time and not a missing tween.
    EXPECT_TRUE(s->tween.IsActive());
    EXPECT_EQ(s->value, 0.0f);
    Frames(1);
    // One step of 1/60 s in a tween of 0.5 s is a progress of 1/30.
    EXPECT_NEAR(s->value, 1.0f / 30.0f, 1e-6f);
    // A zero-length fade finishes in the next tween phase, never inside the call.
    float alpha = 0.0f;
    bool done = false;
    Tweens::Fade(&alpha, 1.0f, 0.0f).OnComplete([&done] { done = true; });
    // Callers can rely on this order: the factory returns before anything is written or called, so
    // callbacks attached to the returned handle are not too late even at zero length.
    EXPECT_FALSE(done);
    EXPECT_EQ(alpha, 0.0f);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(alpha, 1.0f);
}

TEST_F(TweenTest, RealtimeTweensIgnoreTheTimeScale)
{
    // At scale zero a scaled tween gets no time at all, while real time goes on at 1/60 s per
    // frame.
    Time::SetTimeScale(0.0f);
    int scaledCalls = 0, realCalls = 0;
    float scaledValue = 0.0f, realValue = 0.0f;
    Tweens::DelayedCall(0.5f, [&scaledCalls] { ++scaledCalls; });
    // The trailing true asks for real time, as SetRealtime does for the value tween below.
    Tweens::DelayedCall(
        0.5f, [&realCalls] { ++realCalls; }, true);
    Tweens::Float(&scaledValue, 1.0f, 1.0f);
    Tweens::Float(&realValue, 1.0f, 1.0f).SetRealtime();
    Frames(30);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(scaledValue, 0.0f);
    // Half way through one second the default OutQuad ease gives about 0.75, comfortably above the
    // limit.
    EXPECT_GT(realValue, 0.5f);
    // Fifteen frames at double speed are 15 / 60 * 2 = 0.5 s of scaled time, just the length of
    // the call that has been standing still since the start.
    Time::SetTimeScale(2.0f);
    Frames(15);
    EXPECT_EQ(scaledCalls, 1);
}

// ---- loops, delay, start values -------------------------------------------------------------

TEST_F(TweenTest, LoopsRestartOrYoyoAndEndlessLoopsCompleteAtTheirLoopEnd)
{
    // The three tweens run side by side for the same time, so one frame count can be read against
    // all three loop settings.
    float restart = 0.0f, yoyo = 0.0f, endless = 0.0f;
    int restartDone = 0, yoyoDone = 0, endlessDone = 0;
    Tweens::Float(&restart, 1.0f, 1.0f)
        .SetEase(EaseType::Linear)
        .SetLoops(3)
        .OnComplete([&] { ++restartDone; });
    Tweens::Float(&yoyo, 1.0f, 1.0f)
        .SetEase(EaseType::Linear)
        .SetLoops(2, eLoopType::Yoyo)
        .OnComplete([&] { ++yoyoDone; });
    Tween forever = Tweens::Float(&endless, 1.0f, 1.0f)
                        .SetEase(EaseType::Linear)
                        .SetLoops(-1, eLoopType::Yoyo)
                        .OnComplete([&] { ++endlessDone; });
    // A step of 0.25 is exact in binary, so the elapsed time gathers no rounding error and the
    // comparisons can be tight.
    Frames(5, 0.25f); // 1.25 s
    // 1.25 s is 0.25 s into the second loop. Restart counts up from zero again and reads 0.25; the
    // yoyo runs backwards and reads 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(restart, 0.25f);
    EXPECT_FLOAT_EQ(yoyo, 0.75f);
    Frames(3, 0.25f); // 2 s
    EXPECT_EQ(yoyoDone, 1);
    // An even number of yoyo loops finishes on a backward one, so the tween completes on its start
    // value and not on the end value it was given.
    EXPECT_FLOAT_EQ(yoyo, 0.0f);
    Frames(4, 0.25f); // 3 s
    EXPECT_EQ(restartDone, 1);
    EXPECT_FLOAT_EQ(restart, 1.0f);
    Frames(40, 0.25f); // 13 s
    EXPECT_TRUE(forever.IsActive());
    // At 13.25 s thirteen loops are done and the fourteenth is running. Even-numbered loops run
    // backwards, so completing here has to write 0.
    Frames(1, 0.25f); // 13.25 s: in a backward loop, so its end is the start value
    forever.Complete();
    EXPECT_EQ(endlessDone, 1);
    EXPECT_FLOAT_EQ(endless, 0.0f);
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, StartValuesAreTakenAfterTheDelayUnlessGivenAndRelativeAddsToThem)
{
    tr->SetLocalPosition({0, 0, 0});
    Tweens::LocalMove(tr, {10, 0, 0}, 1).SetEase(EaseType::Linear).SetDelay(0.5f);
    // 15 frames are 0.25 s, which is still inside the delay of 0.5 s.
    Frames(15);
    tr->SetLocalPosition({4, 0, 0}); // moved while the tween waits
    Frames(45);                      // 0.5 s into the move
    // The start is read when the delay ends, so the move runs from 4 to 10 and half way is 7. A
    // start taken at creation would give 5.
    EXPECT_TRUE(Near(tr->LocalPosition(), {7, 0, 0}));

    float f = 0.0f;
    Tweens::Float(&f, 10, 1).From(5.0f);
    EXPECT_EQ(f, 5.0f) << "the value jumps at once";
    GameObject* b = world.CreateObject("b");
    // Without an argument From swaps the roles: the given zero becomes the start and is applied at
    // once, and the scale the object had, 1, becomes the end.
    Tweens::Scale(b->transform(), glm::vec3(0.0f), 1).From();
    EXPECT_TRUE(Near(b->transform()->LocalScale(), {0, 0, 0}));
    int counter = 3;
    // Relative means the 4 is added to the start value of 3, so the tween ends at 7.
    Tweens::Int(&counter, 4, 1).SetRelative();
    Frames(60);
    EXPECT_EQ(f, 10.0f);
    EXPECT_TRUE(Near(b->transform()->LocalScale(), {1, 1, 1}));
    EXPECT_EQ(counter, 7);
}

// ---- sequences --------------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalAndCallbacks)
{
    // Callbacks write their names here, so the checks cover their order as well as their number.
    std::vector<std::string> log;
    float f = 0.0f;
    tr->SetLocalPosition({0, 0, 0});
    Tween seq = Tweens::Sequence();
    // Append puts the move at 0 to 1 s, and Join starts the scale together with it, at 0 to 0.5 s.
    // The interval extends the end to 1.5 s, where the callback is placed. Insert takes an
    // absolute time, so the float runs from 0.25 to 0.5 s and does not move the end.
    seq.Append(
           Tweens::LocalMoveX(tr, 1, 1).SetEase(EaseType::Linear).OnComplete([&] { log.push_back("move"); }))
        .Join(
            Tweens::Scale(tr, 2, 0.5f).SetEase(EaseType::Linear).OnComplete([&] { log.push_back("scale"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("call"); })
        .Insert(0.25f, Tweens::Float(&f, 1, 0.25f).SetEase(EaseType::Linear))
        .OnComplete([&] { log.push_back("done"); });
    // The total is the move plus the interval, 1 + 0.5; the joined and inserted tweens lie inside
    // that span.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    Frames(2, 0.25f); // 0.5 s
    EXPECT_TRUE(Near(tr->LocalPosition(), {0.5f, 0, 0}));
    EXPECT_TRUE(Near(tr->LocalScale(), {2, 2, 2}));
    EXPECT_FLOAT_EQ(f, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"scale"}));
    Frames(3, 0.25f); // 1.25 s
    EXPECT_EQ(log, (std::vector<std::string>{"scale", "move"}));
    Frames(1, 0.25f); // 1.5 s
    // The callback and the end of the sequence fall on the same moment, 1.5 s. What is inside the
    // sequence runs first, and its own completion last.
    EXPECT_EQ(log, (std::vector<std::string>{"scale", "move", "call", "done"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceLoopsReplayTheirChildren)
{
    int calls = 0;
    float f = 0.0f;
    // A restarting sequence has to rewind its child and arm its callback again for each loop,
    // while the yoyo sequence below has to play its child in reverse.
    Tween restart = Tweens::Sequence();
    restart.Append(Tweens::Float(&f, 1, 1).SetEase(EaseType::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3);
    float g = 0.0f;
    Tween yoyo = Tweens::Sequence();
    yoyo.Append(Tweens::Float(&g, 1, 1).SetEase(EaseType::Linear)).SetLoops(2, eLoopType::Yoyo);
    Frames(5, 0.25f); // 1.25 s
    // The callback sits at the end of a loop, at 1 s, so only the first of the three calls has
    // happened by 1.25 s.
    EXPECT_EQ(calls, 1);
    // The child reads 0.25 in the second loop, so it was taken back to its start value and did not
    // stay at 1.
    EXPECT_FLOAT_EQ(f, 0.25f);
    EXPECT_FLOAT_EQ(g, 0.75f);
    Frames(3, 0.25f); // 2 s
    EXPECT_FLOAT_EQ(g, 0.0f);
    EXPECT_FALSE(yoyo.IsActive());
    Frames(4, 0.25f); // 3 s
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(f, 1.0f);
    EXPECT_FALSE(restart.IsActive());
}

TEST_F(TweenTest, TweensInsideASequenceAreControlledThroughIt)
{
    float f = 0.0f;
    Tween child = Tweens::Float(&f, 1, 1).SetId(7);
    Tweens::Sequence().Append(child).SetId(8);
    EXPECT_TRUE(child.IsNested());
    // The id searches pass over nested tweens, so nothing is found although the child still
    // carries id 7.
    EXPECT_EQ(Tweens::KillById(7), 0);
    // A direct call through the handle is ignored as well. Taking a child out on its own would
    // leave a hole in the timeline of its sequence.
    child.Kill();
    EXPECT_TRUE(child.IsActive());
    EXPECT_FALSE(Tweens::IsTweeningById(7));
    EXPECT_TRUE(Tweens::IsTweeningById(8));
    // A started tween, or one already in a sequence, cannot join another.
    Tween other = Tweens::Sequence().Append(child);
    // The refused append adds no length, so the second sequence stays empty.
    EXPECT_EQ(other.Duration(), 0.0f);
    // Completing the parent carries its child to the end value and then ends both.
    Tweens::CompleteById(8);
    EXPECT_EQ(f, 1.0f);
    EXPECT_FALSE(child.IsActive());
}

// ---- controls ---------------------------------------------------------------------------------

TEST_F(TweenTest, ControlsByHandleIdAndTargetTouchOnlyTheirTweens)
{
    enum class eBy
    {
        Handle,
        Id,
        Target
    };
    // The order of these values is used below: Pause and everything after it leave the tween
    // alive, and the checks test for that with op >= eOp::Pause.
    enum class eOp
    {
        Kill,
        KillComplete,
        Complete,
        Pause,
        Toggle
    };
    for (eBy by : {eBy::Handle, eBy::Id, eBy::Target})
        for (eOp op : {eOp::Kill, eOp::KillComplete, eOp::Complete, eOp::Pause, eOp::Toggle})
        {
            // The tens digit is the way of addressing and the units digit the operation: 12 is Id
            // with Complete.
            SCOPED_TRACE(static_cast<int>(by) * 10 + static_cast<int>(op));
            World w;
            // Only the addresses of these two are used, as targets; their values are not read.
            int owner = 0, bystander = 0;
            float value = 0.0f, other = 0.0f;
            int completes = 0, kills = 0;
            Tween t = Tweens::Float(&value, 1, 1)
                          .SetEase(EaseType::Linear)
                          .SetId(5)
                          .SetTarget(&owner)
                          .OnComplete([&] { ++completes; })
                          .OnKill([&] { ++kills; });
            Tweens::Float(&other, 1, 1).SetEase(EaseType::Linear).SetId(6).SetTarget(&bystander);
            for (int i = 0; i < 30; ++i)
                w.Frame(k_Dt);
            // Handles have no search of their own, so the handle rounds look the tween up by
            // target.
            EXPECT_TRUE(by == eBy::Id ? Tweens::IsTweeningById(5) : Tweens::IsTweeningByTarget(&owner));
            // A lambda because the toggle case applies the same operation twice, once to pause and
            // once to resume.
            auto apply = [&](eOp i_Op)
            {
                switch (by)
                {
                case eBy::Handle:
                    if (i_Op == eOp::Kill)
                        t.Kill();
                    else if (i_Op == eOp::KillComplete)
                        t.Kill(true);
                    else if (i_Op == eOp::Complete)
                        t.Complete();
                    else if (i_Op == eOp::Pause)
                        t.Pause();
                    else
                        t.TogglePause();
                    break;
                case eBy::Id:
                    // The id and target forms return how many tweens they touched. One means that
                    // the second tween, with its own id and target, was left out.
                    EXPECT_EQ(i_Op == eOp::Kill           ? Tweens::KillById(5)
                              : i_Op == eOp::KillComplete ? Tweens::KillById(5, true)
                              : i_Op == eOp::Complete     ? Tweens::CompleteById(5)
                              : i_Op == eOp::Pause        ? Tweens::PauseById(5)
                                                          : Tweens::TogglePauseById(5),
                              1);
                    break;
                case eBy::Target:
                    EXPECT_EQ(i_Op == eOp::Kill           ? Tweens::KillByTarget(&owner)
                              : i_Op == eOp::KillComplete ? Tweens::KillByTarget(&owner, true)
                              : i_Op == eOp::Complete     ? Tweens::CompleteByTarget(&owner)
                              : i_Op == eOp::Pause        ? Tweens::PauseByTarget(&owner)
                                                          : Tweens::TogglePauseByTarget(&owner),
                              1);
                    break;
                }
            };
            apply(op);
            // Taken right after the operation and before more frames run, so a later difference
            // means that something still writes to the value.
            const float at = value;
            for (int i = 0; i < 10; ++i)
                w.Frame(k_Dt);
            switch (op)
            {
            case eOp::Kill:
                EXPECT_FALSE(t.IsActive());
                EXPECT_EQ(value, at);
                EXPECT_NEAR(value, 0.5f, 1e-4f);
                EXPECT_EQ(completes, 0);
                EXPECT_EQ(kills, 1);
                break;
            case eOp::KillComplete:
            case eOp::Complete:
                EXPECT_FALSE(t.IsActive());
                EXPECT_EQ(value, 1.0f);
                EXPECT_EQ(completes, 1);
                // The kill callback also runs for a tween that completes. It signals the end of
                // the tween in general and has to come exactly once.
                EXPECT_EQ(kills, 1);
                break;
            case eOp::Pause:
            case eOp::Toggle:
                EXPECT_TRUE(t.IsPaused());
                EXPECT_EQ(value, at);
                // A paused tween is resumed by Play through the same way of addressing, a toggled
                // one by a second toggle, so both ways back are covered.
                if (op == eOp::Pause)
                {
                    if (by == eBy::Handle)
                        t.Play();
                    else if (by == eBy::Id)
                        Tweens::PlayById(5);
                    else
                        Tweens::PlayByTarget(&owner);
                }
                else
                {
                    apply(eOp::Toggle);
                }
                w.Frame(k_Dt);
                EXPECT_TRUE(t.IsPlaying());
                // One frame after resuming, the value goes on from where it stood; the ten paused
                // frames are not made up for.
                EXPECT_GT(value, at);
                break;
            }
            // The second tween saw 30 + 10 frames, and one more in the rounds that tested
            // resuming. It therefore reaches 40/60 or 41/60.
            EXPECT_NEAR(other, 40.0f / 60.0f + (op >= eOp::Pause ? 1.0f / 60.0f : 0.0f), 1e-4f)
                << "the other tween runs on";
            EXPECT_EQ(Tweens::IsTweeningById(5), op >= eOp::Pause);
            EXPECT_EQ(Tweens::IsTweeningByTarget(&owner), op >= eOp::Pause);
        }
}

TEST_F(TweenTest, KillAllExceptKeepsTheReservedIds)
{
    float values[5] = {};
    // A mix of ids in the keep list, one outside it, and k_NoTweenId for a tween without an id.
    const TweenId ids[5] = {-100, -90, 1, -80, k_NoTweenId};
    Tween tweens[5];
    for (int i = 0; i < 5; ++i)
        tweens[i] = Tweens::Float(&values[i], 1, 1).SetId(ids[i]);
    Frames(1);
    // Five tweens less the three kept ids leaves two to kill.
    EXPECT_EQ(Tweens::KillAllExcept({-100, -90, 1}), 2);
    EXPECT_TRUE(tweens[1].IsActive()) << "id -90 survives a game reset";
    EXPECT_FALSE(tweens[3].IsActive()) << "id -80 does not";
    EXPECT_FALSE(tweens[4].IsActive()) << "nor a tween without an id";
    // Passing true completes the tweens before ending them, so the value below has jumped to 1
    // after a single frame of a one-second tween.
    EXPECT_EQ(Tweens::KillAll(true), 3);
    EXPECT_EQ(values[0], 1.0f);
    // The count is zero directly after the call, with no further frame needed to clear up.
    EXPECT_EQ(vx::TweenEngine::Of(world).ActiveCount(), 0);
}

// ---- safety -----------------------------------------------------------------------------------

TEST_F(TweenTest, CallbacksMayKillAndStartTweensDuringTheUpdate)
{
    float a = 0.0f, b = 0.0f, chained = 0.0f;
    // Declared before the callback that captures it by reference and assigned later; it must hold
    // the second tween by the time the callback first acts on it.
    Tween tb;
    int chainedDone = 0;
    Tween ta = Tweens::Float(&a, 1, 1);
    ta.OnUpdate(
        [&]
        {
            // With the default OutQuad ease a passes 0.2 in the seventh frame: 1 - (1 - 7/60)^2 is
            // about 0.22, after 0.19 in the sixth. The twelve frames below leave room for that.
            if (a > 0.2f)
            {
                tb.Kill(); // a later tween, not yet stepped this frame
                ta.Kill(); // itself, while its own callback runs
                Tweens::Float(0.0f, 1.0f, 0.0f, [&](float v) { chained = v; })
                    .OnComplete([&] { ++chainedDone; });
            }
        });
    tb = Tweens::Float(&b, 1, 1);
    Frames(12);
    // Stored to show that the killed tween writes nothing more in the five frames that follow.
    const float bAtKill = b;
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(chainedDone, 1) << "a zero-length tween started in a callback completes in the same pass";
    EXPECT_EQ(chained, 1.0f);
    Frames(5);
    EXPECT_EQ(b, bAtKill);

    // KillAll from inside a completion, and a stale handle to a recycled slot.
    int killedFromInside = 0;
    Tweens::DelayedCall(0.1f, [&] { killedFromInside = Tweens::KillAll(); });
    // Ten seconds long, so it cannot end by itself; only the KillAll in the delayed call can stop
    // it.
    Tween victim = Tweens::Float(&a, 5, 10);
    Frames(7);
    EXPECT_EQ(killedFromInside, 2) << "the victim, and the running delayed call itself";
    EXPECT_FALSE(victim.IsActive());
    // May take over storage that the killed tweens left, which makes the old handles below a real
    // test: they must not reach it.
    Tween fresh = Tweens::Float(&b, 5, 10);
    victim.Kill();
    ta.Kill();
    victim.SetId(3).OnComplete([] { FAIL() << "a stale handle reached a live tween"; });
    EXPECT_TRUE(fresh.IsActive());
    // The SetId through the old handle had no effect, or the id would be 3.
    EXPECT_EQ(fresh.Id(), k_NoTweenId);

    // A kill callback that starts a tween with the same id: the new one survives the kill.
    Tweens::Float(&a, 1, 1).SetId(9).OnKill([&] { Tweens::Float(&b, 1, 1).SetId(9); });
    // The tween started inside the callback is not counted, so a kill by id covers only what was
    // there when it began.
    EXPECT_EQ(Tweens::KillById(9), 1);
    EXPECT_TRUE(Tweens::IsTweeningById(9));
}

TEST_F(TweenTest, TweensOnADestroyedTargetDieSilently)
{
    int callbacks = 0;
    Tween move = Tweens::Move(tr, {5, 0, 0}, 1)
                     .OnComplete([&] { ++callbacks; })
                     .OnKill([&] { ++callbacks; })
                     .OnUpdate([&] { ++callbacks; });
    // A tween of one object's transform aimed at another object's component.
    GameObject* holder = world.CreateObject("holder");
    Starter* owner = holder->AddComponent<Starter>();
    GameObject* moved = world.CreateObject("moved");
    // SetTarget changes what the tween is found by, but it still writes to the transform of the
    // other object. It therefore has to end when either of the two goes away.
    Tween aimed = Tweens::LocalMove(moved->transform(), {1, 1, 1}, 1).SetTarget(owner);
    // A sequence keeps playing when one of its children loses its target.
    GameObject* child = world.CreateObject("child");
    float f = 0.0f;
    Tween seq = Tweens::Sequence()
                    .Append(Tweens::Scale(child->transform(), 3, 1))
                    .Join(Tweens::Float(&f, 1, 1).SetEase(EaseType::Linear));
    Frames(10);
    // The update callback has been counting during the ten frames, so the counter is cleared to
    // measure the destruction alone.
    callbacks = 0;
    world.Destroy(go);
    world.Destroy(moved);
    world.Destroy(child);
    // The tweens end inside Destroy itself, before another frame could write to a transform that
    // is gone.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(aimed.IsActive());
    EXPECT_TRUE(seq.IsActive());
    Frames(60);
    // Not even the kill callback runs when the target is destroyed, unlike an explicit Kill.
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(seq.IsActive());
    // 70 frames in total are more than the one second of the sequence; the joined float played to
    // its end although the appended scale had lost its object.
    EXPECT_EQ(f, 1.0f);
    // The owner's own destruction also ends tweens aimed at it.
    Tween byOwner = Tweens::Float(&f, 2, 1).SetTarget(owner);
    // Here only the component is destroyed, not its object, and that is enough to end a tween
    // aimed at it.
    world.Destroy(owner);
    EXPECT_FALSE(byOwner.IsActive());
    Frames(2);
    EXPECT_EQ(vx::TweenEngine::Of(world).ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingADelayedCallRunsItOnceAndKillingItDoesNot)
{
    int runs = 0, completes = 0;
    Tween pending = Tweens::DelayedCall(
                        2.0f, [&] { ++runs; }, true)
                        .OnComplete([&] { ++completes; });
    // Adds 100 where the other call adds 1, so a wrong total tells which of the two ran.
    Tween dropped = Tweens::DelayedCall(2.0f, [&] { runs += 100; });
    Frames(30);
    // At 0.5 s the call is not due for another 1.5 s, so completing it must run the function
    // early.
    pending.Complete();
    dropped.Kill();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(completes, 1);
    // The handle is spent by now, so a second Complete must do nothing.
    pending.Complete();
    // Brings the total to 150 frames or 2.5 s, past the moment when both calls would have been
    // due.
    Frames(120);
    EXPECT_EQ(runs, 1);
}

TEST_F(TweenTest, NestedSequencesPlayBackwardsInAYoyoAndStopWhenAChildKillsThem)
{
    float a = 0.0f, b = 0.0f;
    Tween inner = Tweens::Sequence()
                      .Append(Tweens::Float(&a, 1, 1).SetEase(EaseType::Linear))
                      .Append(Tweens::Float(&b, 1, 1).SetEase(EaseType::Linear));
    // A loop is the 0.5 s interval plus the 2 s inner sequence, so two loops take 5 s.
    Tween outer = Tweens::Sequence().AppendInterval(0.5f).Append(inner).SetLoops(2, eLoopType::Yoyo);
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    Frames(6, 0.25f); // 1.5 s: the inner sequence is 1 s in
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Frames(4, 0.25f); // 2.5 s: end of the forward loop
    EXPECT_FLOAT_EQ(b, 1.0f);
    Frames(3, 0.25f); // 3.25 s: 0.75 s back
    EXPECT_FLOAT_EQ(a, 1.0f);
    // 0.75 s back from 2.5 s is 1.75 s on the outer timeline, and 1.25 s on the inner one after
    // taking off the interval. So b is a quarter in, while a has not begun its way back.
    EXPECT_FLOAT_EQ(b, 0.25f);
    Frames(7, 0.25f); // 5 s: back at the start
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_FALSE(outer.IsActive());

    float c = 0.0f, d = 0.0f;
    int kills = 0;
    // Declared on its own because the callback below captures it by reference; the assignment is
    // finished long before the first frame can run that callback.
    Tween seq;
    seq = Tweens::Sequence()
              .Append(Tweens::Float(&c, 1, 0.5f).OnComplete([&] { seq.Kill(); }))
              .Append(Tweens::Float(&d, 1, 0.5f))
              .OnKill([&] { ++kills; });
    Frames(60);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(c, 1.0f);
    // The first child completes at 0.5 s and ends the whole sequence, so the second must not start
    // even though its time comes at that very moment.
    EXPECT_EQ(d, 0.0f);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(vx::TweenEngine::Of(world).ActiveCount(), 0);
}

// ---- running tweens that step apart from the creation order ------------------------------------
// A running tween without per-step callbacks, alone on its value, is stepped in a pass of its
// own grouped with tweens like it; these check that nothing it does can be told apart.

TEST_F(TweenTest, OfTwoTweensOnOneValueTheLaterWinsWhileBothRun)
{
    // The two flags give one of the tweens a target other than the value it writes. A shared value
    // must be recognised from what is written, not from the target alone.
    struct Case
    {
        const char* name;
        bool firstAimedElsewhere;
        bool secondAimedElsewhere;
    };
    const Case cases[] = {
        {"both aimed at the value", false, false},
        {"the first aimed elsewhere", true, false},
        {"the second aimed elsewhere", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        World w;
        int elsewhere = 0;
        float v = 0.0f;
        Tween first = Tweens::Float(&v, 10.0f, 2.0f).SetEase(EaseType::Linear);
        if (c.firstAimedElsewhere)
            first.SetTarget(&elsewhere);
        for (int i = 0; i < 20; ++i)
            w.Frame(k_Dt);
        Tween second = Tweens::Float(&v, -10.0f, 2.0f).SetEase(EaseType::Linear);
        if (c.secondAimedElsewhere)
            second.SetTarget(&elsewhere);
        for (int i = 0; i < 31; ++i)
            w.Frame(k_Dt);
        // The second took its start from the first's value in the frame it started (21).
        const float from = 10.0f * (21.0f / 60.0f) / 2.0f;
        // At frame 21 the first tween stands at 1.75. The second has had 31 steps of 1/60 s out of
        // 2 s, so v is 1.75 - 11.75 * 0.2583, about -1.29.
        EXPECT_NEAR(v, from + (-10.0f - from) * (31.0f / 60.0f) / 2.0f, 1e-4f);
        second.Kill();
        w.Frame(k_Dt);
        // The first tween kept its time while it was being overwritten: after 52 frames it writes
        // 10 * 0.8667 / 2, about 4.33, as if it had been alone.
        EXPECT_NEAR(v, 10.0f * (52.0f / 60.0f) / 2.0f, 1e-4f) << "the first writes again";
    }
}

TEST_F(TweenTest, RunningTweensOnTheirOwnValueFollowControlsAndOptionChanges)
{
    enum class eAction
    {
        PauseByHandle,
        PauseByTarget,
        ToggleById,
        SetEase,
        SetLoops,
        Complete,
        KillByTarget,
        DestroyTheObject,
    };
    for (eAction action :
         {eAction::PauseByHandle, eAction::PauseByTarget, eAction::ToggleById, eAction::SetEase,
          eAction::SetLoops, eAction::Complete, eAction::KillByTarget, eAction::DestroyTheObject})
    {
        SCOPED_TRACE(static_cast<int>(action));
        World w;
        GameObject* mover = w.CreateObject("mover");
        float v = 0.0f;
        int completes = 0;
        // No update callback and nothing else on v, so after 30 frames this is the kind of tween
        // that is stepped in a grouped pass. The action must still take effect at once.
        Tween t =
            Tweens::Float(&v, 1.0f, 1.0f).SetEase(EaseType::Linear).SetId(4).OnComplete([&] { ++completes; });
        // Five seconds is longer than the longest case, which takes 125 frames, so this tween can
        // end only through the destruction of its object.
        Tween move = Tweens::LocalMove(mover->transform(), {6, 0, 0}, 5.0f).SetEase(EaseType::Linear);
        for (int i = 0; i < 30; ++i)
            w.Frame(k_Dt);
        EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
        switch (action)
        {
        case eAction::PauseByHandle:
        case eAction::PauseByTarget:
        case eAction::ToggleById:
        {
            if (action == eAction::PauseByHandle)
                t.Pause();
            else if (action == eAction::PauseByTarget)
                EXPECT_EQ(Tweens::PauseByTarget(&v), 1);
            else
                EXPECT_EQ(Tweens::TogglePauseById(4), 1);
            for (int i = 0; i < 10; ++i)
                w.Frame(k_Dt);
            EXPECT_FLOAT_EQ(v, 0.5f);
            // The elapsed time stands still as well, so resuming goes on from frame 30 and the
            // next frame gives 31/60.
            EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
            t.Play();
            w.Frame(k_Dt);
            EXPECT_NEAR(v, 31.0f / 60.0f, 1e-5f);
            break;
        }
        case eAction::SetEase:
            t.SetEase(EaseType::InQuad);
            w.Frame(k_Dt);
            // A new ease is applied to the time already elapsed and does not restart the tween:
            // (31/60)^2 is about 0.267.
            EXPECT_NEAR(v, (31.0f / 60.0f) * (31.0f / 60.0f), 1e-5f);
            break;
        case eAction::SetLoops:
            // Changed half way through the first loop. The tween now lasts 2 s in all, so 60 more
            // frames bring it to 1.5 s, and another 30 to its end on the start value.
            t.SetLoops(2, eLoopType::Yoyo);
            for (int i = 0; i < 60; ++i)
                w.Frame(k_Dt);
            EXPECT_NEAR(v, 0.5f, 1e-4f) << "half way back";
            EXPECT_EQ(completes, 0);
            for (int i = 0; i < 30; ++i)
                w.Frame(k_Dt);
            EXPECT_EQ(v, 0.0f);
            EXPECT_EQ(completes, 1);
            break;
        case eAction::Complete:
            t.Complete();
            // Complete writes the end value inside the call; no frame has run in between.
            EXPECT_EQ(v, 1.0f);
            EXPECT_EQ(completes, 1);
            break;
        case eAction::KillByTarget:
            EXPECT_EQ(Tweens::KillByTarget(&v), 1);
            w.Frame(k_Dt);
            // The frame after the kill must leave the value where frame 30 put it.
            EXPECT_FLOAT_EQ(v, 0.5f);
            break;
        case eAction::DestroyTheObject:
            w.Destroy(mover);
            EXPECT_FALSE(move.IsActive());
            break;
        }
        for (int i = 0; i < 5; ++i)
            w.Frame(k_Dt); // nothing writes to what is gone
        EXPECT_EQ(move.IsActive(), action != eAction::DestroyTheObject);
        // In the SetLoops case the tween has run both loops to the end, so it is inactive as well;
        // in the paused cases it has had only 36 frames of its 60.
        EXPECT_EQ(t.IsActive(), action != eAction::Complete && action != eAction::KillByTarget &&
                                    action != eAction::SetLoops);
    }
}

TEST_F(TweenTest, TweensCompletingInOneFrameCompleteInCreationOrder)
{
    // Different curves, kinds and callbacks, so they step in different passes until the end.
    std::vector<int> order;
    float values[5] = {};
    GameObject* mover = world.CreateObject("mover");
    Tweens::Float(&values[0], 1, 1).SetEase(EaseType::OutBack).OnComplete([&] { order.push_back(0); });
    Tweens::LocalMove(mover->transform(), {1, 0, 0}, 1).OnComplete([&] { order.push_back(1); });
    Tweens::Float(&values[1], 1, 1).OnUpdate([] {}).OnComplete([&] { order.push_back(2); });
    // Records from its kill callback instead, which shows that the end of a completed tween comes
    // in its turn and is not put off until after the others.
    Tweens::Float(&values[2], 1, 1).SetEase(EaseType::Linear).OnKill([&] { order.push_back(3); });
    Tweens::Float(&values[3], 1, 1).SetEase(EaseType::OutBack).OnComplete([&] { order.push_back(4); });
    Frames(59);
    // One frame before the end nothing may have been recorded, so all five entries come from the
    // same frame.
    EXPECT_TRUE(order.empty());
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[2], 1.0f);
}

TEST_F(TweenTest, ATweenAfterOthersEndedEasesAndWritesAsItsOwn)
{
    // Steps through storage other tweens left empty: another curve, curve parameters and kind.
    float a = 0.0f;
    Tweens::Float(&a, 1, 0.5f).SetEase(EaseType::OutElastic, 1.5f, 0.4f);
    // 30 frames fill the 0.5 s and one more follows the completion, so the storage is free before
    // the next tween starts.
    Frames(31);
    ASSERT_EQ(a, 1.0f);
    tr->SetLocalPosition({0, 0, 0});
    Tweens::LocalMove(tr, {8, 0, 0}, 1).SetEase(EaseType::OutBack);
    Frames(30); // started between frames: the first of them steps it by a whole frame
    // The expected value uses the default curve parameters. If the 1.5 and 0.4 of the elastic
    // tween were still in effect, the position would be off.
    EXPECT_NEAR(tr->LocalPosition().x, 8.0f * EvaluateEase(EaseType::OutBack, 0.5f), 1e-4f);
}

// Each world gets its own engine on first use; a world made where a destroyed one stood starts
// with an empty engine, and a world's frame steps only its own tweens.
TEST(TweenWorlds, EachWorldHasItsOwnEngine)
{
    // Declared outside the worlds because tweens in several of them point to it.
    float value = 0.0f;
    {
        World outer;
        // Goes to the outer engine, since that is the only world at this point.
        Tweens::Float(&value, 1.0f, 1.0f);
        EXPECT_EQ(TweenEngine::Of(outer).ActiveCount(), 1);
        {
            World inner;
            // Creating a world makes it the current one, and its engine is a different object from
            // the outer one.
            EXPECT_NE(&TweenEngine::Current(), &TweenEngine::Of(outer));
            EXPECT_EQ(TweenEngine::Current().ActiveCount(), 0);
            // Four seconds pass in the inner world. If the engines shared anything, the one-second
            // tween of the outer world would be finished.
            inner.Frame(2.0f);
            inner.Frame(2.0f);
        }
        // Destroying the inner world makes the outer one current again.
        EXPECT_EQ(&TweenEngine::Current(), &TweenEngine::Of(outer));
        EXPECT_EQ(value, 0.0f);
        outer.Frame(k_Dt);
        outer.Frame(2.0f);
        EXPECT_EQ(value, 1.0f);
    }
    for (int i = 0; i < 3; ++i)
    {
        auto world = std::make_unique<World>();
        // The tween below is left running when its world is destroyed at the end of the round. The
        // next world may get the same address, and a count above zero here would mean that it had
        // found the old engine.
        EXPECT_EQ(TweenEngine::Current().ActiveCount(), 0) << i;
        Tweens::Float(&value, 1.0f, 1.0f);
    }
}
