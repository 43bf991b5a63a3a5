/*
 * Listens for the emitter's stop signal only while enabled, and answers it by queuing the object
 * into the pool set in m_PoolType.
 */
#include "game/turrets/HitParticle.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleEmitter.h"
#include "sdk/core/PoolManager.h"

namespace Voxloop
{

void HitParticle::OnEnable()
{
    if (vx::ParticleEmitter* emitter = gameObject()->GetComponent<vx::ParticleEmitter>())
        emitter->OnStopped.Add<&HitParticle::OnParticleSystemStopped>(this);
}

void HitParticle::OnDisable()
{
    // Undoes OnEnable, so repeated reuse from the pool does not pile up handlers.
    if (vx::ParticleEmitter* emitter = gameObject()->GetComponent<vx::ParticleEmitter>())
        emitter->OnStopped.Remove<&HitParticle::OnParticleSystemStopped>(this);
}

void HitParticle::OnParticleSystemStopped(vx::ParticleEmitter* i_Emitter)
{
    (void)i_Emitter;
    TavroGamesSDKSlim::PoolManager::Instance()->Queue(m_PoolType, gameObject());
}

} // namespace Voxloop
