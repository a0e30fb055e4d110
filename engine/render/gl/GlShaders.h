/*
 * GLSL source text for lit instanced meshes, their shadow depth, a gradient sky, outlines and soft
 * round particles. The depth program and the lit program both project by uLightViewProj, so the
 * two must get the same matrix or shadows land in the wrong place. Sources that call Grade, and
 * kLitVertex with its undeclared aPos, compile only once the missing text is inserted.
 */
#pragma once

// The built-in programs. Instanced meshes carry their model matrix in attributes
// 3..6, the normal matrix in 7..9, colour and emission in 10 and 11. Fragment shaders of the scene
// get the grading functions (GlPostShaders.h) inserted after their first line; the vertex
// shaders of instanced meshes get the mesh and instance attributes (kInstancedInputs) there.
namespace engine::detail::shaders {

// kDepthVertex repeats some of these locations by hand, so renumber both together.
inline constexpr const char* kInstancedInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
)";

// uMainST scales by xy, then shifts by zw: a u of 0.5 with scale 2 and offset 0.25 becomes 1.25.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uMainST;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec4 vLight;
out vec4 vColor;
out vec3 vEmission;
void main() {
    vColor = aColor;
    vEmission = aEmission.rgb;
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv * uMainST.xy + uMainST.zw;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// The shadow dims only the direct light: at strength 0.6 a fully covered point keeps 0.4 of it.
// Points outside the shadow map count as lit, and the bias grows from 0.0015 facing the light to
// 0.0045 edge-on, against self-shadowing. Fog mode 1 is linear: start 10, end 50 and distance 30
// leave half the colour; other non-zero modes fall off exponentially. Emission is added before
// fog, so it fades too.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vLight;
in vec4 vColor;
in vec3 vEmission;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform int uLit;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uShadowTaps;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uEye;
out vec4 fragColor;
float Shadow(float ndl) {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - ndl);
    // Each lookup is already a bilinear 2x2 comparison; high quality adds three more.
    float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
    if (uShadowTaps > 1) {
        lit += texture(uShadowMap, vec3(p.xy + vec2(1.0, 0.5) * uShadowTexel, p.z - bias));
        lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 1.0) * uShadowTexel, p.z - bias));
        lit += texture(uShadowMap, vec3(p.xy + vec2(-1.0, -0.5) * uShadowTexel, p.z - bias));
        lit *= 0.25;
    }
    return mix(1.0 - uShadowStrength, 1.0, lit);
}
void main() {
    vec4 base = vColor * texture(uMainTex, vUv);
    vec3 color = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, -uLightDir), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        color = base.rgb * (ambient + uLightColor * ndl * Shadow(ndl));
    }
    color += vEmission;
    if (uFogMode != 0) {
        float d = length(vWorld - uEye);
        float f = uFogMode == 1 ? clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0)
                                : exp(-uFogParams.x * d);
        color = mix(uFogColor, color, f);
    }
    fragColor = vec4(Grade(color), base.a);
}
)";

// Must not also receive kInstancedInputs, which would declare aPos twice.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Builds one oversized triangle from gl_VertexID alone: ids 0, 1 and 2 give (-1,-1), (3,-1) and
// (-1,3), which covers the whole view. Its depth is exactly 1, so against a buffer cleared to 1
// the depth test must accept equal values.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    // On the far plane: drawn after the opaque meshes, only where nothing covers it.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and takes the direction between them. Splitting
// at dir.y 0 also keeps the base of pow from going negative, which GLSL leaves undefined.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                          : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    fragColor = vec4(Grade(c), 1.0);
}
)";

// A width of 3 pixels in a view 1000 wide is 3 * 2 / 1000 = 0.006 in normalised coordinates, which
// span 2 units; multiplying by clip.w cancels the later perspective divide. A normal pointing
// straight along the view has no screen direction, so that vertex stays put.
inline constexpr const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aSmoothNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform float uWidth;
uniform vec2 uViewport;
void main() {
    // Push each vertex out along its normal as seen on screen, by a fixed width in pixels.
    vec4 world = uModel * vec4(aPos, 1.0);
    vec4 clip = uViewProj * world;
    vec3 worldNormal = normalize(mat3(uModel) * aSmoothNormal);
    vec4 ahead = uViewProj * vec4(world.xyz + worldNormal * 0.01, 1.0);
    vec2 d = (ahead.xy / ahead.w - clip.xy / clip.w) * uViewport;
    vec2 dir = length(d) > 1e-6 ? normalize(d) : vec2(0.0);
    clip.xy += dir * uWidth * 2.0 / uViewport * clip.w;
    gl_Position = clip;
}
)";

inline constexpr const char* kColorFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(Grade(uColor.rgb), uColor.a); }
)";

inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPosSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPosSize.w;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// d is the squared distance from the centre, so no root is needed: halfway out d is 0.25 and alpha
// is scaled by 0.75 * 0.75 = 0.5625.
inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = dot(vCorner, vCorner);
    if (d >= 1.0) discard;
    float soft = 1.0 - d;
    fragColor = vec4(Grade(vColor.rgb), vColor.a * soft * soft);
}
)";

}  // namespace engine::detail::shaders
