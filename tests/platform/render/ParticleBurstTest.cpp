// One-shot particle bursts: deterministic for a seed, and their stop is reported once.
#include "platform/render/ParticleBurst.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/null/NullRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace vx;

// Plays bursts with fixed seeds and time steps and checks what comes out, first on a bare
// ParticleBurst and then through a ParticleEmitter living in a World. A burst goes from Play
// through repeated Step calls to a snapshot, whose vector is sized from AliveCount before
// WriteInstances fills it through a raw pointer. The emitter is advanced by World::Frame instead,
// and its stop reports are gathered in the fixture's m_Stopped list.
std::vector<InstanceData> Snapshot(const ParticleBurst& i_Burst)
{
    std::vector<InstanceData> out(i_Burst.AliveCount());
    i_Burst.WriteInstances(out.data(), glm::quat(1, 0, 0, 0));
    return out;
}

TEST(ParticleBurstTest, SameSeedSameParticlesOtherSeedOtherParticles)
{
    ParticleBurstSettings s;
    s.count = 24;
    ParticleBurst a, b, c;
    a.Play(s, glm::vec3(1, 2, 3), 77);
    b.Play(s, glm::vec3(1, 2, 3), 77);
    c.Play(s, glm::vec3(1, 2, 3), 78);
    for (int i = 0; i < 10; ++i)
    {
        a.Step(1.0f / 60.0f);
        b.Step(1.0f / 60.0f);
        c.Step(1.0f / 60.0f);
    }
    const auto sa = Snapshot(a), sb = Snapshot(b), sc = Snapshot(c);
    ASSERT_EQ(sa.size(), sb.size());
    for (std::size_t i = 0; i < sa.size(); ++i)
    {
        // Exact comparison, without a tolerance: equal seeds and equal steps must repeat the same
        // arithmetic bit for bit.
        EXPECT_EQ(sa[i].position, sb[i].position);
        EXPECT_EQ(sa[i].color, sb[i].color);
    }
    // Indexing needs a live particle in both snapshots, so the default lifetimes must outlast the
    // ten steps, about 0.17 s.
    EXPECT_NE(sa[0].position, sc[0].position);
}

TEST(ParticleBurstTest, StopsOnceWhenTheLastParticleDies)
{
    ParticleBurstSettings s;
    s.count = 10;
    s.lifetimeMin = 0.2f;
    s.lifetimeMax = 0.5f;
    s.sizeStart = 1.0f;
    s.sizeEnd = 0.0f;
    s.colorStart = glm::vec4(1, 1, 1, 1);
    s.colorEnd = glm::vec4(1, 1, 1, 0);
    ParticleBurst burst;
    burst.Play(s, glm::vec3(0), 5);
    int stops = 0;
    int frames = 0;
    // 120 steps of 0.02 s cover 2.4 s, far past the longest lifetime of 0.5 s. The loop keeps
    // stepping after the end so that a repeated report would be counted.
    for (; frames < 120; ++frames)
    {
        if (burst.Step(0.02f))
            ++stops;
        if (burst.IsPlaying())
        {
            // Fading and shrinking as they age.
            for (const InstanceData& p : Snapshot(burst))
            {
                EXPECT_LT(p.color.a, 1.0f);
                EXPECT_LT(p.scale.x, 1.0f);
            }
        }
    }
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_EQ(burst.AliveCount(), 0u);

    // An empty burst stops on its first step, so a listener still hears of it.
    s.count = 0;
    burst.Play(s, glm::vec3(0), 5);
    EXPECT_TRUE(burst.IsPlaying());
    // Even a step of zero length ends it, and the next step returns false because the stop was
    // already reported.
    EXPECT_TRUE(burst.Step(0.0f));
    EXPECT_FALSE(burst.Step(0.02f));
}

TEST(ParticleBurstTest, GravityPullsAndTheConeAims)
{
    ParticleBurstSettings s;
    s.count = 50;
    // Equal limits take the randomness out of speed and lifetime, leaving only the direction to
    // vary. After 0.5 s a particle 10 degrees off the axis has gone about 4 * cos(10) * 0.5 = 1.97
    // along X, and at best 0.35 - 1.25 = -0.9 in Y, so both bounds below leave some room.
    s.speedMin = s.speedMax = 4.0f;
    s.spreadAngle = 10.0f;
    s.direction = glm::vec3(1, 0, 0);
    s.gravity = glm::vec3(0, -10, 0);
    s.lifetimeMin = s.lifetimeMax = 10.0f;
    ParticleBurst burst;
    burst.Play(s, glm::vec3(0), 9);
    for (int i = 0; i < 30; ++i)
        burst.Step(1.0f / 60.0f);
    for (const InstanceData& p : Snapshot(burst))
    {
        EXPECT_GT(p.position.x, 1.5f);  // thrown along +X
        EXPECT_LT(p.position.y, -0.5f); // and falling
    }
}

class ParticleEmitterTest : public ::testing::Test
{
protected:
    ParticleEmitter* MakeEmitter()
    {
        GameObject* go = m_World.CreateObject("HitVFX");
        go->transform()->SetPosition(glm::vec3(0, 5, 0));
        auto* e = go->AddComponent<ParticleEmitter>();
        e->Settings().count = 8;
        // One shared lifetime makes all eight particles die together.
        e->Settings().lifetimeMin = e->Settings().lifetimeMax = 0.1f;
        e->OnStopped.AddFn([this](ParticleEmitter* i_E) { m_Stopped.push_back(i_E); });
        return e;
    }
    World m_World{42};
    std::vector<ParticleEmitter*> m_Stopped;
};

TEST_F(ParticleEmitterTest, RaisesOnStoppedAfterItsLifetimeAndIsDrawnUntilThen)
{
    NullRenderer renderer;
    std::string error;
    renderer.Init(RendererConfig{}, error);
    RenderSystem system(m_World, &renderer);
    m_World.AddSystem(&system);

    ParticleEmitter* e = MakeEmitter();
    e->Play();
    m_World.Frame(1.0f / 60.0f);
    EXPECT_EQ(renderer.Stats().instances, 8u);
    EXPECT_EQ(renderer.Stats().drawCalls, 1u);
    // Eleven frames in all make about 0.18 s, past the 0.1 s lifetime.
    for (int i = 0; i < 10; ++i)
        m_World.Frame(1.0f / 60.0f);
    ASSERT_EQ(m_Stopped.size(), 1u);
    EXPECT_EQ(m_Stopped[0], e);
    EXPECT_EQ(renderer.Stats().instances, 0u);
    m_World.RemoveSystem(&system);
}

TEST_F(ParticleEmitterTest, StopReportsDisableDoesNotAndPlayOnEnableRestarts)
{
    ParticleEmitter* e = MakeEmitter();
    e->Play();
    // Stop reports at once, without waiting for a frame.
    e->Stop();
    EXPECT_EQ(m_Stopped.size(), 1u);
    e->Stop(); // nothing playing: no second report
    EXPECT_EQ(m_Stopped.size(), 1u);

    e->Play();
    e->gameObject()->SetActive(false); // put away by its pool
    EXPECT_FALSE(e->IsPlaying());
    EXPECT_EQ(m_Stopped.size(), 1u);

    // The flag has to be set before the object is activated, since activation is what starts the
    // burst.
    e->SetPlayOnEnable(true);
    e->gameObject()->SetActive(true);
    EXPECT_TRUE(e->IsPlaying());
}

TEST(ParticleEmitterDeterminism, SameWorldSeedSameBurst)
{
    // The emitter is given no seed of its own, so any difference must come from the world's seed.
    // The position is returned by value because the world dies with the call.
    auto run = [](std::uint64_t i_Seed)
    {
        World world(i_Seed);
        GameObject* go = world.CreateObject("FX");
        auto* e = go->AddComponent<ParticleEmitter>();
        e->Settings().lifetimeMin = e->Settings().lifetimeMax = 5.0f;
        e->Play();
        for (int i = 0; i < 5; ++i)
            world.Frame(1.0f / 60.0f);
        return Snapshot(e->Burst())[0].position;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

} // namespace
