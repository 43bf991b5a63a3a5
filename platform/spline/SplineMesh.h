// Shows a tube along a SplineComputer's curve through a MeshRenderer on the same object,
// drawn only between two fractions of the curve's length (the clip range). The full tube
// is uploaded once per shape or curve change; a new clip range only changes the renderer's
// index range, so a clip tweened every frame costs no rebuild, no upload, no allocation.
// Depends on: Component, Object (Handle), TubeMesh, SplineComputer, MeshRenderer, RenderResources.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/RenderTypes.h"
#include "platform/spline/TubeMesh.h"

#include <cstdint>

namespace vx
{

class MeshRenderer;
class SplineComputer;

// The tube's vertices are in the spline object's local space, so this component belongs
// on that object (SetSpline defaults to the SplineComputer found there). The clip ends
// snap outwards to the ring steps of the tube (TubeMesh::SetRingCount); use TubeMesh
// directly for a mesh cut exactly at the clip ends.
class SplineMesh final : public ComponentT<SplineMesh>
{
public:
    SplineMesh();
    // The copy uploads a mesh of its own; it shares no render resource with the original.
    SplineMesh(const SplineMesh& i_Other);

    void SetSpline(SplineComputer* i_Spline);
    SplineComputer* GetSpline() const;

    // Shape: radius, sides, rings, colour. Changes are picked up at the next refresh.
    TubeMesh& tube() { return m_Tube; }
    const TubeMesh& tube() const { return m_Tube; }
    void SetMaterial(MaterialId i_Material);

    // Fractions 0..1; nothing is drawn when i_To <= i_From. Cheap enough for every frame.
    void SetClipRange(float i_From, float i_To);
    float ClipFrom() const { return m_ClipFrom; }
    float ClipTo() const { return m_ClipTo; }

    // What is drawn: indices [FirstIndex, FirstIndex + IndexCount) of the full tube.
    std::uint32_t FirstIndex() const { return m_FirstIndex; }
    std::uint32_t IndexCount() const { return m_IndexCount; }
    MeshId Mesh() const { return m_Mesh; }
    const MeshData& FullMesh() const { return m_Tube.Mesh(); }

    // Brings the uploaded mesh and the renderer up to date now (runs in LateUpdate, after
    // the tweens that move the clip range).
    void Refresh();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const ReferenceMap& i_Map) override;

private:
    Handle<SplineComputer> m_Spline;
    Handle<MeshRenderer> m_Renderer;
    TubeMesh m_Tube;
    MeshId m_Mesh;
    MaterialId m_Material;
    float m_ClipFrom = 0.0f;
    float m_ClipTo = 1.0f;
    std::uint32_t m_FirstIndex = 0;
    std::uint32_t m_IndexCount = 0;
    bool m_RangeDirty = true;
};

} // namespace vx
