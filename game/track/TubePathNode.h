// One node of the grinder's tube: how long a fallen voxel takes to the next node and whether
// arriving from here pays a coin.
// Depends on: platform/core (Component).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Voxloop
{

class TubePathNode : public vx::ComponentT<TubePathNode>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(TubePathNode&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("DurationToNextTube", DurationToNextTube, vx::k_AtLeastZero);
        v("isCoinGiver", isCoinGiver);
    }

    // Seconds of the hop to the next node, before scaling and randomising.
    float DurationToNextTube = 0.25f;
    bool isCoinGiver = false;
};

} // namespace Voxloop
