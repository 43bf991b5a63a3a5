/*
 * Holds the GLSL sources of three vertex and fragment shader pairs as plain string constants. The
 * scene pair blends morph offsets, places each instance in the world, then lights, shadows and
 * fogs it per pixel. The shadow pair draws the same instances as depth from the light, which the
 * scene's fragment shader reads back through u_ShadowMap, so that pass has to come first. Both
 * vertex shaders repeat the same morph, scale, rotate and translate steps; changing one alone
 * would part shadows from their meshes. They also share fixed attribute locations, so vertex setup
 * must use the same numbers.
 */
#include "platform/render/gl/GlShaders.h"

namespace vx
{

// The order is morph, scale, rotate, translate. Morph attributes are offsets added to the base
// mesh, so an i_Blend of zero leaves it unchanged. Rotate needs a unit quaternion, otherwise it
// also distorts lengths. Normals are divided by the scale so they stay perpendicular on stretched
// meshes: with scale (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0). The 1e-6 floor keeps a
// flattened axis from dividing by zero. #version must stay directly after the opening parenthesis,
// since GLSL ES requires it on the first line.
const char* const k_SceneVs = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
layout(location = 4) in vec3 i_Position;
layout(location = 5) in vec3 i_Scale;
layout(location = 6) in vec4 i_Rotation;
layout(location = 7) in vec4 i_Color;
layout(location = 8) in vec3 a_MorphPosition0;
layout(location = 9) in vec3 a_MorphNormal0;
layout(location = 10) in vec3 a_MorphPosition1;
layout(location = 11) in vec3 a_MorphNormal1;
layout(location = 12) in vec2 i_Blend;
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
    vec3 position = a_Position + a_MorphPosition0 * i_Blend.x + a_MorphPosition1 * i_Blend.y;
    vec3 normal = a_Normal + a_MorphNormal0 * i_Blend.x + a_MorphNormal1 * i_Blend.y;
    vec3 world = Rotate(i_Rotation, position * i_Scale) + i_Position;
    v_WorldPos = world;
    v_Normal = Rotate(i_Rotation, normal / max(abs(i_Scale), vec3(1e-6)));
    v_Color = a_Color * i_Color;
    v_Uv = a_Uv * u_MainTexST.xy + u_MainTexST.zw;
    v_FaceUv = a_Uv;
    gl_Position = u_ViewProj * vec4(world, 1.0);
}
)";

// u_LightDir must hold unit vectors, as it is not normalised here. The wrapped diffuse gives 0.3 /
// 1.3, about 0.23, at ndl 0 and reaches zero at -0.3. u_ShadowMatrix must map straight to 0..1,
// because its result is used as texture coordinates; points outside the map count as lit. The
// normal is flipped for back faces before ShadowAt, which offsets along it. Fog factor f is the
// share of surface colour kept: linear fog from 10 to 30 at distance 20 gives 0.5. Fog also covers
// unlit surfaces and leaves alpha alone.
const char* const k_SceneFs = R"(#version 300 es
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

// Builds one oversized triangle from gl_VertexID, so a draw of three vertices needs no attributes.
// The corners (-1, -1), (3, -1) and (-1, 3) cover the whole screen without a diagonal seam. v_T is
// 0 at the bottom edge and 1 at the top one. Depth is 0, the middle of clip space and not the far
// plane, so depth alone does not put it behind the scene.
const char* const k_BackgroundVs = R"(#version 300 es
out float v_T;
void main()
{
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_T = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The same noise goes to all three channels, so it shifts brightness and not hue. It depends only
// on the pixel position, which keeps the pattern still from frame to frame. Alpha is written as 1
// whatever the two colours hold.
const char* const k_BackgroundFs = R"(#version 300 es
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
const char* const k_ShadowVs = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 4) in vec3 i_Position;
layout(location = 5) in vec3 i_Scale;
layout(location = 6) in vec4 i_Rotation;
layout(location = 8) in vec3 a_MorphPosition0;
layout(location = 10) in vec3 a_MorphPosition1;
layout(location = 12) in vec2 i_Blend;
uniform mat4 u_LightViewProj;
vec3 Rotate(vec4 q, vec3 v)
{
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}
void main()
{
    vec3 position = a_Position + a_MorphPosition0 * i_Blend.x + a_MorphPosition1 * i_Blend.y;
    gl_Position = u_LightViewProj * vec4(Rotate(i_Rotation, position * i_Scale) + i_Position, 1.0);
}
)";

// The body is empty because depth is written without any colour output, yet an OpenGL ES program
// still needs a fragment shader to link.
const char* const k_ShadowFs = R"(#version 300 es
void main()
{
}
)";

} // namespace vx
