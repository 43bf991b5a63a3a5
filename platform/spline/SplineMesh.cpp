#include "platform/spline/SplineMesh.h"

#include "platform/core/World.h"
#include "platform/spline/SplineComputer.h"

namespace vx
{

void SplineMesh::SetSpline(SplineComputer* i_Spline)
{
    m_Spline.Reset(i_Spline);
    m_Tube.Invalidate();
}

void SplineMesh::Refresh()
{
    if (const SplineComputer* sc = m_Spline.Get())
    {
        m_Tube.Update(sc->spline());
        return;
    }
    // The spline is gone: an empty clip draws nothing without touching the shape.
    static const Spline s_Empty;
    m_Tube.Update(s_Empty);
}

const MeshData& SplineMesh::Mesh()
{
    Refresh();
    return m_Tube.Mesh();
}

std::uint32_t SplineMesh::Revision()
{
    Refresh();
    return m_Tube.Revision();
}

void SplineMesh::RemapReferences(const ReferenceMap& i_Map)
{
    i_Map.Fix(m_Spline);
    m_Tube.Invalidate();
}

} // namespace vx
