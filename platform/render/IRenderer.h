// The renderer interface every backend implements: the null renderer for headless runs
// and tests, the SDL2 + OpenGL ES 3 renderer for a window. A frame is BeginFrame, any
// number of Submit calls (each draws its scene over the previous one), EndFrame.
// Depends on: RenderFrame, TextLayout.
#pragma once

#include "platform/render/TextLayout.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{

class RenderFrame;

struct RendererConfig
{
    int width = 540;
    int height = 960;
    std::string title = "Voxloop";
    bool hidden = false; // no visible window (tests, screenshots)
    bool resizable = true;
    bool vsync = false;  // a hint only: the main loop limits the frame rate itself
    int msaaSamples = 4; // 0 or 1 switches multisampling off; capped by the device
    // A TTF/TTC file for all text. Empty: $VOXLOOP_FONT, then a CJK-capable system font
    // found through fontconfig.
    std::string fontPath;
    void* nativeWindow = nullptr; // an existing SDL_Window* to draw into, instead of a new one
};

// Counted over one frame (BeginFrame to EndFrame).
struct RenderStats
{
    std::uint32_t drawCalls = 0; // scene draws: one per non-empty mesh + material batch
    std::uint32_t instances = 0; // instances drawn by those calls
    std::uint64_t triangles = 0;
    std::uint32_t shadowDrawCalls = 0;  // depth-only draws of the shadow map (GPU renderers)
    std::uint32_t overlayDrawCalls = 0; // 2D draws (a new one whenever the texture changes)
    std::uint32_t overlayCommands = 0;
    std::uint32_t overlayUploads = 0; // glyphs and images the 2D pass sent to the GPU
    std::uint32_t submits = 0;
    std::uint64_t frameIndex = 0; // frames finished so far
};

class IRenderer : public IGlyphMetrics
{
public:
    ~IRenderer() override = default;

    virtual const char* Name() const = 0;
    // False with a message saying what is missing (no display, no GL ES 3 context, no font).
    virtual bool Init(const RendererConfig& i_Config, std::string& o_Error) = 0;
    virtual void Shutdown() = 0;
    // Size of what is drawn, in pixels.
    virtual glm::ivec2 DrawableSize() const = 0;

    virtual void BeginFrame() = 0;
    virtual void Submit(const RenderFrame& i_Frame) = 0;
    virtual void EndFrame() = 0;
    // Of the frame being built until EndFrame, then of the last finished frame.
    virtual const RenderStats& Stats() const = 0;

    // Pixels of the last finished frame, RGBA, top row first.
    virtual bool ReadPixels(std::vector<std::uint8_t>& o_Rgba, int& o_Width, int& o_Height,
                            std::string& o_Error) = 0;
    // The last finished frame as a PNG file.
    virtual bool Screenshot(const std::string& i_Path, std::string& o_Error) = 0;

    // Text metrics of this renderer's font (IGlyphMetrics), and the size of a text block.
    glm::vec2 MeasureText(std::string_view i_Utf8, float i_Size, float i_MaxWidth = 0.0f) const
    {
        return LayoutText(i_Utf8, i_Size, i_MaxWidth, *this);
    }
};

} // namespace vx
