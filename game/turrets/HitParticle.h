// A pooled one-shot effect: when the particle system on its object stops, the object goes
// back to its pool.
// Depends on: platform/render (ParticleEmitter), sdk/core (PoolManager, ePoolType).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "sdk/core/PoolType.h"

namespace vx
{
class ParticleEmitter;
}

namespace Voxloop
{

class HitParticle : public vx::ComponentT<HitParticle>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(HitParticle&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_PoolType", m_PoolType, vx::Enum(TavroGamesSDKSlim::k_PoolTypeNames));
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnParticleSystemStopped(vx::ParticleEmitter* i_Emitter);
    // The pool it goes back to when its burst ends.
    TavroGamesSDKSlim::ePoolType PoolType() const { return m_PoolType; }

private:
    TavroGamesSDKSlim::ePoolType m_PoolType = TavroGamesSDKSlim::ePoolType::HitVFX;
};

} // namespace Voxloop
