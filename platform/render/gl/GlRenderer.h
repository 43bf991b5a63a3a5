// The windowed renderer: an SDL2 window with an OpenGL ES 3.0 context (GLESv2 linked
// directly, no loader), instanced, lit and fogged scene batches drawn into a multisampled
// framebuffer, the 2D overlay on top, and screenshots as PNG. Works without a display
// under SDL_VIDEODRIVER=offscreen (EGL).
// Depends on: IRenderer, SDL2, OpenGL ES 3, SDL2_ttf, fontconfig, stb_image_write.
#pragma once

#include "platform/render/IRenderer.h"

#include <memory>

namespace vx
{

class GlRenderer final : public IRenderer
{
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    const char* Name() const override { return "gl"; }
    bool Init(const RendererConfig& i_Config, std::string& o_Error) override;
    void Shutdown() override;
    glm::ivec2 DrawableSize() const override;

    void BeginFrame() override;
    void Submit(const RenderFrame& i_Frame) override;
    void EndFrame() override;
    const RenderStats& Stats() const override;

    bool ReadPixels(std::vector<std::uint8_t>& o_Rgba, int& o_Width, int& o_Height,
                    std::string& o_Error) override;
    bool Screenshot(const std::string& i_Path, std::string& o_Error) override;

    float Advance(char32_t i_CodePoint, float i_Size) const override;
    float Kerning(char32_t i_Previous, char32_t i_CodePoint, float i_Size) const override;
    float LineHeight(float i_Size) const override;

    // The SDL_Window* drawn into (input and the app use it for events and the title).
    void* NativeWindow() const;
    // Samples per pixel actually in use (1 when multisampling is off or unavailable).
    int Samples() const;
    // The font file in use.
    const std::string& FontPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace vx
