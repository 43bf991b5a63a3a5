// A spline carried by a game object, so that level templates hold their paths as data
// and copies made by Instantiate get their own curve placed by their own transform.
// Depends on: Component, Spline.
#pragma once

#include "platform/core/Component.h"
#include "platform/spline/Spline.h"

namespace vx
{

class SplineComputer final : public ComponentT<SplineComputer>
{
public:
    SplineComputer() = default;
    SplineComputer(const SplineComputer& i_Other);

    // The curve, its points in this object's local space.
    Spline& spline();
    const Spline& spline() const;

    // Rebuilds the curve and its arc-length table now (after editing points).
    void Rebuild();
    // World length along the curve, rebuilding the table if anything moved.
    float CalculateLength() const;

private:
    void BindOwner() const;

    mutable Spline m_Spline;
};

} // namespace vx
