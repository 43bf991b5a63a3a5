// What the world shows, as the render system collects it: the environment (ambient light
// and fog, as themes set them) and the enabled cameras, lights, mesh renderers, voxel
// batches and particle emitters, which register themselves while enabled so that building
// a frame never walks the scene. A world service (World::Service<RenderScene>()).
// Depends on: RenderFrame (environment types), World (IWorldService).
#pragma once

#include "platform/core/World.h"
#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vx
{

class Camera;
class Light;
class MeshRenderer;
class VoxelBatchRenderer;
class ParticleEmitter;

class RenderScene final : public IWorldService
{
public:
    static RenderScene& Current();

    RenderEnvironment& Environment() { return m_Environment; }
    const RenderEnvironment& Environment() const { return m_Environment; }

    const std::vector<Camera*>& Cameras() const { return m_Cameras; }
    const std::vector<Light*>& Lights() const { return m_Lights; }
    const std::vector<MeshRenderer*>& MeshRenderers() const { return m_MeshRenderers; }
    const std::vector<VoxelBatchRenderer*>& VoxelBatches() const { return m_VoxelBatches; }
    const std::vector<ParticleEmitter*>& Emitters() const { return m_Emitters; }

    // The enabled camera with the highest depth; the earliest enabled one on a tie.
    Camera* MainCamera() const;
    // The first enabled light whose object has this name.
    Light* FindLight(std::string_view i_ObjectName) const;

    // Called by the components as they are enabled and disabled.
    void Register(Camera* i_Item);
    void Unregister(Camera* i_Item);
    void Register(Light* i_Item);
    void Unregister(Light* i_Item);
    void Register(MeshRenderer* i_Item);
    void Unregister(MeshRenderer* i_Item);
    void Register(VoxelBatchRenderer* i_Item);
    void Unregister(VoxelBatchRenderer* i_Item);
    void Register(ParticleEmitter* i_Item);
    void Unregister(ParticleEmitter* i_Item);

private:
    // Each component keeps its index in its list (m_RenderSlot) so removal is a swap, O(1).
    template <class T>
    static void AddTo(std::vector<T*>& io_List, T* i_Item);
    template <class T>
    static void RemoveFrom(std::vector<T*>& io_List, T* i_Item);

    RenderEnvironment m_Environment;
    std::uint64_t m_NextEnableOrder = 0;
    std::vector<Camera*> m_Cameras;
    std::vector<Light*> m_Lights;
    std::vector<MeshRenderer*> m_MeshRenderers;
    std::vector<VoxelBatchRenderer*> m_VoxelBatches;
    std::vector<ParticleEmitter*> m_Emitters;
};

} // namespace vx
