/*
 * Keeps one unordered list per component kind and answers which camera or light takes precedence.
 * Components enter and leave through Register and Unregister, and each stores its own list index
 * so that removal needs no search. Removal reorders a list, so cameras and lights also carry an
 * enable number that settles ties independently of position.
 */
#include "platform/render/RenderScene.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/VoxelBatchRenderer.h"

#include <algorithm>

namespace vx
{

template <class T>
void RenderScene::AddTo(std::vector<T*>& io_List, T* i_Item)
{
    // The stored slot counts only if the list really holds this item there; registering twice
    // therefore adds no duplicate.
    if (i_Item->m_RenderSlot >= 0 && static_cast<std::size_t>(i_Item->m_RenderSlot) < io_List.size() &&
        io_List[static_cast<std::size_t>(i_Item->m_RenderSlot)] == i_Item)
        return;
    i_Item->m_RenderSlot = static_cast<int>(io_List.size());
    io_List.push_back(i_Item);
}

template <class T>
void RenderScene::RemoveFrom(std::vector<T*>& io_List, T* i_Item)
{
    const int slot = i_Item->m_RenderSlot;
    if (slot < 0 || static_cast<std::size_t>(slot) >= io_List.size() ||
        io_List[static_cast<std::size_t>(slot)] != i_Item)
        return;
    // Removing A from [A, B, C] gives [C, B] with C's slot now 0.
    T* last = io_List.back();
    io_List[static_cast<std::size_t>(slot)] = last;
    last->m_RenderSlot = slot;
    io_List.pop_back();
    // Must come after the last item's slot is set: when i_Item is itself the last, this line
    // overrides that value.
    i_Item->m_RenderSlot = -1;
}

RenderScene& RenderScene::Current()
{
    return World::Current().Service<RenderScene>();
}

// Null without cameras. Depths 0, 1, 1 enabled in that order select the second.
Camera* RenderScene::MainCamera() const
{
    Camera* best = nullptr;
    for (Camera* c : m_Cameras)
        if (!best || c->Depth() > best->Depth() ||
            (c->Depth() == best->Depth() && c->EnableOrder() < best->EnableOrder()))
            best = c;
    return best;
}

Light* RenderScene::FindLight(std::string_view i_ObjectName) const
{
    Light* found = nullptr;
    for (Light* l : m_Lights)
        if (l->gameObject()->Name() == i_ObjectName && (!found || l->EnableOrder() < found->EnableOrder()))
            found = l;
    return found;
}

void RenderScene::Register(Camera* i_Item)
{
    // Cameras and lights share this counter. A repeated call also draws a new number, making the
    // item the latest enabled.
    i_Item->m_EnableOrder = ++m_NextEnableOrder;
    AddTo(m_Cameras, i_Item);
}
void RenderScene::Unregister(Camera* i_Item)
{
    RemoveFrom(m_Cameras, i_Item);
}
void RenderScene::Register(Light* i_Item)
{
    i_Item->m_EnableOrder = ++m_NextEnableOrder;
    AddTo(m_Lights, i_Item);
}
void RenderScene::Unregister(Light* i_Item)
{
    RemoveFrom(m_Lights, i_Item);
}
void RenderScene::Register(MeshRenderer* i_Item)
{
    AddTo(m_MeshRenderers, i_Item);
}
void RenderScene::Unregister(MeshRenderer* i_Item)
{
    RemoveFrom(m_MeshRenderers, i_Item);
}
void RenderScene::Register(VoxelBatchRenderer* i_Item)
{
    AddTo(m_VoxelBatches, i_Item);
}
void RenderScene::Unregister(VoxelBatchRenderer* i_Item)
{
    RemoveFrom(m_VoxelBatches, i_Item);
}
void RenderScene::Register(ParticleEmitter* i_Item)
{
    AddTo(m_Emitters, i_Item);
}
void RenderScene::Unregister(ParticleEmitter* i_Item)
{
    RemoveFrom(m_Emitters, i_Item);
}

} // namespace vx
