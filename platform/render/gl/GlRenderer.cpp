#include "platform/render/gl/GlRenderer.h"

#include "platform/render/RenderFrame.h"
#include "platform/render/RenderResources.h"
#include "platform/render/gl/FontLocator.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlOverlayPass.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlResourceCache.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>

namespace vx
{

// The instance layout is uploaded as is; the shader reads the quaternion as x, y, z, w.
static_assert(sizeof(InstanceData) == 14 * sizeof(float), "InstanceData must stay tightly packed");
static_assert(offsetof(glm::quat, x) == 0 && offsetof(glm::quat, w) == 12,
              "glm::quat must be stored x, y, z, w");

namespace
{
// ---- shaders ------------------------------------------------------------------------

const char* k_SceneVs = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
layout(location = 4) in vec3 i_Position;
layout(location = 5) in vec3 i_Scale;
layout(location = 6) in vec4 i_Rotation;
layout(location = 7) in vec4 i_Color;
uniform mat4 u_ViewProj;
uniform vec4 u_MainTexST;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_Uv;
out vec2 v_FaceUv;
vec3 Rotate(vec4 q, vec3 v)
{
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}
void main()
{
    vec3 world = Rotate(i_Rotation, a_Position * i_Scale) + i_Position;
    v_WorldPos = world;
    v_Normal = Rotate(i_Rotation, a_Normal / max(abs(i_Scale), vec3(1e-6)));
    v_Color = a_Color * i_Color;
    v_Uv = a_Uv * u_MainTexST.xy + u_MainTexST.zw;
    v_FaceUv = a_Uv;
    gl_Position = u_ViewProj * vec4(world, 1.0);
}
)";

const char* k_SceneFs = R"(#version 300 es
precision highp float;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_Uv;
in vec2 v_FaceUv;
uniform vec4 u_Color;
uniform vec3 u_Emission;
uniform float u_Gloss;
uniform float u_EdgeDarken;
uniform float u_Lit;
uniform float u_HasTex;
uniform sampler2D u_MainTex;
uniform vec3 u_AmbSky;
uniform vec3 u_AmbEquator;
uniform vec3 u_AmbGround;
uniform int u_LightCount;
uniform vec3 u_LightDir[4];   // towards the light
uniform vec3 u_LightColor[4]; // colour x intensity
uniform vec3 u_CameraPos;
uniform vec4 u_Fog;           // x: 0 off, 1 linear, 2 exp, 3 exp2; y: start; z: end; w: density
uniform vec3 u_FogColor;
uniform highp sampler2DShadow u_ShadowMap;
uniform mat4 u_ShadowMatrix;
uniform int u_ShadowLight;    // index of the light casting shadows, -1 for none
uniform vec2 u_ShadowParams;  // x: normal offset (world units), y: filter radius (shadow map uv)
out vec4 o_Color;
float ShadowAt(vec3 n)
{
    vec4 sp = u_ShadowMatrix * vec4(v_WorldPos + n * u_ShadowParams.x, 1.0);
    vec3 p = sp.xyz / sp.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float r = u_ShadowParams.y;
    float s = texture(u_ShadowMap, vec3(p.xy + vec2(-r, -r), p.z));
    s += texture(u_ShadowMap, vec3(p.xy + vec2(r, -r), p.z));
    s += texture(u_ShadowMap, vec3(p.xy + vec2(-r, r), p.z));
    s += texture(u_ShadowMap, vec3(p.xy + vec2(r, r), p.z));
    return s * 0.25;
}
void main()
{
    vec4 base = u_Color * v_Color;
    if (u_HasTex > 0.5)
        base *= texture(u_MainTex, v_Uv);
    vec3 color = base.rgb;
    if (u_Lit > 0.5)
    {
        vec3 n = normalize(v_Normal);
        if (!gl_FrontFacing)
            n = -n;
        float up = clamp(n.y, -1.0, 1.0);
        vec3 ambient = up >= 0.0 ? mix(u_AmbEquator, u_AmbSky, up) : mix(u_AmbEquator, u_AmbGround, -up);
        vec3 view = normalize(u_CameraPos - v_WorldPos);
        vec3 diffuse = vec3(0.0);
        vec3 specular = vec3(0.0);
        float shadow = u_ShadowLight >= 0 ? ShadowAt(n) : 1.0;
        for (int i = 0; i < 4; ++i)
        {
            if (i >= u_LightCount)
                break;
            vec3 l = u_LightDir[i];
            float ndl = dot(n, l);
            // Shadowed parts keep a little of the light, so shadows read as soft, not black.
            float lit = i == u_ShadowLight ? mix(0.35, 1.0, shadow) : 1.0;
            // Wrapped diffuse: light reaches a little past the terminator, for a soft look.
            diffuse += u_LightColor[i] * clamp((ndl + 0.3) / 1.3, 0.0, 1.0) * lit;
            vec3 h = normalize(l + view);
            float s = pow(max(dot(n, h), 0.0), mix(8.0, 80.0, u_Gloss)) * u_Gloss * 0.45;
            specular += u_LightColor[i] * s * step(0.0, ndl) * (i == u_ShadowLight ? shadow : 1.0);
        }
        color = base.rgb * (ambient + diffuse) + specular;
        vec2 e = abs(v_FaceUv - 0.5) * 2.0;
        color *= 1.0 - u_EdgeDarken * smoothstep(0.7, 1.0, max(e.x, e.y));
        color += u_Emission;
    }
    if (u_Fog.x > 0.5)
    {
        float d = length(u_CameraPos - v_WorldPos);
        float f;
        if (u_Fog.x < 1.5)
            f = u_Fog.z > u_Fog.y ? (u_Fog.z - d) / (u_Fog.z - u_Fog.y) : (d < u_Fog.y ? 1.0 : 0.0);
        else if (u_Fog.x < 2.5)
            f = exp(-u_Fog.w * d);
        else
            f = exp(-(u_Fog.w * d) * (u_Fog.w * d));
        color = mix(u_FogColor, color, clamp(f, 0.0, 1.0));
    }
    o_Color = vec4(color, base.a);
}
)";

const char* k_BackgroundVs = R"(#version 300 es
out float v_T;
void main()
{
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_T = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* k_BackgroundFs = R"(#version 300 es
precision highp float;
in float v_T;
uniform vec4 u_Top;
uniform vec4 u_Bottom;
out vec4 o_Color;
void main()
{
    // Half a step of noise hides the bands of an 8-bit gradient.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    o_Color = vec4(mix(u_Bottom.rgb, u_Top.rgb, clamp(v_T, 0.0, 1.0)) + noise / 255.0, 1.0);
}
)";

// Depth only, from the light: the instance transform of the scene shader.
const char* k_ShadowVs = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 4) in vec3 i_Position;
layout(location = 5) in vec3 i_Scale;
layout(location = 6) in vec4 i_Rotation;
uniform mat4 u_LightViewProj;
vec3 Rotate(vec4 q, vec3 v)
{
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}
void main()
{
    gl_Position = u_LightViewProj * vec4(Rotate(i_Rotation, a_Position * i_Scale) + i_Position, 1.0);
}
)";

const char* k_ShadowFs = R"(#version 300 es
void main()
{
}
)";

constexpr int k_ShadowMapSize = 2048;

struct SceneUniforms
{
    GLint viewProj, mainTexST, color, emission, gloss, edgeDarken, lit, hasTex, mainTex;
    GLint ambSky, ambEquator, ambGround, lightCount, lightDir, lightColor, cameraPos, fog, fogColor;
    GLint shadowMap, shadowMatrix, shadowLight, shadowParams;
};

bool StartsWith(const char* i_Text, const char* i_Prefix)
{
    return i_Text && std::strncmp(i_Text, i_Prefix, std::strlen(i_Prefix)) == 0;
}
} // namespace

// ---- state --------------------------------------------------------------------------

struct GlRenderer::Impl
{
    RendererConfig config;
    SDL_Window* window = nullptr;
    bool ownsWindow = false;
    bool videoStarted = false;
    SDL_GLContext context = nullptr;

    int samples = 1;
    glm::ivec2 size{0, 0};
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0, resolveDepth = 0;

    GLuint sceneProgram = 0;
    SceneUniforms u{};
    GLuint backgroundProgram = 0;
    GLint bgTop = -1, bgBottom = -1;
    GLuint emptyVao = 0;
    GLuint shadowProgram = 0;
    GLint shadowViewProj = -1;
    GLuint shadowFbo = 0, shadowMap = 0;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0; // bytes

    GlResourceCache cache;
    GlOverlayPass overlay;
    GlFont font;
    std::string fontPath;
    std::uint64_t destroyStamp = 0;
    const RenderResources* lastResources = nullptr;

    RenderStats current;
    RenderStats last;
    bool inFrame = false;
    bool haveFrame = false;
    bool ready = false;

    GLuint TargetFbo() const { return samples > 1 ? msaaFbo : resolveFbo; }
    void DestroyTargets();
    bool CreateTargets(const glm::ivec2& i_Size);
    void DrawBackground(const CameraData& i_Camera);
    void DrawScene(const RenderFrame& i_Frame);
    void UploadInstances(const RenderFrame& i_Frame);
    void AimInstances(const DrawBatch& i_Batch);
    bool DrawIndexed(const GpuMesh& i_Mesh, const DrawBatch& i_Batch, std::uint32_t& o_Count);
    // Renders the shadow map of light i_Light and returns its texture matrix; false when
    // nothing casts a shadow in view.
    bool DrawShadowMap(const RenderFrame& i_Frame, const DirectionalLightData& i_Light, glm::mat4& o_Matrix,
                       float& o_TexelWorld);
    bool CreateShadowMap();
};

void GlRenderer::Impl::DestroyTargets()
{
    const GLuint fbos[2] = {msaaFbo, resolveFbo};
    const GLuint rbs[4] = {msaaColor, msaaDepth, resolveColor, resolveDepth};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(4, rbs);
    msaaFbo = msaaColor = msaaDepth = resolveFbo = resolveColor = resolveDepth = 0;
}

bool GlRenderer::Impl::CreateTargets(const glm::ivec2& i_Size)
{
    DestroyTargets();
    size = i_Size;
    // The resolved image: what is shown, read back and saved.
    glGenFramebuffers(1, &resolveFbo);
    glGenRenderbuffers(1, &resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    if (samples > 1)
    {
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            // Multisampling at this size is not available: draw single-sampled instead.
            glDeleteFramebuffers(1, &msaaFbo);
            const GLuint rbs[2] = {msaaColor, msaaDepth};
            glDeleteRenderbuffers(2, rbs);
            msaaFbo = msaaColor = msaaDepth = 0;
            samples = 1;
        }
    }
    if (samples <= 1)
    {
        glGenRenderbuffers(1, &resolveDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFbo());
    return ok;
}

void GlRenderer::Impl::DrawBackground(const CameraData& i_Camera)
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(backgroundProgram);
    glUniform4fv(bgTop, 1, glm::value_ptr(i_Camera.backgroundTop));
    glUniform4fv(bgBottom, 1, glm::value_ptr(i_Camera.backgroundBottom));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Impl::UploadInstances(const RenderFrame& i_Frame)
{
    // Every instance of the frame at once; batches address their slice.
    const auto& instances = i_Frame.Instances();
    const std::size_t bytes = instances.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (bytes > instanceCapacity)
        instanceCapacity = std::max(bytes + bytes / 2, std::size_t(64 * 1024));
    // Fresh storage each frame (orphaning), so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GlRenderer::Impl::AimInstances(const DrawBatch& i_Batch)
{
    // GLES 3.0 has no base instance: the instance attributes point at the batch's slice.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(InstanceData);
    const std::size_t base = static_cast<std::size_t>(i_Batch.firstInstance) * sizeof(InstanceData);
    auto at = [base](std::size_t i_Offset)
    {
        return reinterpret_cast<const void*>(base + i_Offset);
    };
    glVertexAttribPointer(GlResourceCache::k_AttrInstancePosition, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, position)));
    glVertexAttribPointer(GlResourceCache::k_AttrInstanceScale, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, scale)));
    glVertexAttribPointer(GlResourceCache::k_AttrInstanceRotation, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, rotation)));
    glVertexAttribPointer(GlResourceCache::k_AttrInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, color)));
}

bool GlRenderer::Impl::DrawIndexed(const GpuMesh& i_Mesh, const DrawBatch& i_Batch, std::uint32_t& o_Count)
{
    const std::uint32_t first = std::min(i_Batch.firstIndex, i_Mesh.indexCount);
    std::uint32_t count = i_Batch.indexCount ? std::min(i_Batch.indexCount, i_Mesh.indexCount - first)
                                             : i_Mesh.indexCount - first;
    count -= count % 3;
    o_Count = count;
    if (count == 0)
        return false;
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)),
        static_cast<GLsizei>(i_Batch.instanceCount));
    return true;
}

bool GlRenderer::Impl::CreateShadowMap()
{
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, k_ShadowMapSize, k_ShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool GlRenderer::Impl::DrawShadowMap(const RenderFrame& i_Frame, const DirectionalLightData& i_Light,
                                     glm::mat4& o_Matrix, float& o_TexelWorld)
{
    const RenderResources& res = *i_Frame.resources;
    const float dirLength = glm::length(i_Light.direction);
    if (dirLength < 1e-6f)
        return false;
    const glm::vec3 dir = i_Light.direction / dirLength;

    // The region worth shadowing: what the camera sees up to where fog or distance ends.
    const CameraData& cam = i_Frame.camera;
    float reach = std::min(cam.farClip, 150.0f);
    if (i_Frame.environment.fog.enabled && i_Frame.environment.fog.mode == eFogMode::Linear)
        reach = std::min(reach, std::max(i_Frame.environment.fog.end, cam.nearClip + 1.0f));
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(1, size.y));
    const glm::mat4 invViewProj = glm::inverse(
        glm::perspective(glm::radians(cam.fieldOfView), aspect, cam.nearClip, reach) * cam.View());
    glm::vec3 viewLo(1e30f), viewHi(-1e30f);
    if (cam.projection == eProjection::Orthographic)
    {
        const glm::mat4 inv = glm::inverse(cam.Projection(aspect) * cam.View());
        for (int i = 0; i < 8; ++i)
        {
            glm::vec4 c = inv * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
            c /= c.w;
            viewLo = glm::min(viewLo, glm::vec3(c));
            viewHi = glm::max(viewHi, glm::vec3(c));
        }
    }
    else
    {
        for (int i = 0; i < 8; ++i)
        {
            glm::vec4 c = invViewProj * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
            c /= c.w;
            viewLo = glm::min(viewLo, glm::vec3(c));
            viewHi = glm::max(viewHi, glm::vec3(c));
        }
    }

    // What casts: opaque instances, as spheres around their position.
    glm::vec3 lo(1e30f), hi(-1e30f);
    const auto& instances = i_Frame.Instances();
    for (const DrawBatch& b : i_Frame.Batches())
    {
        const Material* mat = res.Material(b.material);
        if (b.instanceCount == 0 || (mat && mat->BlendMode() != eBlendMode::Opaque))
            continue;
        const GpuMesh* mesh = cache.Mesh(res, b.mesh);
        if (!mesh)
            continue;
        for (std::uint32_t i = 0; i < b.instanceCount; ++i)
        {
            const InstanceData& inst = instances[b.firstInstance + i];
            const glm::vec3 s = glm::abs(inst.scale);
            const float r = mesh->radius * std::max(s.x, std::max(s.y, s.z));
            lo = glm::min(lo, inst.position - glm::vec3(r));
            hi = glm::max(hi, inst.position + glm::vec3(r));
        }
    }
    lo = glm::max(lo, viewLo);
    hi = glm::min(hi, viewHi);
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z)
        return false;

    // An orthographic box around that region, seen along the light. Its size and centre are
    // snapped to shadow texels, so moving figures do not make shadow edges crawl.
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float radius = std::ceil(glm::length(hi - lo) * 0.5f + 0.5f);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightRot = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 lc = glm::vec3(lightRot * glm::vec4(centre, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(k_ShadowMapSize);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), glm::vec3(-lc.x, -lc.y, 0.0f)) * lightRot;
    // Casters up to a box-length towards the light still throw shadows into the region.
    const glm::mat4 proj =
        glm::ortho(-radius, radius, -radius, radius, -lc.z - 3.0f * radius, -lc.z + radius);
    const glm::mat4 lightViewProj = proj * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, k_ShadowMapSize, k_ShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    for (const DrawBatch& b : i_Frame.Batches())
    {
        const Material* mat = res.Material(b.material);
        if (b.instanceCount == 0 || (mat && mat->BlendMode() != eBlendMode::Opaque))
            continue;
        const GpuMesh* mesh = cache.Mesh(res, b.mesh);
        if (!mesh)
            continue;
        glBindVertexArray(mesh->vao);
        AimInstances(b);
        std::uint32_t count = 0;
        if (DrawIndexed(*mesh, b, count))
            ++current.shadowDrawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFbo());
    glViewport(0, 0, size.x, size.y);

    const glm::mat4 bias(glm::vec4(0.5f, 0, 0, 0), glm::vec4(0, 0.5f, 0, 0), glm::vec4(0, 0, 0.5f, 0),
                         glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    o_Matrix = bias * lightViewProj;
    o_TexelWorld = texel;
    return true;
}

void GlRenderer::Impl::DrawScene(const RenderFrame& i_Frame)
{
    const RenderResources* res = i_Frame.resources;
    if (!res || i_Frame.Batches().empty())
        return;
    if (res != lastResources || res->DestroyStamp() != destroyStamp)
    {
        cache.Sweep(*res);
        lastResources = res;
        destroyStamp = res->DestroyStamp();
    }
    UploadInstances(i_Frame);
    cache.SetInstanceBuffer(instanceBuffer);

    // The first light (of those the shader takes) that casts shadows gets a shadow map.
    int shadowLight = -1;
    glm::mat4 shadowMatrix(1.0f);
    float shadowTexel = 0.0f;
    float shadowFilter = 0.0f;
    for (std::size_t i = 0; i < i_Frame.lights.size() && i < RenderFrame::k_MaxLights; ++i)
    {
        const DirectionalLightData& l = i_Frame.lights[i];
        if (l.shadows == eShadowMode::None || l.intensity <= 0.0f)
            continue;
        if (shadowFbo && DrawShadowMap(i_Frame, l, shadowMatrix, shadowTexel))
        {
            shadowLight = static_cast<int>(i);
            shadowFilter =
                (l.shadows == eShadowMode::Soft ? 1.5f : 0.6f) / static_cast<float>(k_ShadowMapSize);
        }
        break;
    }

    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(1, size.y));
    const glm::mat4 viewProj = i_Frame.camera.Projection(aspect) * i_Frame.camera.View();
    glUseProgram(sceneProgram);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(i_Frame.camera.position));
    glm::vec3 sky, equator, ground;
    i_Frame.environment.ambient.Resolve(sky, equator, ground);
    glUniform3fv(u.ambSky, 1, glm::value_ptr(sky));
    glUniform3fv(u.ambEquator, 1, glm::value_ptr(equator));
    glUniform3fv(u.ambGround, 1, glm::value_ptr(ground));
    glm::vec3 dirs[RenderFrame::k_MaxLights];
    glm::vec3 colors[RenderFrame::k_MaxLights];
    int lightCount = 0;
    for (const DirectionalLightData& l : i_Frame.lights)
    {
        if (lightCount == static_cast<int>(RenderFrame::k_MaxLights))
            break;
        const float len = glm::length(l.direction);
        dirs[lightCount] = len > 1e-6f ? -l.direction / len : glm::vec3(0, 1, 0);
        colors[lightCount] = glm::vec3(l.color) * l.intensity;
        ++lightCount;
    }
    glUniform1i(u.lightCount, lightCount);
    if (lightCount)
    {
        glUniform3fv(u.lightDir, lightCount, glm::value_ptr(dirs[0]));
        glUniform3fv(u.lightColor, lightCount, glm::value_ptr(colors[0]));
    }
    glUniform1i(u.shadowLight, shadowLight);
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform2f(u.shadowParams, shadowTexel * 1.5f, shadowFilter);
    glUniform1i(u.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    const FogSettings& fog = i_Frame.environment.fog;
    const float fogMode = !fog.enabled                        ? 0.0f
                          : fog.mode == eFogMode::Linear      ? 1.0f
                          : fog.mode == eFogMode::Exponential ? 2.0f
                                                              : 3.0f;
    glUniform3fv(u.fogColor, 1, glm::value_ptr(fog.color));
    glUniform1i(u.mainTex, 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view mirrors Z (see CameraData::View), so outward faces arrive clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    const Material* fallback = res->Material(RenderResources::k_DefaultMaterial);
    const Material* bound = nullptr;
    std::uint64_t boundRevision = 0;
    for (const DrawBatch& b : i_Frame.Batches())
    {
        if (b.instanceCount == 0)
            continue;
        const GpuMesh* mesh = cache.Mesh(*res, b.mesh);
        if (!mesh)
            continue;
        const Material* mat = res->Material(b.material);
        if (!mat)
            mat = fallback;
        if (mat != bound || mat->Revision() != boundRevision)
        {
            bound = mat;
            boundRevision = mat->Revision();
            const bool fogOn = mat->FogEnabled() && fog.enabled;
            glUniform4f(u.fog, fogOn ? fogMode : 0.0f, fog.start, fog.end, fog.density);
            glUniform4fv(u.color, 1, glm::value_ptr(mat->GetColor(k_PropColor)));
            glUniform3fv(u.emission, 1,
                         glm::value_ptr(glm::vec3(mat->GetColor(k_PropEmission, glm::vec4(0.0f)))));
            glUniform1f(u.gloss, mat->GetFloat(k_PropGlossiness, 0.0f));
            glUniform1f(u.edgeDarken, mat->GetFloat(k_PropEdgeDarken, 0.0f));
            glUniform1f(u.lit, mat->Shader() == eShader::Lit ? 1.0f : 0.0f);
            glUniform4fv(u.mainTexST, 1,
                         glm::value_ptr(mat->GetVector(k_PropMainTexST, glm::vec4(1, 1, 0, 0))));
            const unsigned tex = cache.Texture(*res, mat->GetTexture(k_PropMainTex));
            glUniform1f(u.hasTex, tex ? 1.0f : 0.0f);
            glBindTexture(GL_TEXTURE_2D, tex);
            switch (mat->BlendMode())
            {
            case eBlendMode::Opaque:
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                break;
            case eBlendMode::Transparent:
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                break;
            case eBlendMode::Additive:
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                glDepthMask(GL_FALSE);
                break;
            }
            if (mat->CullMode() == eCullMode::Off)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
        }

        glBindVertexArray(mesh->vao);
        AimInstances(b);
        std::uint32_t count = 0;
        if (!DrawIndexed(*mesh, b, count))
            continue;
        ++current.drawCalls;
        current.instances += b.instanceCount;
        current.triangles += static_cast<std::uint64_t>(count / 3) * b.instanceCount;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// ---- renderer -----------------------------------------------------------------------

GlRenderer::GlRenderer() : m(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer()
{
    Shutdown();
}

bool GlRenderer::Init(const RendererConfig& i_Config, std::string& o_Error)
{
    Shutdown();
    m->config = i_Config;
    auto fail = [&](std::string i_Message)
    {
        o_Error = std::move(i_Message);
        Shutdown();
        return false;
    };

    if (i_Config.nativeWindow)
    {
        m->window = static_cast<SDL_Window*>(i_Config.nativeWindow);
    }
    else
    {
        bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        std::string why = started ? "" : SDL_GetError();
        if (!started && i_Config.hidden && !SDL_getenv("SDL_VIDEODRIVER"))
        {
            // A hidden window needs no display: fall back to the offscreen (EGL) driver.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!started)
                why += std::string("; offscreen driver: ") + SDL_GetError();
        }
        if (!started)
            return fail("cannot start SDL video: " + why +
                        " (without a display, set SDL_VIDEODRIVER=offscreen)");
        m->videoStarted = true;
    }
    // The scene is drawn into framebuffers of our own, so the window needs neither depth
    // nor multisampling.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    if (!m->window)
    {
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= i_Config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        if (i_Config.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        m->window = SDL_CreateWindow(i_Config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, i_Config.width), std::max(1, i_Config.height), flags);
        if (!m->window)
            return fail(std::string("cannot create the window: ") + SDL_GetError());
        m->ownsWindow = true;
    }
    m->context = SDL_GL_CreateContext(m->window);
    if (!m->context)
        return fail(std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(m->window, m->context);
    SDL_GL_SetSwapInterval(i_Config.vsync ? 1 : 0);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!StartsWith(version, "OpenGL ES 3"))
        return fail(std::string("the GL context is not OpenGL ES 3 (got \"") +
                    (version ? version : "nothing") + "\")");

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    m->samples = std::clamp(i_Config.msaaSamples, 1, std::max(1, static_cast<int>(maxSamples)));

    std::string err;
    m->sceneProgram = BuildGlProgram("scene", k_SceneVs, k_SceneFs, err);
    if (!m->sceneProgram)
        return fail(err);
    m->backgroundProgram = BuildGlProgram("background", k_BackgroundVs, k_BackgroundFs, err);
    if (!m->backgroundProgram)
        return fail(err);
    auto loc = [this](const char* i_Name)
    {
        return glGetUniformLocation(m->sceneProgram, i_Name);
    };
    m->u =
        SceneUniforms{loc("u_ViewProj"),    loc("u_MainTexST"),   loc("u_Color"),      loc("u_Emission"),
                      loc("u_Gloss"),       loc("u_EdgeDarken"),  loc("u_Lit"),        loc("u_HasTex"),
                      loc("u_MainTex"),     loc("u_AmbSky"),      loc("u_AmbEquator"), loc("u_AmbGround"),
                      loc("u_LightCount"),  loc("u_LightDir"),    loc("u_LightColor"), loc("u_CameraPos"),
                      loc("u_Fog"),         loc("u_FogColor"),    loc("u_ShadowMap"),  loc("u_ShadowMatrix"),
                      loc("u_ShadowLight"), loc("u_ShadowParams")};
    m->shadowProgram = BuildGlProgram("shadow", k_ShadowVs, k_ShadowFs, err);
    if (!m->shadowProgram)
        return fail(err);
    m->shadowViewProj = glGetUniformLocation(m->shadowProgram, "u_LightViewProj");
    if (!m->CreateShadowMap())
    {
        // Scenes still draw, only without shadows.
        glDeleteFramebuffers(1, &m->shadowFbo);
        m->shadowFbo = 0;
    }
    m->bgTop = glGetUniformLocation(m->backgroundProgram, "u_Top");
    m->bgBottom = glGetUniformLocation(m->backgroundProgram, "u_Bottom");
    glGenVertexArrays(1, &m->emptyVao);
    glGenBuffers(1, &m->instanceBuffer);
    m->cache.SetInstanceBuffer(m->instanceBuffer);
    if (!m->overlay.Init(err))
        return fail(err);

    FontLocation font;
    if (!LocateFont(i_Config.fontPath, font, err))
        return fail(err);
    if (!m->font.Open(font, err))
        return fail(err);
    m->fontPath = font.path;

    if (!m->CreateTargets(DrawableSize()))
        return fail("cannot create the render targets (" + std::to_string(m->size.x) + "x" +
                    std::to_string(m->size.y) + ")");
    if (glGetError() != GL_NO_ERROR)
        return fail("OpenGL reported an error while starting the renderer");
    m->ready = true;
    return true;
}

void GlRenderer::Shutdown()
{
    if (m->context)
    {
        SDL_GL_MakeCurrent(m->window, m->context);
        m->font.Close();
        m->overlay.Shutdown();
        m->cache.Clear();
        m->DestroyTargets();
        if (m->sceneProgram)
            glDeleteProgram(m->sceneProgram);
        if (m->backgroundProgram)
            glDeleteProgram(m->backgroundProgram);
        if (m->shadowProgram)
            glDeleteProgram(m->shadowProgram);
        if (m->shadowFbo)
            glDeleteFramebuffers(1, &m->shadowFbo);
        if (m->shadowMap)
            glDeleteTextures(1, &m->shadowMap);
        if (m->emptyVao)
            glDeleteVertexArrays(1, &m->emptyVao);
        if (m->instanceBuffer)
            glDeleteBuffers(1, &m->instanceBuffer);
        SDL_GL_DeleteContext(m->context);
    }
    if (m->window && m->ownsWindow)
        SDL_DestroyWindow(m->window);
    if (m->videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m = std::make_unique<Impl>();
}

glm::ivec2 GlRenderer::DrawableSize() const
{
    if (!m->window)
        return glm::ivec2(0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m->window, &w, &h);
    return glm::ivec2(std::max(1, w), std::max(1, h));
}

void GlRenderer::BeginFrame()
{
    if (!m->ready)
        return;
    const std::uint64_t index = m->last.frameIndex;
    m->current = RenderStats{};
    m->current.frameIndex = index;
    m->inFrame = true;
    const glm::ivec2 size = DrawableSize();
    if (size != m->size)
        m->CreateTargets(size);
    glBindFramebuffer(GL_FRAMEBUFFER, m->TargetFbo());
    glViewport(0, 0, m->size.x, m->size.y);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Submit(const RenderFrame& i_Frame)
{
    if (!m->ready || !m->inFrame)
        return;
    ++m->current.submits;
    glBindFramebuffer(GL_FRAMEBUFFER, m->TargetFbo());
    glViewport(0, 0, m->size.x, m->size.y);
    if (i_Frame.camera.clear)
        m->DrawBackground(i_Frame.camera);
    m->DrawScene(i_Frame);
    m->overlay.Draw(i_Frame.overlay, i_Frame.resources, m->font, m->cache, m->size, m->current);
}

void GlRenderer::EndFrame()
{
    if (!m->ready || !m->inFrame)
        return;
    const int w = m->size.x, h = m->size.y;
    if (m->samples > 1)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m->msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m->resolveFbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m->resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(m->window);
    ++m->current.frameIndex;
    m->last = m->current;
    m->inFrame = false;
    m->haveFrame = true;
}

const RenderStats& GlRenderer::Stats() const
{
    return m->inFrame ? m->current : m->last;
}

bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& o_Rgba, int& o_Width, int& o_Height,
                            std::string& o_Error)
{
    if (!m->ready || !m->haveFrame)
    {
        o_Error = m->ready ? "no frame has been drawn yet" : "the renderer is not running";
        return false;
    }
    const int w = m->size.x, h = m->size.y;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    o_Rgba.resize(row * static_cast<std::size_t>(h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m->resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, o_Rgba.data());
    // GL's rows start at the bottom.
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < h / 2; ++y)
    {
        std::uint8_t* a = o_Rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = o_Rgba.data() + static_cast<std::size_t>(h - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    o_Width = w;
    o_Height = h;
    return true;
}

bool GlRenderer::Screenshot(const std::string& i_Path, std::string& o_Error)
{
    namespace fs = std::filesystem;
    const fs::path path(i_Path);
    std::error_code ec;
    if (path.has_parent_path() && !fs::is_directory(path.parent_path(), ec))
    {
        o_Error = "cannot write screenshot \"" + i_Path + "\": folder \"" + path.parent_path().string() +
                  "\" does not exist";
        return false;
    }
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h, o_Error))
    {
        o_Error = "cannot write screenshot \"" + i_Path + "\": " + o_Error;
        return false;
    }
    // Screenshots are opaque whatever alpha the blending left behind.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    if (!stbi_write_png(i_Path.c_str(), w, h, 4, pixels.data(), w * 4))
    {
        o_Error = "cannot write screenshot \"" + i_Path + "\": the file could not be written";
        return false;
    }
    return true;
}

float GlRenderer::Advance(char32_t i_CodePoint, float i_Size) const
{
    return m->font.Advance(i_CodePoint, i_Size);
}

float GlRenderer::Kerning(char32_t i_Previous, char32_t i_CodePoint, float i_Size) const
{
    return m->font.Kerning(i_Previous, i_CodePoint, i_Size);
}

float GlRenderer::LineHeight(float i_Size) const
{
    return m->font.LineHeight(i_Size);
}

void* GlRenderer::NativeWindow() const
{
    return m->window;
}

int GlRenderer::Samples() const
{
    return m->samples;
}

const std::string& GlRenderer::FontPath() const
{
    return m->fontPath;
}

} // namespace vx
