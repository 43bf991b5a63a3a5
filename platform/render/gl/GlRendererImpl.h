// The GL renderer's state, shared by its source files (the window and frame in GlRenderer.cpp,
// the scene and shadow passes in GlScenePass.cpp). Private to the backend.
// Depends on: SDL2, OpenGL ES 3, the backend's cache, overlay pass and font.
#pragma once

#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlOverlayPass.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlResourceCache.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx
{

class RenderResources;

inline constexpr int k_ShadowMapSize = 2048;

struct SceneUniforms
{
    GLint viewProj, mainTexST, color, emission, gloss, edgeDarken, lit, hasTex, mainTex;
    GLint ambSky, ambEquator, ambGround, lightCount, lightDir, lightColor, cameraPos, fog, fogColor;
    GLint shadowMap, shadowMatrix, shadowLight, shadowParams;
};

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

} // namespace vx
