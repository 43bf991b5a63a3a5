// The 2D pass of the GL renderer: turns an OverlayList into textured quads in screen
// pixels and draws them in order, one draw per run of commands sharing a texture (solid
// shapes and text share the glyph atlas). Rounded corners and radial fill are computed
// per pixel in the shader, as is desaturation; text outlines are offset copies drawn first.
// Depends on: OpenGL ES 3, OverlayList, GlFont, GlResourceCache, TextLayout.
#pragma once

#include "platform/render/TextLayout.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace vx
{

class OverlayList;
struct OverlayCommand;
class GlFont;
class GlResourceCache;
class RenderResources;
struct RenderStats;

class GlOverlayPass
{
public:
    bool Init(std::string& o_Error);
    void Shutdown();
    void Draw(const OverlayList& i_List, const RenderResources* i_Resources, GlFont& io_Font,
              GlResourceCache& io_Cache, const glm::ivec2& i_Size, RenderStats& io_Stats);

private:
    struct Vertex
    {
        float x, y, u, v;
        float r, g, b, a;
        float localX, localY, halfW, halfH;
        float radius, mode, fill, originX;
        float originY, direction, desaturate, pad;
    };
    struct Quad
    {
        float x, y, w, h; // screen rect before rotation
        float u0, v0, u1, v1;
        float rotation;
        float radius;
        float mode; // 0: alpha from the red channel (atlas), 1: RGBA image
        float fill; // < 0: none
        float originX, originY, direction;
        float desaturate;
    };

    void EmitQuad(const Quad& i_Quad, const float* i_Color);
    void EmitText(const OverlayList& i_List, const OverlayCommand& i_Command, GlFont& io_Font,
                  const float* i_Color, float i_OffsetX, float i_OffsetY, RenderStats& io_Stats);
    void Flush(RenderStats& io_Stats);
    void BindTexture(unsigned i_Texture, RenderStats& io_Stats);

    unsigned m_Program = 0;
    unsigned m_Vao = 0;
    unsigned m_VertexBuffer = 0;
    unsigned m_IndexBuffer = 0;
    int m_ScreenLoc = -1;
    int m_TextureLoc = -1;
    std::size_t m_IndexCapacityQuads = 0;
    unsigned m_BoundTexture = 0;
    unsigned m_AtlasTexture = 0;
    std::vector<Vertex> m_Vertices;
    std::vector<TextLine> m_Lines;
};

} // namespace vx
