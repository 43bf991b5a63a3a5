// The scene pass of the GL renderer.
//   ---- background and instances ----  the gradient, one instance upload per frame, batch draws
//   ---- shadow map ----                depth from the first shadowing light, fitted to the view
//   ---- scene ----                     lit, fogged batches, opaque before transparent
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlRendererImpl.h"

#include "platform/render/RenderResources.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace vx
{

// ---- background and instances -------------------------------------------------------

void GlRenderer::Impl::DrawBackground(const CameraData& i_Camera)
{
    // The gradient must neither be hidden by depth nor leave any, and blending or culling left on
    // by earlier drawing must not affect it, so each state is set explicitly.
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
    // glClear obeys the depth mask, so writing has to be back on before the depth buffer can be
    // cleared for the scene.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Copies the frame's instances into the shared buffer, which both the shadow pass and the scene
// pass read through AimInstances. Capacity grows to one and a half times the need, with a floor of
// 64 KiB, and does not shrink here: 100000 bytes reserve 150000, so a later frame of 120000 fits
// without growing.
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

// Needs the mesh's vertex array bound, because the pointers are stored in it together with the
// buffer bound at that moment. As each batch may share a mesh with another, this has to run before
// every instanced draw. With firstInstance 10, the draw's instance 0 reads entry 10 of the buffer.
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
    glVertexAttribPointer(GlResourceCache::k_AttrInstanceBlend, 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, blendWeights)));
}

// Draws the batch's index range, clamped to the mesh and cut to whole triangles. An indexCount of
// 0 means everything from firstIndex on. For a mesh of 36 indices, first 30 with count 12 gives 6
// indices; first 40 is clamped to 36, gives 0 and returns false without drawing. Clamping first
// before subtracting keeps the unsigned difference from wrapping.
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

// ---- shadow map ---------------------------------------------------------------------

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
    // Sampling compares a reference depth with the stored one and returns how much of it passes,
    // where less or equal means lit. OpenGL ES 3.0 allows linear filtering of a depth texture only
    // with this compare mode on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // There is no colour attachment, so colour drawing and reading are both switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

// Works in three steps: find the world box that is both in view and holds casters, fit a
// light-aligned orthographic box around it, then draw the casters' depth. The outputs are written
// only on success, and each false return comes before any framebuffer or viewport change, so the
// caller's target is still in place then.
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
    // With a far clip of 1000 and linear fog ending at 60, the reach is 60. The floor of nearClip
    // + 1 keeps the far plane beyond the near one when fog ends very close. Exponential fog has no
    // end distance and does not shorten the reach.
    float reach = std::min(cam.farClip, 150.0f);
    if (i_Frame.environment.fog.enabled && i_Frame.environment.fog.mode == eFogMode::Linear)
        reach = std::min(reach, std::max(i_Frame.environment.fog.end, cam.nearClip + 1.0f));
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(1, size.y));
    const glm::mat4 invViewProj = glm::inverse(
        glm::perspective(glm::radians(cam.fieldOfView), aspect, cam.nearClip, reach) * cam.View());
    glm::vec3 viewLo(1e30f), viewHi(-1e30f);
    // An orthographic camera uses its own full projection, so the shortened reach does not apply
    // to it.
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
        // The three low bits of i choose the corner's signs in clip space: i = 5 gives (1, -1, 1).
        // Dividing by w undoes the perspective, and the eight results are enclosed in a
        // world-aligned box.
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
        // A missing material counts as opaque here. This filter must stay the same as the one in
        // the draw loop below, or casters would be drawn that the bounds did not take in.
        const Material* mat = res.Material(b.material);
        if (b.instanceCount == 0 || (mat && mat->BlendMode() != eBlendMode::Opaque))
            continue;
        const GpuMesh* mesh = cache.Mesh(res, b.mesh);
        if (!mesh)
            continue;
        // A sphere holds the mesh in every rotation, so the instance's rotation can be ignored.
        // The largest absolute scale is used: radius 3 with scale (-2, 1, 1) gives 6.
        for (std::uint32_t i = 0; i < b.instanceCount; ++i)
        {
            const InstanceData& inst = instances[b.firstInstance + i];
            const glm::vec3 s = glm::abs(inst.scale);
            const float r = mesh->radius * std::max(s.x, std::max(s.y, s.z));
            lo = glm::min(lo, inst.position - glm::vec3(r));
            hi = glm::max(hi, inst.position + glm::vec3(r));
        }
    }
    // Intersects the casters' box with the view's box. With no casters, lo stays at 1e30 and hi at
    // -1e30, so the test below also covers that case.
    lo = glm::max(lo, viewLo);
    hi = glm::min(hi, viewHi);
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z)
        return false;

    // An orthographic box around that region, seen along the light. Its size and centre are
    // snapped to shadow texels, so moving figures do not make shadow edges crawl.
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Half the diagonal, with a margin, rounded up to a whole unit: a diagonal of 20 gives 10.5,
    // then 11. Small changes of the region thus mostly keep the same texel size, and the margin
    // keeps the radius above 0 for a region that is a single point.
    const float radius = std::ceil(glm::length(hi - lo) * 0.5f + 0.5f);
    // lookAt cannot build its axes when up is parallel to the view direction, so nearly vertical
    // light uses Z instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightRot = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 lc = glm::vec3(lightRot * glm::vec4(centre, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(k_ShadowMapSize);
    // With radius 16 a texel is 32 / 2048 = 0.015625, and x = 0.04 becomes 2 texels, 0.03125. The
    // grid stays fixed in the world as long as the light direction and the radius do.
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // Z is not shifted, so the near and far planes below are measured from the light-space origin,
    // where the centre lies at distance -lc.z. For radius 11 and lc.z = -50 they are 17 and 61.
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
    // With culling off, both sides of a surface write depth, so thin or open meshes cast shadows
    // from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep faces, so that a lit surface does
    // not shadow itself.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // The bounds loop has already looked these meshes up, so uploads have happened before the
    // drawing starts.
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
    // The scene is drawn next, so its framebuffer and viewport are put back here.
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFbo());
    glViewport(0, 0, size.x, size.y);

    // Maps clip coordinates from -1..1 to the 0..1 range of texture coordinates and depth: -1
    // becomes 0, 0 becomes 0.5. The columns are listed one by one, the last being the translation.
    const glm::mat4 bias(glm::vec4(0.5f, 0, 0, 0), glm::vec4(0, 0.5f, 0, 0), glm::vec4(0, 0, 0.5f, 0),
                         glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    o_Matrix = bias * lightViewProj;
    o_TexelWorld = texel;
    return true;
}

// ---- scene --------------------------------------------------------------------------

void GlRenderer::Impl::DrawScene(const RenderFrame& i_Frame)
{
    const RenderResources* res = i_Frame.resources;
    if (!res || i_Frame.Batches().empty())
        return;
    // Checking every copy costs a walk over both maps, so it happens only when something was
    // destroyed or another resource set is drawn.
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
    // The search ends at the first light that asks for shadows, even if its map could not be
    // drawn; shadowLight then stays -1 and no later light is tried.
    for (std::size_t i = 0; i < i_Frame.lights.size() && i < RenderFrame::k_MaxLights; ++i)
    {
        const DirectionalLightData& l = i_Frame.lights[i];
        if (l.shadows == eShadowMode::None || l.intensity <= 0.0f)
            continue;
        if (shadowFbo && DrawShadowMap(i_Frame, l, shadowMatrix, shadowTexel))
        {
            shadowLight = static_cast<int>(i);
            // The filter width is in texture coordinates, so texels are divided by the map size:
            // soft gives 1.5 / 2048, about 0.00073.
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
    // No light is skipped here, not even one of zero intensity, so that shadowLight, an index into
    // the frame's list, also fits these arrays.
    for (const DirectionalLightData& l : i_Frame.lights)
    {
        if (lightCount == static_cast<int>(RenderFrame::k_MaxLights))
            break;
        const float len = glm::length(l.direction);
        // Negated to point from the surface towards the light; a zero direction becomes straight
        // up instead of dividing by zero.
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
    // Unit 1 holds the shadow map for the whole pass. Unit 0 is made active again further down,
    // because the texture uploads and binds in the batch loop go to the active unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    const FogSettings& fog = i_Frame.environment.fog;
    // The mode travels as a float in the first component of the fog uniform, with 0 for no fog.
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

    // Stands in for materials that do not exist. It is dereferenced without a test, so the default
    // material must be present when a batch needs it.
    const Material* fallback = res->Material(RenderResources::k_DefaultMaterial);
    const Material* bound = nullptr;
    std::uint64_t boundRevision = 0;
    // Batches are drawn in the order the frame lists them, with no sorting here. Transparent and
    // additive ones write no depth, so opaque batches must come first or they would paint over
    // them.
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
        // Uniforms and blend state are set again only when the material or its revision changes,
        // so neighbouring batches with one material share the setup. This holds as long as nothing
        // else in the loop touches that state; mesh uploads do not.
        if (mat != bound || mat->Revision() != boundRevision)
        {
            bound = mat;
            boundRevision = mat->Revision();
            // Fog needs both the scene's and the material's consent; otherwise mode 0 is sent
            // along with the unused distances.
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
            // The name is bound after the lookup because a cached texture is returned without
            // being bound. A name of 0 unbinds the unit, and hasTex tells the shader so.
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
                // Alpha gets its own factors so that coverage builds up: 0.5 drawn over 0.5 leaves
                // 0.5 + 0.5 * 0.5 = 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                break;
            case eBlendMode::Additive:
                glEnable(GL_BLEND);
                // Adds light to the colour and leaves the target's alpha as it was.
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
        // An empty index range is left out of the statistics, though its material stays the bound
        // one for the next batch.
        if (!DrawIndexed(*mesh, b, count))
            continue;
        ++current.drawCalls;
        current.instances += b.instanceCount;
        // 36 indices and 50 instances count as 12 * 50 = 600 triangles; the product is widened to
        // 64 bits first.
        current.triangles += static_cast<std::uint64_t>(count / 3) * b.instanceCount;
    }
    glBindVertexArray(0);
    // The last batch may have been transparent. Blending off and depth writes on give later
    // drawing a known state, and a depth clear would do nothing with the mask still off.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

} // namespace vx
