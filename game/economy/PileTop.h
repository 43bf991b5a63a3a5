// A decorative pile of pieces on a spline follower: the scene's own animations place it along
// its spline, show its pieces one by one and make a random shown piece jump.
// Depends on: platform/core, platform/spline (SplineFollower), platform/tween.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

#include <vector>

namespace vx
{
class GameObject;
class SplineFollower;
} // namespace vx

namespace Voxloop
{

class PileTop : public vx::ComponentT<PileTop>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(PileTop&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_SplineFollower", m_SplineFollower);
        v("m_PiecesToBeActivated", m_PiecesToBeActivated);
        v("VFX", VFX);
    }

    static constexpr float k_JumpRotateSeconds = 0.2f;
    static constexpr float k_JumpUpSeconds = 0.1f;
    static constexpr float k_JumpDownSeconds = 0.05f;
    static constexpr float k_JumpHeight = 0.2f;

    std::vector<vx::Handle<vx::GameObject>> VFX;

    void OnEnable() override;

    void SetPercent(float i_Percent);
    void ActivateVFX();

    int ActivePieceCount() const { return m_ActivePieceCount; }

private:
    vx::Handle<vx::SplineFollower> m_SplineFollower;
    std::vector<vx::Handle<vx::GameObject>> m_PiecesToBeActivated;
    int m_ActivePieceCount = 0;
};

} // namespace Voxloop
