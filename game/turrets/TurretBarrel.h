// One recoiling barrel of a turret visual: jumps to its recoil point and slides back.
// Depends on: platform/core, platform/tween.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

#include <glm/vec3.hpp>

namespace vx
{
class Transform;
}

namespace Voxloop
{

class TurretBarrel : public vx::ComponentT<TurretBarrel>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(TurretBarrel&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_RecoilPosition", m_RecoilPosition);
    }

    static constexpr float k_ReturnSeconds = 0.5f;

    void Awake() override;

    void Activate();
    const glm::vec3& NormalPosition() const { return m_NormalPosition; }
    vx::Transform* RecoilPosition() const { return m_RecoilPosition; }

private:
    // Where the barrel jumps to when it fires (a sibling, so it does not move with it).
    vx::Transform* m_RecoilPosition = nullptr;
    glm::vec3 m_NormalPosition{0.0f};
};

} // namespace Voxloop
