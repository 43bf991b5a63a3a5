/*
 * Tallies the work of a frame instead of drawing it. BeginFrame clears the running counters, each
 * Submit adds its batches and overlay commands to them, and EndFrame publishes the result as the
 * last finished stats. Stats reads the running set between those two calls and the finished one
 * otherwise.
 */
#include "platform/render/null/NullRenderer.h"

#include "platform/render/RenderFrame.h"
#include "platform/render/RenderResources.h"

namespace vx
{

bool NullRenderer::Init(const RendererConfig& i_Config, std::string& o_Error)
{
    (void)o_Error;
    // Sizes of zero or less become 1, so an aspect ratio taken from DrawableSize cannot divide by
    // zero.
    m_Size = glm::ivec2(i_Config.width > 0 ? i_Config.width : 1, i_Config.height > 0 ? i_Config.height : 1);
    m_Current = m_Last = RenderStats{};
    return true;
}

void NullRenderer::BeginFrame()
{
    // The index must survive the reset, as it counts frames across the whole run.
    const std::uint64_t index = m_Last.frameIndex;
    m_Current = RenderStats{};
    m_Current.frameIndex = index;
    m_InFrame = true;
}

void NullRenderer::Submit(const RenderFrame& i_Frame)
{
    ++m_Current.submits;
    for (const DrawBatch& b : i_Frame.Batches())
    {
        if (b.instanceCount == 0)
            continue;
        // Without resources a batch still counts as a draw call, but adds no triangles.
        const MeshData* mesh = i_Frame.resources ? i_Frame.resources->Mesh(b.mesh) : nullptr;
        if (i_Frame.resources && !mesh)
            continue; // a GPU renderer has nothing to draw either
        ++m_Current.drawCalls;
        m_Current.instances += b.instanceCount;
        if (mesh)
        {
            // An indexCount of 0 means the whole mesh: 36 indices and 10 instances give 120
            // triangles.
            const std::uint64_t indices = b.indexCount ? b.indexCount : mesh->indices.size();
            m_Current.triangles += indices / 3 * b.instanceCount;
        }
    }
    // 2D draws break whenever the texture changes; rects and text share the glyph atlas.
    const auto& commands = i_Frame.overlay.Commands();
    m_Current.overlayCommands += static_cast<std::uint32_t>(commands.size());
    // The start value stands for no run yet, so the first drawn command opens one. Rect, text,
    // image, rect makes three draw calls.
    std::uint32_t lastKey = 0xFFFFFFFFu;
    for (const OverlayCommand& c : commands)
    {
        // Empty texts and missing images draw nothing and so break no run.
        if (c.kind == eOverlayKind::Text && c.textLength == 0)
            continue;
        if (c.kind == eOverlayKind::Image && (!i_Frame.resources || !i_Frame.resources->Texture(c.texture)))
            continue;
        const std::uint32_t key = c.kind == eOverlayKind::Image ? c.texture.value : 0u;
        if (key != lastKey)
            ++m_Current.overlayDrawCalls;
        lastKey = key;
    }
}

void NullRenderer::EndFrame()
{
    // Raised before the copy, so FramesFinished includes this frame.
    ++m_Current.frameIndex;
    m_Last = m_Current;
    m_InFrame = false;
}

bool NullRenderer::ReadPixels(std::vector<std::uint8_t>& o_Rgba, int& o_Width, int& o_Height,
                              std::string& o_Error)
{
    // Outputs are emptied so that a caller ignoring the result finds no stale pixels.
    o_Rgba.clear();
    o_Width = o_Height = 0;
    o_Error = "the null renderer draws no pixels: run with a window (not --headless) to read pixels";
    return false;
}

bool NullRenderer::Screenshot(const std::string& i_Path, std::string& o_Error)
{
    o_Error = "cannot write screenshot \"" + i_Path +
              "\": the null renderer draws no pixels; run with a window (not --headless)";
    return false;
}

float NullRenderer::Advance(char32_t i_CodePoint, float i_Size) const
{
    // At size 20 this gives 20 for characters that break anywhere and 11 for the rest.
    return i_Size * (BreaksAnywhere(i_CodePoint) ? k_WideAdvance : k_Advance);
}

} // namespace vx
