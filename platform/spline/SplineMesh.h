// A tube mesh along the spline of a SplineComputer, with a clip range that tweens and
// level code may change every frame; renderers pull the mesh and re-upload on a new revision.
// Depends on: Component, Object (Handle), TubeMesh, SplineComputer.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/spline/TubeMesh.h"

#include <cstdint>

namespace vx
{

class SplineComputer;

class SplineMesh final : public ComponentT<SplineMesh>
{
public:
    SplineMesh() = default;

    // The spline to extrude; none draws nothing.
    void SetSpline(SplineComputer* i_Spline);
    SplineComputer* GetSpline() const { return m_Spline.Get(); }

    // Shape and clip range (see TubeMesh); cheap to call every frame, the mesh is
    // regenerated when it is next read.
    TubeMesh& tube() { return m_Tube; }
    void SetClipRange(float i_From, float i_To) { m_Tube.SetClipRange(i_From, i_To); }
    float ClipFrom() const { return m_Tube.ClipFrom(); }
    float ClipTo() const { return m_Tube.ClipTo(); }

    // The current mesh, in the spline object's local space.
    const MeshData& Mesh();
    std::uint32_t Revision();

    void RemapReferences(const ReferenceMap& i_Map) override;

private:
    void Refresh();

    Handle<SplineComputer> m_Spline;
    TubeMesh m_Tube;
};

} // namespace vx
