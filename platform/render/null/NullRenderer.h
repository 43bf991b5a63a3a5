// The renderer of headless runs and tests: accepts every frame, counts what a GPU renderer
// would draw (by the same rules as the GL renderer), measures text with fixed advances and
// draws nothing, so screenshots are refused with a clear message.
// Depends on: IRenderer, RenderFrame.
#pragma once

#include "platform/render/IRenderer.h"

namespace vx
{

class NullRenderer final : public IRenderer
{
public:
    // Fixed metrics, in multiples of the font size.
    static constexpr float k_Advance = 0.55f;    // Latin and everything else
    static constexpr float k_WideAdvance = 1.0f; // CJK
    static constexpr float k_LineHeight = 1.25f;

    const char* Name() const override { return "null"; }
    bool Init(const RendererConfig& i_Config, std::string& o_Error) override;
    void Shutdown() override {}
    glm::ivec2 DrawableSize() const override { return m_Size; }

    void BeginFrame() override;
    void Submit(const RenderFrame& i_Frame) override;
    void EndFrame() override;
    const RenderStats& Stats() const override { return m_InFrame ? m_Current : m_Last; }

    bool ReadPixels(std::vector<std::uint8_t>& o_Rgba, int& o_Width, int& o_Height,
                    std::string& o_Error) override;
    bool Screenshot(const std::string& i_Path, std::string& o_Error) override;

    float Advance(char32_t i_CodePoint, float i_Size) const override;
    float LineHeight(float i_Size) const override { return i_Size * k_LineHeight; }

    // Frames submitted since Init, for tests that check the loop really rendered.
    std::uint64_t FramesFinished() const { return m_Last.frameIndex; }

private:
    glm::ivec2 m_Size{540, 960};
    RenderStats m_Current;
    RenderStats m_Last;
    bool m_InFrame = false;
};

} // namespace vx
