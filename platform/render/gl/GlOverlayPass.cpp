/*
 * Draws a list of overlay commands by collecting quads in m_Vertices and sending them to GL in
 * batches, each drawn with a single texture. Init builds the program, buffers and vertex layout
 * once; after that Draw walks the commands in order, and EmitText and EmitQuad append four
 * vertices per quad. Flush draws the pending quads with whatever program, vertex array and texture
 * are bound, so it works only under the state Draw has set up. m_BoundTexture mirrors GL's texture
 * binding, and code that may disturb that binding has to restore it before the next Flush.
 */
#include "platform/render/gl/GlOverlayPass.h"

#include "platform/render/IRenderer.h"
#include "platform/render/OverlayList.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlResourceCache.h"

#include <GLES3/gl3.h>

#include <glm/trigonometric.hpp>

#include <cmath>
#include <cstddef>

namespace vx
{

namespace
{
// A quad has four vertices, so 16384 quads use indices 0 to 65535, exactly the range of an
// unsigned 16-bit index. A larger value would make the indices wrap.
constexpr std::size_t k_MaxQuadsPerDraw = 16384; // 16-bit indices

// Positions arrive in pixels with y pointing down and leave in clip space with y pointing up. On
// an 800x600 screen (0, 0) becomes (-1, 1) and (400, 300) becomes (0, 0). The attribute locations
// have to agree with the attr calls in Init.
const char* k_OverlayVs = R"(#version 300 es
layout(location = 0) in vec4 a_PosUv;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec4 a_Local;
layout(location = 3) in vec4 a_Params;
layout(location = 4) in vec4 a_Params2;
uniform vec2 u_Screen;
out vec2 v_Uv;
out vec4 v_Color;
out vec4 v_Local;
out vec4 v_Params;
out vec4 v_Params2;
void main()
{
    v_Uv = a_PosUv.zw;
    v_Color = a_Color;
    v_Local = a_Local;
    v_Params = a_Params;
    v_Params2 = a_Params2;
    gl_Position = vec4(a_PosUv.x / u_Screen.x * 2.0 - 1.0, 1.0 - a_PosUv.y / u_Screen.y * 2.0, 0.0, 1.0);
}
)";

// The corner test takes the signed distance to a rounded box and turns it into about one pixel of
// soft edge: d = 0 on the outline gives half alpha, d = -0.5 and below gives full alpha. The
// radial fill measures the angle from the origin vector to the pixel and discards what lies beyond
// the filled share. With the origin at the top, clockwise, a pixel straight to the right has an
// angle of a quarter turn, so an amount of 0.25 keeps only the upper right quarter.
const char* k_OverlayFs = R"(#version 300 es
precision mediump float;
in vec2 v_Uv;
in vec4 v_Color;
in vec4 v_Local;   // xy: pixel offset from the rect centre, zw: half size
in vec4 v_Params;  // x: corner radius, y: mode, z: fill amount (< 0: none), w: fill origin x
in vec4 v_Params2; // x: fill origin y, y: +1 clockwise, -1 counter-clockwise, z: desaturation
uniform sampler2D u_Texture;
out vec4 o_Color;
void main()
{
    vec4 c = v_Color;
    vec4 t = texture(u_Texture, v_Uv);
    if (v_Params.y < 0.5)
        c.a *= t.r;
    else
        c *= t;
    if (v_Params2.z > 0.0)
        c.rgb = mix(c.rgb, vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114))), v_Params2.z);
    float radius = v_Params.x;
    if (radius > 0.0)
    {
        vec2 q = abs(v_Local.xy) - (v_Local.zw - vec2(radius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (v_Params.z >= 0.0)
    {
        vec2 o = vec2(v_Params.w, v_Params2.x);
        vec2 p = v_Local.xy;
        // Screen y points down, so a positive angle here turns clockwise on screen.
        float a = atan(o.x * p.y - o.y * p.x, dot(o, p)) * v_Params2.y;
        if (a < 0.0)
            a += 6.2831853;
        if (a > v_Params.z * 6.2831853)
            discard;
    }
    if (c.a <= 0.0)
        discard;
    o_Color = c;
}
)";

// Gives the unit vector at which a radial fill starts, in the y-down space of the shader's local
// coordinates, which is why the top is (0, -1).
void OriginVector(eFillOrigin i_Origin, float& o_X, float& o_Y)
{
    switch (i_Origin)
    {
    case eFillOrigin::Top:
        o_X = 0.0f, o_Y = -1.0f;
        return;
    case eFillOrigin::Right:
        o_X = 1.0f, o_Y = 0.0f;
        return;
    case eFillOrigin::Bottom:
        o_X = 0.0f, o_Y = 1.0f;
        return;
    case eFillOrigin::Left:
        o_X = -1.0f, o_Y = 0.0f;
        return;
    }
    // Reached only by a value outside the listed cases, which then fills from the top.
    o_X = 0.0f, o_Y = -1.0f;
}
} // namespace

// Needs a current GL context. Returns false with o_Error set by BuildGlProgram when the shaders do
// not build, before any buffer has been created.
bool GlOverlayPass::Init(std::string& o_Error)
{
    m_Program = BuildGlProgram("overlay", k_OverlayVs, k_OverlayFs, o_Error);
    if (!m_Program)
        return false;
    m_ScreenLoc = glGetUniformLocation(m_Program, "u_Screen");
    m_TextureLoc = glGetUniformLocation(m_Program, "u_Texture");
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_VertexBuffer);
    glGenBuffers(1, &m_IndexBuffer);
    // The vertex array records the attribute pointers and the index buffer binding made while it
    // is bound, so Draw only has to bind it again.
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    const GLsizei stride = sizeof(Vertex);
    auto attr = [stride](unsigned i_Loc, int i_Size, std::size_t i_Offset)
    {
        glEnableVertexAttribArray(i_Loc);
        // The pointer refers to the buffer bound to GL_ARRAY_BUFFER at this moment, so
        // m_VertexBuffer must be bound first. Flush may replace that buffer's contents later
        // without setting the pointers again.
        glVertexAttribPointer(i_Loc, i_Size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(i_Offset));
    };
    // Each attribute covers four consecutive floats of Vertex, named here by the first one.
    // Reordering the fields of Vertex changes what the shaders read.
    attr(0, 4, offsetof(Vertex, x));
    attr(1, 4, offsetof(Vertex, r));
    attr(2, 4, offsetof(Vertex, localX));
    attr(3, 4, offsetof(Vertex, radius));
    attr(4, 4, offsetof(Vertex, originY));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    std::vector<std::uint16_t> indices(k_MaxQuadsPerDraw * 6);
    for (std::size_t q = 0; q < k_MaxQuadsPerDraw; ++q)
    {
        // The last quad starts at 16383 * 4 = 65532, so its highest index, 65535, still fits.
        const auto b = static_cast<std::uint16_t>(q * 4);
        // Two triangles, 0-1-2 and 0-2-3, which relies on EmitQuad writing the corners in order
        // around the rectangle.
        const std::uint16_t quad[6] = {
            b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
            b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)};
        for (int i = 0; i < 6; ++i)
            indices[q * 6 + static_cast<std::size_t>(i)] = quad[i];
    }
    // The index pattern is the same for any batch, so it is uploaded once and Flush uses as much
    // of its start as it needs.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Unbound so that later index buffer or attribute calls cannot alter the recorded layout.
    glBindVertexArray(0);
    m_IndexCapacityQuads = k_MaxQuadsPerDraw;
    m_Vertices.reserve(1024 * 4);
    return true;
}

// Needs the context that Init used to be current. The names are zeroed at the end, so a second
// call deletes nothing.
void GlOverlayPass::Shutdown()
{
    if (m_Program)
        glDeleteProgram(m_Program);
    if (m_Vao)
        glDeleteVertexArrays(1, &m_Vao);
    if (m_VertexBuffer)
        glDeleteBuffers(1, &m_VertexBuffer);
    if (m_IndexBuffer)
        glDeleteBuffers(1, &m_IndexBuffer);
    m_Program = m_Vao = m_VertexBuffer = m_IndexBuffer = 0;
}

// Draws the pending quads and empties the batch, keeping the vector's storage for the next one.
// Four vertices become six indices: 3 quads are 12 vertices and 18 indices. An empty batch costs
// no draw call and is not counted.
void GlOverlayPass::Flush(RenderStats& io_Stats)
{
    if (m_Vertices.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(Vertex)),
                 m_Vertices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_Vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++io_Stats.overlayDrawCalls;
    m_Vertices.clear();
}

// The pending quads were made for the old texture, so they are drawn before the binding changes.
// Asking for the texture already bound keeps the batch growing.
void GlOverlayPass::BindTexture(unsigned i_Texture, RenderStats& io_Stats)
{
    if (i_Texture == m_BoundTexture)
        return;
    Flush(io_Stats);
    glBindTexture(GL_TEXTURE_2D, i_Texture);
    m_BoundTexture = i_Texture;
}

// Rotates the four corners about the rectangle's centre and appends them. The caller checks the
// batch size afterwards and flushes when it is full.
void GlOverlayPass::EmitQuad(const Quad& i_Quad, const float* i_Color)
{
    const float hw = i_Quad.w * 0.5f, hh = i_Quad.h * 0.5f;
    const float cx = i_Quad.x + hw, cy = i_Quad.y + hh;
    const float rad = glm::radians(i_Quad.rotation);
    const float c = std::cos(rad), s = std::sin(rad);
    // Corners run top left, top right, bottom right, bottom left, and the texture coordinates
    // below follow the same order.
    const float lx[4] = {-hw, hw, hw, -hw};
    const float ly[4] = {-hh, -hh, hh, hh};
    const float us[4] = {i_Quad.u0, i_Quad.u1, i_Quad.u1, i_Quad.u0};
    const float vs[4] = {i_Quad.v0, i_Quad.v0, i_Quad.v1, i_Quad.v1};
    for (int i = 0; i < 4; ++i)
    {
        Vertex v;
        // Positive rotation turns clockwise on a y-down screen.
        v.x = cx + lx[i] * c - ly[i] * s;
        v.y = cy + lx[i] * s + ly[i] * c;
        v.u = us[i];
        v.v = vs[i];
        v.r = i_Color[0], v.g = i_Color[1], v.b = i_Color[2], v.a = i_Color[3];
        // The local offsets stay unrotated, so rounded corners and radial fill turn together with
        // the quad.
        v.localX = lx[i], v.localY = ly[i], v.halfW = hw, v.halfH = hh;
        // A radius above half the shorter side would break the distance formula, so it is capped:
        // a 100x40 rectangle asking for 30 gets 20.
        v.radius = std::fmin(i_Quad.radius, std::fmin(hw, hh));
        v.mode = i_Quad.mode;
        v.fill = i_Quad.fill;
        v.originX = i_Quad.originX;
        v.originY = i_Quad.originY;
        v.direction = i_Quad.direction;
        v.desaturate = i_Quad.desaturate;
        v.pad = 0.0f;
        m_Vertices.push_back(v);
    }
}

// Lays the text out and emits one quad per visible glyph. Draw calls it once for each outline
// copy, for the shadow and for the text itself, with only colour and offset differing. The atlas
// texture must already be bound through BindTexture.
void GlOverlayPass::EmitText(const OverlayList& i_List, const OverlayCommand& i_Command, GlFont& io_Font,
                             const float* i_Color, float i_OffsetX, float i_OffsetY, RenderStats& io_Stats)
{
    const std::string_view text = i_List.Text(i_Command);
    const float size = i_Command.fontSize;
    const int px = GlFont::PixelSize(size);
    // Glyphs exist only at whole pixel sizes, and the quads are stretched to the requested one. If
    // PixelSize gives 16 for a size of 16.4, the scale is 1.025.
    const float scale = size / static_cast<float>(px);
    // Unscaled glyphs match the pixel grid one to one, so line starts are rounded to keep them
    // sharp. Scaled text is resampled anyway and keeps its fractional position.
    const bool snap = std::fabs(scale - 1.0f) < 1e-3f;
    const glm::vec2 block =
        LayoutText(text, size, i_Command.wrap ? i_Command.rect.width : 0.0f, io_Font, &m_Lines);
    const float lineHeight = io_Font.LineHeight(size);
    const RectF& r = i_Command.rect;
    float y = r.y + i_OffsetY;
    // Text 40 high in a rectangle 100 high moves down by 30 when centred. Text taller than the
    // rectangle gives a negative shift and sticks out equally at both ends.
    if (i_Command.alignY == eTextAlign::Center)
        y += (r.height - block.y) * 0.5f;
    else if (i_Command.alignY == eTextAlign::End)
        y += r.height - block.y;

    for (const TextLine& line : m_Lines)
    {
        float x = r.x + i_OffsetX;
        if (i_Command.alignX == eTextAlign::Center)
            x += (r.width - line.width) * 0.5f;
        else if (i_Command.alignX == eTextAlign::End)
            x += r.width - line.width;
        if (snap)
            x = std::round(x);
        const float lineTop = snap ? std::round(y) : y;
        char32_t prev = 0;
        // The loop has no step of its own: DecodeUtf8 moves pos past the character it reads.
        for (std::size_t pos = line.begin; pos < line.end;)
        {
            const char32_t cp = DecodeUtf8(text, pos);
            // prev is 0 at the start of each line, so kerning never reaches across a line break.
            if (prev)
                x += io_Font.Kerning(prev, cp, size);
            prev = cp;
            const GlFont::Glyph* g = io_Font.AtlasGlyph(cp, px);
            if (!g)
            {
                // The atlas is full: draw what uses it, start it afresh, ask again.
                Flush(io_Stats);
                // Resetting invalidates the atlas coordinates of quads already batched, hence the
                // Flush just before it. The binding is then restored to what m_BoundTexture says.
                io_Font.ResetAtlas();
                glBindTexture(GL_TEXTURE_2D, m_BoundTexture);
                g = io_Font.AtlasGlyph(cp, px);
            }
            // Spaces have no ink and emit nothing but still advance the pen below. A glyph that is
            // null even after the reset is skipped without an advance.
            if (g && g->width > 0)
            {
                Quad q{};
                q.x = x + static_cast<float>(g->offsetX) * scale;
                q.y = lineTop + static_cast<float>(g->offsetY) * scale;
                q.w = static_cast<float>(g->width) * scale;
                q.h = static_cast<float>(g->height) * scale;
                q.u0 = g->u0, q.v0 = g->v0, q.u1 = g->u1, q.v1 = g->v1;
                q.mode = 0.0f;
                q.fill = -1.0f;
                q.direction = 1.0f;
                EmitQuad(q, i_Color);
                // Tested after each quad, so a batch never outgrows the index buffer.
                if (m_Vertices.size() / 4 >= m_IndexCapacityQuads)
                    Flush(io_Stats);
            }
            x += g ? g->advance * scale : 0.0f;
        }
        y += lineHeight;
    }
}

// Sets all GL state the pass relies on, since other passes share the context, then draws the
// commands in list order so that later ones cover earlier ones. Depth testing and depth writes
// stay off when it returns.
void GlOverlayPass::Draw(const OverlayList& i_List, const RenderResources* i_Resources, GlFont& io_Font,
                         GlResourceCache& io_Cache, const glm::ivec2& i_Size, RenderStats& io_Stats)
{
    const auto& commands = i_List.Commands();
    io_Stats.overlayCommands += static_cast<std::uint32_t>(commands.size());
    if (commands.empty())
        return;
    // Both counters only matter as a difference, taken at the end to get the uploads this call
    // caused.
    const std::uint64_t uploadsBefore = io_Font.GlyphUploads() + io_Cache.TextureUploads();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so drawing over an opaque target leaves it opaque:
    // 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_Program);
    glUniform2f(m_ScreenLoc, static_cast<float>(i_Size.x), static_cast<float>(i_Size.y));
    glUniform1i(m_TextureLoc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_Vao);
    m_AtlasTexture = io_Font.AtlasTexture();
    // Zero stands for no known binding, so the first BindTexture really binds.
    m_BoundTexture = 0;
    m_Vertices.clear();

    for (const OverlayCommand& cmd : commands)
    {
        const float color[4] = {cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a};
        if (cmd.kind == eOverlayKind::Text)
        {
            if (!m_AtlasTexture || cmd.textLength == 0)
                continue;
            BindTexture(m_AtlasTexture, io_Stats);
            // The outline is drawn first, then the shadow, then the text, so the text ends up on
            // top. Outline and shadow alpha are multiplied by the text's alpha, which lets all
            // three fade together.
            if (cmd.outlineColor.a > 0.0f && cmd.outlineWidth > 0.0f)
            {
                // Eight offset copies under the glyphs: cheap, and thick enough at UI sizes.
                const float outline[4] = {cmd.outlineColor.r, cmd.outlineColor.g, cmd.outlineColor.b,
                                          cmd.outlineColor.a * cmd.color.a};
                const float w = cmd.outlineWidth;
                // Diagonal copies move by w * 0.7071 on each axis, so they lie as far out as the
                // straight ones: a width of 2 gives 1.4142 per axis, a distance of 2.
                const float d = w * 0.7071f;
                const float offsets[8][2] = {{-w, 0},  {w, 0},  {0, -w}, {0, w},
                                             {-d, -d}, {d, -d}, {-d, d}, {d, d}};
                for (const auto& o : offsets)
                    EmitText(i_List, cmd, io_Font, outline, o[0], o[1], io_Stats);
            }
            if (cmd.shadowColor.a > 0.0f)
            {
                const float shadow[4] = {cmd.shadowColor.r, cmd.shadowColor.g, cmd.shadowColor.b,
                                         cmd.shadowColor.a * cmd.color.a};
                EmitText(i_List, cmd, io_Font, shadow, cmd.shadowOffset.x, cmd.shadowOffset.y, io_Stats);
            }
            EmitText(i_List, cmd, io_Font, color, 0.0f, 0.0f, io_Stats);
            continue;
        }
        Quad q{};
        q.x = cmd.rect.x, q.y = cmd.rect.y, q.w = cmd.rect.width, q.h = cmd.rect.height;
        q.rotation = cmd.rotation;
        q.radius = cmd.cornerRadius;
        q.direction = 1.0f;
        q.fill = -1.0f;
        q.desaturate = cmd.desaturate;
        if (cmd.fill == eFillMethod::Radial360)
        {
            // Clamped to 0..1 because the shader takes a negative amount to mean no fill at all.
            // An empty fill has to stay at 0 to be cut away.
            q.fill = std::fmax(0.0f, std::fmin(1.0f, cmd.fillAmount));
            OriginVector(cmd.fillOrigin, q.originX, q.originY);
            q.direction = cmd.fillClockwise ? 1.0f : -1.0f;
        }
        if (cmd.kind == eOverlayKind::Image)
        {
            const std::uint64_t uploads = io_Cache.TextureUploads();
            const unsigned tex = i_Resources ? io_Cache.Texture(*i_Resources, cmd.texture) : 0;
            // An upload binds the new texture: what is batched so far must still draw with its own.
            if (io_Cache.TextureUploads() != uploads)
                glBindTexture(GL_TEXTURE_2D, m_BoundTexture);
            if (!tex)
                continue; // a missing image shows nothing rather than a white box
            BindTexture(tex, io_Stats);
            q.u0 = cmd.uv.x, q.v0 = cmd.uv.y, q.u1 = cmd.uv.x + cmd.uv.width, q.v1 = cmd.uv.y + cmd.uv.height;
            q.mode = 1.0f;
        }
        else
        {
            if (!m_AtlasTexture)
                continue;
            BindTexture(m_AtlasTexture, io_Stats);
            // Equal coordinates at both ends make the whole quad sample one white texel, so the
            // colour passes through unchanged and the shape can share a batch with text.
            q.u0 = q.u1 = io_Font.WhiteU();
            q.v0 = q.v1 = io_Font.WhiteV();
            q.mode = 0.0f;
        }
        EmitQuad(q, color);
        if (m_Vertices.size() / 4 >= m_IndexCapacityQuads)
            Flush(io_Stats);
    }
    // Draws the last batch, which needs the vertex array that is unbound next.
    Flush(io_Stats);
    glBindVertexArray(0);
    io_Stats.overlayUploads +=
        static_cast<std::uint32_t>(io_Font.GlyphUploads() + io_Cache.TextureUploads() - uploadsBefore);
}

} // namespace vx
