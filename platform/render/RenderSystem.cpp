/*
 * Turns the registered scene objects into one instanced frame by walking the same lists twice. The
 * first walk counts instances per distinct mesh, material and index range in a hash table; the
 * resulting slots are sorted and each gets a contiguous stretch of the frame's instance array; the
 * second walk fills those stretches. Both walks must see the same lists, in the same order and
 * with the same counts, because m_SourceSlot ties them together by position alone. The frame and
 * the scratch arrays are members that BuildFrame refills, so a frame it returned holds only until
 * the next call.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/IRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderResources.h"
#include "platform/render/RenderScene.h"
#include "platform/render/VoxelBatchRenderer.h"

#include <algorithm>

namespace vx
{

namespace
{
// Stored for a source that draws nothing; the entry still takes up a position, which keeps pass 2
// in step.
constexpr std::uint32_t k_NoSlot = ~0u;

// The shifts make the result depend on the order of the fields, and the last line folds high bits
// into the low ones, since the callers mask off everything but the low bits.
std::size_t HashKey(std::uint32_t i_Mesh, std::uint32_t i_Material, std::uint32_t i_First,
                    std::uint32_t i_Count)
{
    std::uint64_t h = i_Mesh * 0x9E3779B97F4A7C15ull;
    h ^= (i_Material + 0x632BE59BD9B4E019ull) + (h << 6) + (h >> 2);
    h ^= (i_First * 0xC2B2AE3D27D4EB4Full) + (h << 6) + (h >> 2);
    h ^= (i_Count * 0x165667B19E3779F9ull) + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// Opaque before transparent, then by queue, material and mesh: fewer state changes, and
// transparent things blend over what is behind them.
std::uint64_t OrderFor(const RenderResources& i_Resources, std::uint32_t i_Mesh, std::uint32_t i_Material)
{
    // A material that is not found sorts as opaque in queue 0.
    const Material* m = i_Resources.Material(MaterialId{i_Material});
    const std::uint64_t blend = m && m->BlendMode() != eBlendMode::Opaque ? 1u : 0u;
    const int queue = m ? std::clamp(m->RenderQueue(), -32768, 32767) : 0;
    // Bit 63 is the blend flag, bits 47 to 62 the queue, bits 27 to 46 the material and bits 0 to
    // 26 the mesh. The queue is shifted by 32768 so negative queues sort first: -1 becomes 32767,
    // 0 becomes 32768. Ids too large for their field are cut, which affects only the order, as
    // batches are told apart by BatchKey.
    return (blend << 63) | (static_cast<std::uint64_t>(queue + 32768) << 47) |
           (static_cast<std::uint64_t>(i_Material & 0xFFFFFu) << 27) | (i_Mesh & 0x7FFFFFFu);
}
} // namespace

RenderSystem::RenderSystem(World& i_World, IRenderer* i_Renderer) : m_World(i_World), m_Renderer(i_Renderer)
{
    m_Frame.Reserve(16384, 64);
    m_Frame.lights.reserve(RenderFrame::k_MaxLights * 2);
    m_Frame.overlay.Reserve(256, 4096);
    m_Slots.reserve(64);
    m_SlotOrder.reserve(64);
    m_SlotWritten.reserve(64);
    m_SourceSlot.reserve(1024);
    // The bucket count must be a power of two because lookups wrap with a mask. With 128 buckets
    // the table grows when the 65th slot is added.
    Rehash(128);
}

// The world calls its systems as objects are destroyed (its own teardown too), so a system that
// goes first must not stay on its list.
RenderSystem::~RenderSystem()
{
    m_World.RemoveSystem(this);
}

void RenderSystem::AddOverlaySource(IOverlaySource* i_Source)
{
    // Adding a source twice has no further effect, so it draws once per frame. Sources are called
    // in the order they were added, and the pointers must stay valid until removed.
    if (std::find(m_OverlaySources.begin(), m_OverlaySources.end(), i_Source) == m_OverlaySources.end())
        m_OverlaySources.push_back(i_Source);
}

void RenderSystem::RemoveOverlaySource(IOverlaySource* i_Source)
{
    m_OverlaySources.erase(std::remove(m_OverlaySources.begin(), m_OverlaySources.end(), i_Source),
                           m_OverlaySources.end());
}

// i_Buckets must be a power of two larger than the number of slots, or the probe below would find
// no empty bucket and loop forever. Slots keep their positions, so indices already handed out stay
// valid.
void RenderSystem::Rehash(std::size_t i_Buckets)
{
    m_Buckets.assign(i_Buckets, -1);
    for (std::size_t i = 0; i < m_Slots.size(); ++i)
    {
        const BatchKey& k = m_Slots[i].key;
        std::size_t b = HashKey(k.mesh, k.material, k.firstIndex, k.indexCount) & (i_Buckets - 1);
        // Keys in m_Slots are distinct, so looking for an empty bucket is enough and no comparison
        // is needed.
        while (m_Buckets[b] >= 0)
            b = (b + 1) & (i_Buckets - 1);
        m_Buckets[b] = static_cast<std::int32_t>(i);
    }
}

std::uint32_t RenderSystem::FindOrAddSlot(const BatchKey& i_Key)
{
    const std::size_t mask = m_Buckets.size() - 1;
    std::size_t b = HashKey(i_Key.mesh, i_Key.material, i_Key.firstIndex, i_Key.indexCount) & mask;
    while (m_Buckets[b] >= 0)
    {
        // Different keys can land on neighbouring buckets, so the whole key is compared before a
        // slot is reused.
        if (m_Slots[static_cast<std::size_t>(m_Buckets[b])].key == i_Key)
            return static_cast<std::uint32_t>(m_Buckets[b]);
        b = (b + 1) & mask;
    }
    const auto index = static_cast<std::uint32_t>(m_Slots.size());
    m_Slots.push_back(Slot{i_Key, 0, 0, 0});
    m_Buckets[b] = static_cast<std::int32_t>(index);
    // Keeps at least half of the buckets empty, which keeps probes short and guarantees they end.
    // The new slot is already in m_Slots, so the rehash places it too.
    if (m_Slots.size() * 2 > m_Buckets.size())
        Rehash(m_Buckets.size() * 2);
    return index;
}

const RenderFrame& RenderSystem::BuildFrame()
{
    RenderScene& scene = m_World.Service<RenderScene>();
    const RenderResources& resources = m_World.Service<RenderResources>();
    RenderFrame& frame = m_Frame;
    frame.Clear();
    frame.resources = &resources;
    frame.environment = scene.Environment();

    if (Camera* cam = scene.MainCamera())
        frame.camera = cam->Data();
    else
        frame.camera = CameraData{};
    for (Light* light : scene.Lights())
        frame.lights.push_back(light->Data());

    // ---- pass 1: count the instances of every mesh + material ---------------------
    m_Slots.clear();
    // Empties the table but keeps its size, so growth from an earlier frame is not repeated.
    std::fill(m_Buckets.begin(), m_Buckets.end(), -1);
    m_SourceSlot.clear();
    // Must add exactly one m_SourceSlot entry per call, whichever branch runs, because pass 2
    // consumes one per source.
    auto collect = [&](MeshId i_Mesh, MaterialId i_Material, std::uint32_t i_First, std::uint32_t i_Count,
                       std::uint32_t i_Instances)
    {
        if (i_Instances == 0 || !resources.Mesh(i_Mesh))
        {
            m_SourceSlot.push_back(k_NoSlot);
            return;
        }
        const std::uint32_t s = FindOrAddSlot(BatchKey{i_Mesh.value, i_Material.value, i_First, i_Count});
        m_Slots[s].count += i_Instances;
        m_SourceSlot.push_back(s);
    };
    for (const MeshRenderer* r : scene.MeshRenderers())
        collect(r->Mesh(), r->SharedMaterial(), r->FirstIndex(), r->IndexCount(), 1);
    // Voxel batches and emitters use the index range 0, 0, so they share a batch with mesh
    // renderers that have that same range.
    for (const VoxelBatchRenderer* v : scene.VoxelBatches())
        collect(v->Mesh(), v->Material(), 0, 0, v->VisibleCount());
    for (const ParticleEmitter* e : scene.Emitters())
        collect(e->Burst().Settings().mesh, e->Burst().Settings().material, 0, 0, e->Burst().AliveCount());

    // ---- lay the batches out in draw order ----------------------------------------
    m_SlotOrder.clear();
    for (std::uint32_t i = 0; i < m_Slots.size(); ++i)
    {
        m_Slots[i].order = OrderFor(resources, m_Slots[i].key.mesh, m_Slots[i].key.material);
        m_SlotOrder.push_back(i);
    }
    // Sorts indices instead of the slots themselves, since m_SourceSlot refers to slots by
    // position.
    std::sort(m_SlotOrder.begin(), m_SlotOrder.end(),
              [this](std::uint32_t a, std::uint32_t b) { return m_Slots[a].order < m_Slots[b].order; });
    for (std::uint32_t s : m_SlotOrder)
    {
        Slot& slot = m_Slots[s];
        // Read before AddBatch, so it is the total of the batches already laid out: counts of 3, 5
        // and 2 in draw order give offsets 0, 3 and 8.
        slot.offset = frame.InstanceCount();
        frame.AddBatch(MeshId{slot.key.mesh}, MaterialId{slot.key.material}, slot.count, slot.key.firstIndex,
                       slot.key.indexCount);
    }

    // ---- pass 2: write the instances ----------------------------------------------
    InstanceData* out = frame.MutableInstances();
    m_SlotWritten.assign(m_Slots.size(), 0);
    std::size_t source = 0;
    // Hands out the next free part of a slot's stretch. With offset 8, a source of 4 instances
    // gets 8 to 11 and the next source in that slot starts at 12.
    auto target = [&](std::uint32_t i_Slot, std::uint32_t i_Count)
    {
        InstanceData* p = out + m_Slots[i_Slot].offset + m_SlotWritten[i_Slot];
        m_SlotWritten[i_Slot] += i_Count;
        return p;
    };
    for (const MeshRenderer* r : scene.MeshRenderers())
    {
        const std::uint32_t s = m_SourceSlot[source++];
        if (s == k_NoSlot)
            continue;
        const Transform* t = r->transform();
        InstanceData* p = target(s, 1);
        p->position = t->Position();
        p->rotation = t->Rotation();
        p->scale = t->LossyScale();
        p->color = r->Color();
        // The weights are scaled by 0.01, so 50 becomes 0.5.
        p->blendWeights = glm::vec2(r->BlendShapeWeight(0), r->BlendShapeWeight(1)) * 0.01f;
    }
    for (const VoxelBatchRenderer* v : scene.VoxelBatches())
    {
        const std::uint32_t s = m_SourceSlot[source++];
        if (s == k_NoSlot)
            continue;
        const Transform* t = v->transform();
        const glm::mat4& m = t->LocalToWorld();
        const glm::quat rot = t->Rotation();
        // The voxel size scales only the drawn cube; localPosition is already in object units and
        // goes through the matrix unchanged.
        const glm::vec3 scale = t->LossyScale() * v->VoxelSize();
        // Reserves room for the visible voxels only, so the loop below must skip hidden ones by
        // the same test that VisibleCount uses.
        InstanceData* p = target(s, v->VisibleCount());
        for (const VoxelInstance& voxel : v->Voxels())
        {
            if (!voxel.visible)
                continue;
            p->position = glm::vec3(m * glm::vec4(voxel.localPosition, 1.0f));
            p->rotation = rot;
            p->scale = scale * voxel.scale;
            p->color = voxel.color;
            ++p;
        }
    }
    for (const ParticleEmitter* e : scene.Emitters())
    {
        const std::uint32_t s = m_SourceSlot[source++];
        if (s == k_NoSlot)
            continue;
        // The alive count was also used to size the batch in pass 1, so it must not change in
        // between.
        e->Burst().WriteInstances(target(s, e->Burst().AliveCount()), frame.camera.rotation);
    }

    // Runs after the scene is collected. The renderer passed on can be null, and sources must cope
    // with that.
    for (IOverlaySource* src : m_OverlaySources)
        src->BuildOverlay(frame.overlay, m_Renderer);
    return frame;
}

void RenderSystem::OnRender()
{
    if (m_Renderer)
    {
        // The size is updated before the frame is built, so overlay sources lay out for the
        // current one. A size of zero or less leaves the last values in place.
        const glm::ivec2 size = m_Renderer->DrawableSize();
        if (size.x > 0 && size.y > 0)
        {
            m_World.screen().width = size.x;
            m_World.screen().height = size.y;
        }
    }
    BuildFrame();
    if (!m_Renderer)
        return;
    m_Renderer->BeginFrame();
    m_Renderer->Submit(m_Frame);
    m_Renderer->EndFrame();
}

} // namespace vx
