// A purely visual shot: flies from the muzzle to the hit voxel in a fixed time, grows and
// shrinks, tinted with the turret's bullet colour. The hit is applied before it leaves; it
// is never hidden and rests at scale 0 until its next use.
// Depends on: platform/core, platform/tween, platform/render (MeshRenderer).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace vx
{
class MeshRenderer;
}

namespace Voxloop
{

class Bullet : public vx::ComponentT<Bullet>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(Bullet&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("renderers", renderers);
    }

    static constexpr float k_GrowDelaySeconds = 0.01f;
    static constexpr float k_GrowSeconds = 0.2f;
    static constexpr float k_GrowScale = 0.75f;
    static constexpr float k_FlightSeconds = 0.125f;
    static constexpr float k_ShrinkSeconds = 0.2f;

    // Every part tinted with the bullet colour.
    std::vector<vx::Handle<vx::MeshRenderer>> renderers;

    void Activate(const glm::vec3& i_StartingPosition, const glm::vec3& i_TargetPosition,
                  const glm::quat& i_StartingRotation, const glm::vec4& i_BulletColor);

    // Flights started so far (a restart counts).
    int FlightCount() const { return m_FlightCount; }

private:
    void Grow();
    void Arrive();

    int m_FlightCount = 0;
};

} // namespace Voxloop
