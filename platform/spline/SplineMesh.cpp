/*
 * Keeps a MeshRenderer showing a tube along a spline. Setters mostly record values, and Refresh,
 * called by Awake and each LateUpdate, applies them: it uploads the tube if its geometry changed,
 * then turns the clip fractions into an index range. Awake has to come first, since it finds or
 * adds the renderer that Refresh needs.
 */
#include "platform/spline/SplineMesh.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderResources.h"
#include "platform/spline/SplineComputer.h"

#include <algorithm>

namespace vx
{

SplineMesh::SplineMesh() : m_Material(RenderResources::k_DefaultMaterial)
{
    SetUpdatePhases(k_PhaseLateUpdate);
}

// m_Renderer and m_Mesh stay at their defaults until Awake fills them; with a shared mesh id,
// destroying one component would destroy the other's mesh.
SplineMesh::SplineMesh(const SplineMesh& i_Other)
    : ComponentT<SplineMesh>(i_Other), m_Spline(i_Other.m_Spline), m_Tube(i_Other.m_Tube),
      m_Material(i_Other.m_Material), m_ClipFrom(i_Other.m_ClipFrom), m_ClipTo(i_Other.m_ClipTo)
{
    m_Tube.Invalidate();
}

void SplineMesh::SetSpline(SplineComputer* i_Spline)
{
    m_Spline.Reset(i_Spline);
    m_Tube.Invalidate();
}

SplineComputer* SplineMesh::GetSpline() const
{
    return m_Spline.Get();
}

void SplineMesh::SetMaterial(MaterialId i_Material)
{
    m_Material = i_Material;
    // Before Awake there is no renderer; the stored material is applied there.
    if (MeshRenderer* r = m_Renderer.Get())
        r->SetSharedMaterial(i_Material);
}

void SplineMesh::SetClipRange(float i_From, float i_To)
{
    i_From = std::clamp(i_From, 0.0f, 1.0f);
    i_To = std::clamp(i_To, 0.0f, 1.0f);
    // Compared after clamping, so a tween overshooting from 1.0 to 1.2 marks nothing dirty.
    if (i_From == m_ClipFrom && i_To == m_ClipTo)
        return;
    m_ClipFrom = i_From;
    m_ClipTo = i_To;
    m_RangeDirty = true;
}

void SplineMesh::Awake()
{
    // A spline assigned before Awake is kept.
    if (!m_Spline)
        m_Spline.Reset(gameObject()->GetComponent<SplineComputer>());
    MeshRenderer* r = gameObject()->GetComponent<MeshRenderer>();
    if (!r)
        r = gameObject()->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m_Material);
    m_Renderer.Reset(r);
    m_Mesh = MeshId{};
    m_Tube.Invalidate();
    m_RangeDirty = true;
    Refresh();
}

void SplineMesh::Refresh()
{
    MeshRenderer* r = m_Renderer.Get();
    const SplineComputer* sc = m_Spline.Get();
    if (!r)
        return;
    if (!sc)
    {
        r->SetEnabled(false);
        return;
    }
    // The uploaded tube is always the whole length; clipping is the index range below.
    m_Tube.SetClipRange(0.0f, 1.0f);
    if (m_Tube.Update(sc->spline()))
    {
        RenderResources& resources = RenderResources::Current();
        // Covers both the first upload and an update that is refused: either way a new mesh is
        // created.
        if (!m_Mesh || !resources.UpdateMesh(m_Mesh, m_Tube.Mesh()))
            m_Mesh = resources.CreateMesh(gameObject()->Name() + " (Tube)", m_Tube.Mesh());
        r->SetMesh(m_Mesh);
        // Index offsets depend on the tube's sides and rings, so they are worked out again even if
        // the clip did not move.
        m_RangeDirty = true;
    }
    if (!m_RangeDirty)
        return;
    m_RangeDirty = false;
    m_Tube.IndexRange(m_ClipFrom, m_ClipTo, m_FirstIndex, m_IndexCount);
    // A renderer reads an index count of 0 as "the whole mesh", so an empty clip hides it.
    r->SetEnabled(m_IndexCount > 0);
    r->SetIndexRange(m_FirstIndex, m_IndexCount);
}

void SplineMesh::LateUpdate()
{
    Refresh();
}

void SplineMesh::OnDestroy()
{
    if (m_Mesh)
        RenderResources::Current().DestroyMesh(m_Mesh);
    // Clearing the id makes a second call harmless.
    m_Mesh = MeshId{};
}

void SplineMesh::RemapReferences(const ReferenceMap& i_Map)
{
    i_Map.Fix(m_Spline);
    m_Tube.Invalidate();
}

} // namespace vx
