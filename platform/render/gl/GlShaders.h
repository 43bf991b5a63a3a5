// GLSL ES 3.00 sources of the renderer's passes: the lit, fogged, shadowed scene (per-instance
// position, scale, quaternion and colour), the background gradient and the shadow depth pass.
// Depends on: nothing.
#pragma once

namespace vx
{

extern const char* const k_SceneVs;
extern const char* const k_SceneFs;
extern const char* const k_BackgroundVs;
extern const char* const k_BackgroundFs;
extern const char* const k_ShadowVs;
extern const char* const k_ShadowFs;

} // namespace vx
