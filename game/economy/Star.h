// A decorative star of the scene: switched between its disabled and enabled looks, the
// enabled one arriving with a punch, a turn and its effect.
// Depends on: platform/core, platform/tween, sdk/core/GameConfig (star timings).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace vx
{
class GameObject;
}

namespace Voxloop
{

class Star : public vx::ComponentT<Star>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(Star&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_DisabledStar", m_DisabledStar);
        v("m_EnabledStar", m_EnabledStar);
        v("m_VFX", m_VFX);
    }

    void DisableStar();
    void EnableStar();

private:
    vx::Handle<vx::GameObject> m_DisabledStar;
    vx::Handle<vx::GameObject> m_EnabledStar;
    vx::Handle<vx::GameObject> m_VFX;
};

} // namespace Voxloop
