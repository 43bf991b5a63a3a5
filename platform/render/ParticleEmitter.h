// A particle system on an object: plays a one-shot burst at the object's position,
// simulates it in the update phase (scaled time) and raises OnStopped when the last
// particle dies, the notification pooled effects use to go back to their pool.
// Each burst's draws come from one number taken from the world's generator.
// Depends on: Component, Event, ParticleBurst, RenderScene, World (random).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/ParticleBurst.h"

namespace vx
{

class ParticleEmitter final : public ComponentT<ParticleEmitter>
{
public:
    ParticleEmitter();
    ParticleEmitter(const ParticleEmitter& i_Other);

    ParticleBurstSettings& Settings() { return m_Settings; }
    const ParticleBurstSettings& Settings() const { return m_Settings; }
    // Starts a burst each time the object becomes enabled (pooled effects).
    bool PlayOnEnable() const { return m_PlayOnEnable; }
    void SetPlayOnEnable(bool i_Play) { m_PlayOnEnable = i_Play; }
    // Simulate with unscaled time (effects over a paused game).
    bool UseUnscaledTime() const { return m_UnscaledTime; }
    void SetUseUnscaledTime(bool i_Unscaled) { m_UnscaledTime = i_Unscaled; }

    void Play();
    // Removes the particles at once; raises OnStopped if a burst was playing.
    void Stop();
    bool IsPlaying() const { return m_Burst.IsPlaying(); }
    const ParticleBurst& Burst() const { return m_Burst; }

    // Raised once per burst, when it ends (by itself or by Stop), with this emitter.
    Event<ParticleEmitter*> OnStopped;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class RenderScene;
    void RaiseOnStopped();

    ParticleBurstSettings m_Settings;
    ParticleBurst m_Burst;
    bool m_PlayOnEnable = false;
    bool m_UnscaledTime = false;
    int m_RenderSlot = -1;
};

} // namespace vx
