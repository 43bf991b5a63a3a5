// The world's render phase: collects the enabled cameras, lights, mesh renderers, voxel
// batches and particle emitters from RenderScene, groups their instances into one batch
// per mesh + material (draw calls do not grow with the voxel count), asks the overlay
// sources (the UI canvas) for the 2D pass, and submits the frame to the renderer.
// The frame and its scratch buffers are kept, so after warm-up a frame allocates nothing.
// Depends on: World (IWorldSystem), RenderFrame, RenderScene, RenderResources, IRenderer.
#pragma once

#include "platform/core/World.h"
#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace vx
{

class IRenderer;

// Something that draws into the overlay each frame, after the scene is collected.
class IOverlaySource
{
public:
    virtual ~IOverlaySource() = default;
    virtual void BuildOverlay(OverlayList& io_Overlay, const IRenderer* i_Renderer) = 0;
};

class RenderSystem final : public IWorldSystem
{
public:
    // Not owned. The owner adds the system to the world (World::AddSystem); the system leaves
    // the world as it is destroyed, so the world must outlive it. A null renderer pointer only
    // builds frames.
    RenderSystem(World& i_World, IRenderer* i_Renderer);
    ~RenderSystem() override;

    // Builds and submits the frame; the world's screen size follows the renderer's
    // drawable size, so layout and picking see the pixels actually drawn.
    void OnRender() override;

    // Builds the frame from the scene without submitting it (benchmarks, tests).
    const RenderFrame& BuildFrame();
    const RenderFrame& Frame() const { return m_Frame; }

    IRenderer* Renderer() const { return m_Renderer; }
    void AddOverlaySource(IOverlaySource* i_Source);
    void RemoveOverlaySource(IOverlaySource* i_Source);

private:
    struct BatchKey
    {
        std::uint32_t mesh;
        std::uint32_t material;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        bool operator==(const BatchKey&) const = default;
    };
    struct Slot
    {
        BatchKey key;
        std::uint32_t count;
        std::uint32_t offset;
        std::uint64_t order;
    };

    std::uint32_t FindOrAddSlot(const BatchKey& i_Key);
    void Rehash(std::size_t i_Buckets);

    World& m_World;
    IRenderer* m_Renderer;
    RenderFrame m_Frame;
    std::vector<IOverlaySource*> m_OverlaySources;

    std::vector<Slot> m_Slots;
    std::vector<std::int32_t> m_Buckets;     // open addressing into m_Slots, -1 empty
    std::vector<std::uint32_t> m_SourceSlot; // per collected source, its slot (or ~0)
    std::vector<std::uint32_t> m_SlotOrder;
    std::vector<std::uint32_t> m_SlotWritten;
};

} // namespace vx
