#include "platform/spline/SplineComputer.h"

namespace vx
{

SplineComputer::SplineComputer(const SplineComputer& i_Other) : ComponentT<SplineComputer>(i_Other)
{
    m_Spline = i_Other.m_Spline;
    // The copy is placed by its own object; the template's transform is not ours.
    m_Spline.SetOwner(nullptr);
}

void SplineComputer::BindOwner() const
{
    // Bound on use: the component learns its object only after construction.
    m_Spline.SetOwner(transform());
}

Spline& SplineComputer::spline()
{
    BindOwner();
    return m_Spline;
}

const Spline& SplineComputer::spline() const
{
    BindOwner();
    return m_Spline;
}

void SplineComputer::Rebuild()
{
    spline().Rebuild();
}

float SplineComputer::CalculateLength() const
{
    return spline().Length();
}

} // namespace vx
