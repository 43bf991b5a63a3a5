// A decorative coin popped out of the grinder: spins, waits, then shrinks while sinking and
// goes back to its pool. It carries no money.
// Depends on: platform/core, platform/tween.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

#include <glm/vec3.hpp>

namespace Voxloop
{

class Coin : public vx::ComponentT<Coin>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(Coin&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_Rotation", m_Rotation);
    }

    void Activate();

private:
    // Degrees of spin added over a coin's life.
    glm::vec3 m_Rotation{0.0f, 720.0f, 0.0f};
};

} // namespace Voxloop
