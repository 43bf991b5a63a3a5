/*
 * Turns camera, ambient and fog settings into the values a renderer needs, and stores the frame's
 * instances and batches. The camera methods build on View and Projection, so screen conversions in
 * both directions agree with what is drawn. Batches are ranges in one shared instance array:
 * AddBatch appends a range, the caller fills it, and TrimLastBatch may then cut its unused tail.
 * That trim has to come before the next AddBatch.
 */
#include "platform/render/RenderFrame.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace vx
{

// ---- camera -------------------------------------------------------------------------

glm::mat4 CameraData::View() const
{
    // The scene uses the convention of its transforms: a camera looks along its local +Z
    // with +X to its right. GL view space looks along -Z, so the view matrix mirrors Z;
    // the mirror flips winding, which the backends answer with a clockwise front face.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 CameraData::Projection(float i_Aspect) const
{
    // A zero, negative or NaN aspect falls back to 1, keeping the projection usable.
    const float aspect = i_Aspect > 0.0f ? i_Aspect : 1.0f;
    if (projection == eProjection::Orthographic)
    {
        // Size 5 at aspect 2 shows 20 by 10 world units.
        const float h = orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 CameraData::WorldToScreen(const glm::vec3& i_World, const glm::vec2& i_ScreenSize) const
{
    const glm::vec4 view = View() * glm::vec4(i_World, 1.0f);
    const glm::vec4 clip = Projection(i_ScreenSize.x / i_ScreenSize.y) * view;
    // A point level with a perspective camera has w near 0; the substitute keeps the division
    // finite.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // NDC y points up and screen y down, hence the flipped sign: NDC (0, 0.5) on 800x600 lands at
    // (400, 150). View space looks along -Z, so negating z makes depth positive in front.
    return glm::vec3((ndc.x * 0.5f + 0.5f) * i_ScreenSize.x, (0.5f - ndc.y * 0.5f) * i_ScreenSize.y, -view.z);
}

void CameraData::ScreenPointToRay(const glm::vec2& i_Screen, const glm::vec2& i_ScreenSize,
                                  glm::vec3& o_Origin, glm::vec3& o_Direction) const
{
    const glm::mat4 inv = glm::inverse(Projection(i_ScreenSize.x / i_ScreenSize.y) * View());
    const glm::vec2 ndc(i_Screen.x / i_ScreenSize.x * 2.0f - 1.0f, 1.0f - i_Screen.y / i_ScreenSize.y * 2.0f);
    // Unprojects the pixel at both ends of the depth range, which serves both projection kinds.
    // The ray therefore starts on the near plane, not at the camera position.
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    o_Origin = glm::vec3(nearPoint);
    o_Direction = glm::normalize(glm::vec3(farPoint - nearPoint));
}

// ---- environment --------------------------------------------------------------------

void AmbientSettings::Resolve(glm::vec3& o_Sky, glm::vec3& o_Equator, glm::vec3& o_Ground) const
{
    switch (mode)
    {
    case eAmbientMode::Flat:
        o_Sky = o_Equator = o_Ground = glm::vec3(flatColor);
        return;
    case eAmbientMode::Skybox:
        o_Sky = glm::vec3(skyColor) * intensity;
        o_Equator = glm::vec3(equatorColor) * intensity;
        o_Ground = glm::vec3(groundColor) * intensity;
        return;
    case eAmbientMode::Trilight:
    case eAmbientMode::Custom:
        // Both modes use the three gradient colours unscaled; intensity is ignored.
        break;
    }
    o_Sky = glm::vec3(skyColor);
    o_Equator = glm::vec3(equatorColor);
    o_Ground = glm::vec3(groundColor);
}

float FogSettings::Factor(float i_Distance) const
{
    if (!enabled)
        return 1.0f;
    float f = 1.0f;
    switch (mode)
    {
    case eFogMode::Linear:
        // With start 50 and end 200, distance 125 gives 75 / 150 = 0.5. When end is not beyond
        // start, the fog becomes a hard step at start instead of a division by zero.
        f = end > start ? (end - i_Distance) / (end - start) : (i_Distance < start ? 1.0f : 0.0f);
        break;
    case eFogMode::Exponential:
        f = std::exp(-density * i_Distance);
        break;
    case eFogMode::ExponentialSquared:
        f = std::exp(-(density * i_Distance) * (density * i_Distance));
        break;
    }
    // Linear fog leaves 0..1 outside its range: distance 20 gives 180 / 150 = 1.2, clamped to 1.
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

// ---- frame --------------------------------------------------------------------------

void RenderFrame::Clear()
{
    // Camera, environment and resources keep their values from the previous frame.
    lights.clear();
    overlay.Clear();
    m_Batches.clear();
    m_Instances.clear();
}

void RenderFrame::Reserve(std::size_t i_Instances, std::size_t i_Batches)
{
    m_Instances.reserve(i_Instances);
    m_Batches.reserve(i_Batches);
}

InstanceData* RenderFrame::AddBatch(MeshId i_Mesh, MaterialId i_Material, std::uint32_t i_Count,
                                    std::uint32_t i_FirstIndex, std::uint32_t i_IndexCount)
{
    const auto first = static_cast<std::uint32_t>(m_Instances.size());
    m_Batches.push_back(DrawBatch{i_Mesh, i_Material, first, i_Count, i_FirstIndex, i_IndexCount});
    // Growing may move the array, which invalidates pointers from earlier calls. New entries start
    // with InstanceData's defaults.
    m_Instances.resize(first + i_Count);
    return m_Instances.data() + first;
}

void RenderFrame::TrimLastBatch(std::uint32_t i_Count)
{
    if (m_Batches.empty())
        return;
    DrawBatch& b = m_Batches.back();
    // Shrinks only; a larger count is ignored. Cutting the array's tail is correct because the
    // last batch's instances end it. A count of 0 leaves an empty batch in the list.
    if (i_Count < b.instanceCount)
    {
        b.instanceCount = i_Count;
        m_Instances.resize(b.firstInstance + i_Count);
    }
}

} // namespace vx
