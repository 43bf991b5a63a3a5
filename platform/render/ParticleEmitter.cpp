#include "platform/render/ParticleEmitter.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/RenderScene.h"

namespace vx
{

ParticleEmitter::ParticleEmitter()
{
    SetUpdatePhases(k_PhaseUpdate);
}

ParticleEmitter::ParticleEmitter(const ParticleEmitter& i_Other)
    : ComponentT<ParticleEmitter>(i_Other), m_Settings(i_Other.m_Settings),
      m_PlayOnEnable(i_Other.m_PlayOnEnable), m_UnscaledTime(i_Other.m_UnscaledTime)
{
    // The copy starts idle and with no listeners: they belong to the original.
}

void ParticleEmitter::Awake()
{
    m_Burst.Reserve(m_Settings.count);
}

void ParticleEmitter::Play()
{
    // A restart replaces the running burst; its end is then reported once, by the new one.
    const std::uint64_t seed = World::Current().random().NextU32();
    m_Burst.Play(m_Settings, transform()->Position(), seed);
}

void ParticleEmitter::Stop()
{
    if (!m_Burst.IsPlaying())
        return;
    m_Burst.Clear();
    RaiseOnStopped();
}

void ParticleEmitter::OnEnable()
{
    RenderScene::Current().Register(this);
    if (m_PlayOnEnable)
        Play();
}

void ParticleEmitter::OnDisable()
{
    RenderScene::Current().Unregister(this);
    // A hidden effect loses its particles silently, as a pooled effect being put away.
    m_Burst.Clear();
}

void ParticleEmitter::Update()
{
    const float dt = m_UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (m_Burst.Step(dt))
        RaiseOnStopped();
}

void ParticleEmitter::RaiseOnStopped()
{
    OnStopped.Raise(this);
}

} // namespace vx
