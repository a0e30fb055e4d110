/*
 * Holds GLSL sources as constants: whole shaders that begin with their #version line, and blocks
 * of functions that the renderer inserts right after that line. Link puts the grading block into
 * each fragment shader, so they can call Grade and GradeStrip undeclared; the half-size, velocity
 * and FXAA blocks go only to passes that call them. The passes connect through textures: the
 * pencil look reads an edge picture, and the composite reads bloom, occlusion and blur. A uniform
 * renamed here must be renamed in the renderer or the materials too.
 */
#pragma once

// Colour grading, the sketch look and the screen passes. Screen passes read their
// material's parameters under the same names (_MainTex is the source; every
// texture NAME also gets NAME_TexelSize = (1/w, 1/h, w, h)).
namespace engine::detail::shaders {

// Added to every scene fragment shader: grading through a lookup strip as it draws.
inline constexpr const char* kGradeFunctions = R"(
uniform sampler2D uLut;
uniform int uGradeOn;
uniform float uLutSize;
vec3 GradeStrip(sampler2D lut, float size, vec3 c) {
    c = clamp(c, 0.0, 1.0);
    float top = size - 1.0;
    float b = c.b * top;
    float b0 = floor(b);
    float b1 = min(b0 + 1.0, top);
    vec2 uv = vec2((c.r * top + 0.5) / (size * size), (c.g * top + 0.5) / size);
    vec3 s0 = texture(lut, uv + vec2(b0 / size, 0.0)).rgb;
    vec3 s1 = texture(lut, uv + vec2(b1 / size, 0.0)).rgb;
    return mix(s0, s1, b - b0);
}
vec3 Grade(vec3 c) { return uGradeOn != 0 ? GradeStrip(uLut, uLutSize, c) : c; }
)";

// The attributes are not declared here: Link has to insert the instanced inputs, or this does not
// compile. The normal is made unit length after its matrix and the push is added to the world
// position, so uExpand is a distance in world units whatever the object's scale. With a scale of 2
// and an offset of 0.25 in uMainST, a uv of 0.5 becomes 1.25.
inline constexpr const char* kSketchVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec4 uMainST;
uniform float uExpand;
out vec3 vNormal;
out vec2 vUv;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vec4 world = model * vec4(aPos, 1.0);
    // The outline pass draws the back faces pushed out along the normals.
    world.xyz += n * uExpand;
    vNormal = n;
    vUv = aUv * uMainST.xy + uMainST.zw;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kSketchFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec4 uSketchColor;
uniform vec4 uOutlineColor;
uniform float uTile;
uniform int uOutlinePass;
uniform vec3 uLightDir;
out vec4 fragColor;
float Stroke(float v, float width) {
    float d = abs(fract(v) - 0.5);
    return 1.0 - smoothstep(width * 0.5, width * 0.5 + 0.06, d);
}
void main() {
    if (uOutlinePass != 0) {
        fragColor = vec4(Grade(uOutlineColor.rgb), 1.0);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float tone = 0.3 + 0.7 * max(dot(n, -uLightDir), 0.0);
    vec3 base = texture(uMainTex, vUv).rgb;
    vec2 uv = vUv * uTile;
    // Darker tones add crossing strokes.
    float ink = 0.0;
    if (tone < 0.85) ink = max(ink, Stroke(uv.x + uv.y, 0.18));
    if (tone < 0.6) ink = max(ink, Stroke(uv.x - uv.y, 0.22));
    if (tone < 0.4) ink = max(ink, Stroke(uv.y * 1.5, 0.3));
    vec3 paper = mix(vec3(0.97, 0.96, 0.92), base, 0.2);
    fragColor = vec4(Grade(mix(paper, uSketchColor.rgb, ink * 0.85)), 1.0);
}
)";

// Builds one triangle from gl_VertexID alone: vertices 0, 1 and 2 get uv (0,0), (2,0) and (0,2),
// hence positions (-1,-1), (3,-1) and (-1,3). It covers the whole viewport, and uv runs from 0 to
// 1 across the visible part. Draw it with three vertices and a vertex array bound, even an empty
// one, since the core profile demands that.
inline constexpr const char* kScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A Sobel filter over the luma of the eight neighbours. A vertical step from 0 to 0.1 gives gx =
// 0.1 * (1 + 2 + 1) = 0.4, and 0.4 * 2.5 is already full white, so weak contrasts draw strong
// lines. The taps stay at least half a texel apart; at a distance of 0 the pixel would be compared
// with itself and show no edge.
inline constexpr const char* kEdgeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _SampleDistance;
out vec4 fragColor;
float Luma(vec2 uv) { return dot(texture(_MainTex, uv).rgb, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 d = _MainTex_TexelSize.xy * max(_SampleDistance, 0.5);
    float tl = Luma(vUv + d * vec2(-1, 1)), t = Luma(vUv + d * vec2(0, 1)),
          tr = Luma(vUv + d * vec2(1, 1)), l = Luma(vUv + d * vec2(-1, 0)),
          r = Luma(vUv + d * vec2(1, 0)), bl = Luma(vUv + d * vec2(-1, -1)),
          b = Luma(vUv + d * vec2(0, -1)), br = Luma(vUv + d * vec2(1, -1));
    float gx = (tr + 2.0 * r + br) - (tl + 2.0 * l + bl);
    float gy = (tl + 2.0 * t + tr) - (bl + 2.0 * b + br);
    float edge = clamp(length(vec2(gx, gy)) * 2.5, 0.0, 1.0);
    fragColor = vec4(vec3(edge), 1.0);
}
)";

// Reads the edge picture's red channel twice, shifted by plus and minus the wobble, the second at
// 0.7 strength. _ErrorRange is the shift in texture units, and a larger _ErrorPeriod gives more
// waves. Grain thins the lines: with _NoiseAmount 0.05 and noise 1, an edge keeps half its
// strength. The noise uv grows by 1 every 128 source pixels, so that texture has to repeat.
// _EdgeOnly at 0 keeps the source as paper, at 1 the background colour.
inline constexpr const char* kPencilFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform sampler2D _EdgeTex;
uniform sampler2D _NoiseTex;
uniform float _EdgeOnly;
uniform float _ErrorPeriod;
uniform float _ErrorRange;
uniform float _NoiseAmount;
uniform vec4 _EdgeColor;
uniform vec4 _BackgroundColor;
uniform vec4 _MainTex_TexelSize;
out vec4 fragColor;
void main() {
    // Two strokes per line, each wobbling a little off the true edge.
    vec2 wobble = vec2(sin(vUv.y * _ErrorPeriod), cos(vUv.x * _ErrorPeriod * 1.3)) * _ErrorRange;
    float e = max(texture(_EdgeTex, vUv + wobble).r, 0.7 * texture(_EdgeTex, vUv - wobble).r);
    vec2 grainUv = vUv * _MainTex_TexelSize.zw / 128.0;
    float noise = texture(_NoiseTex, grainUv).r;
    e = clamp(e * (1.0 - _NoiseAmount * 10.0 * noise), 0.0, 1.0);
    vec3 source = texture(_MainTex, vUv).rgb;
    vec3 paper = mix(source, _BackgroundColor.rgb, _EdgeOnly);
    vec3 c = mix(paper, _EdgeColor.rgb, e) + (noise - 0.5) * _NoiseAmount;
    fragColor = vec4(c, 1.0);
}
)";

// The occlusion (at a quarter of the screen's size) and the motion blur (at half): a small
// pixel stands for the full-size pixel at its middle, (_Scale x + _Scale / 2, ...), and keeps
// that pixel's view depth in alpha, so the composite can bring it back to full size without
// bleeding across an outline.
inline constexpr const char* kHalfSizeFunctions = R"(
uniform sampler2D _CameraDepthTexture;
uniform vec4 _CameraDepthTexture_TexelSize;
uniform mat4 _InverseProjection;
uniform float _Scale;
ivec2 FullPixel() {
    int scale = int(_Scale + 0.5);
    return min(ivec2(gl_FragCoord.xy) * scale + scale / 2, ivec2(_CameraDepthTexture_TexelSize.zw) - 1);
}
vec2 FullUv(ivec2 pixel) { return (vec2(pixel) + 0.5) * _CameraDepthTexture_TexelSize.xy; }
vec3 ViewPos(vec2 uv, float d) {
    vec4 p = _InverseProjection * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}
vec3 ViewPos(vec2 uv) { return ViewPos(uv, texture(_CameraDepthTexture, uv).r); }
float ViewDepth(vec2 uv, float d) { return min(-ViewPos(uv, d).z, 60000.0); }
)";

// Needs the half-size block. The normal comes from the derivatives of the view position, turned
// toward the camera, and ten points in the hemisphere over it are projected back to the screen. A
// point is blocked if it lies more than 0.02 farther from the eye than the surface seen there.
// Surfaces within _Radius of the pixel's distance count in full, at twice that by half, so a
// distant object hardly darkens this one. Four blocked points at _Intensity 0.5 leave 1 - 0.4 *
// 0.5 = 0.8.
inline constexpr const char* kAmbientOcclusionFragment = R"(#version 330 core
in vec2 vUv;
uniform mat4 _Projection;
uniform float _Radius;
uniform float _Intensity;
out vec4 fragColor;
const vec3 kKernel[10] = vec3[](
    vec3(0.53, 0.21, 0.43), vec3(-0.38, 0.56, 0.28), vec3(0.12, -0.64, 0.49),
    vec3(-0.71, -0.18, 0.32), vec3(0.26, 0.72, 0.61), vec3(-0.16, -0.33, 0.22),
    vec3(0.81, -0.42, 0.27), vec3(-0.52, 0.77, 0.36), vec3(0.07, 0.15, 0.94),
    vec3(-0.86, 0.31, 0.4));
void main() {
    // The light left to the pixel in red, its view depth in alpha.
    ivec2 pixel = FullPixel();
    vec2 uv = FullUv(pixel);
    float d = texelFetch(_CameraDepthTexture, pixel, 0).r;
    if (d >= 1.0) {
        fragColor = vec4(1.0, 1.0, 1.0, ViewDepth(uv, d));
        return;
    }
    vec3 p = ViewPos(uv, d);
    vec3 n = normalize(cross(dFdx(p), dFdy(p)));
    if (dot(n, p) > 0.0) n = -n;
    // A turn of the kernel that changes smoothly over a few pixels: less banding, and a
    // finer grain than random turns.
    float a = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) * 6.2831853;
    vec3 t = normalize(abs(n.y) < 0.9 ? cross(n, vec3(0, 1, 0)) : cross(n, vec3(1, 0, 0)));
    vec3 bt = cross(n, t);
    vec3 rt = t * cos(a) + bt * sin(a);
    vec3 rb = cross(n, rt);
    float occlusion = 0.0;
    for (int i = 0; i < 10; ++i) {
        vec3 k = kKernel[i];
        vec3 s = p + n * (0.05 * _Radius) +
                 (rt * k.x + rb * k.y + n * k.z) * _Radius * (0.3 + 0.7 * float(i) / 9.0);
        vec4 q = _Projection * vec4(s, 1.0);
        vec2 suv = q.xy / q.w * 0.5 + 0.5;
        vec3 scene = ViewPos(suv);
        float behind = length(s) - length(scene);
        float range = smoothstep(0.0, 1.0, _Radius / max(abs(length(p) - length(scene)), 1e-4));
        occlusion += (behind > 0.02 ? 1.0 : 0.0) * range;
    }
    occlusion /= 10.0;
    fragColor = vec4(vec3(1.0 - occlusion * _Intensity), -p.z);
}
)";

// The velocity of a pixel on the screen (in texture units) from the camera's motion since
// the last frame, `_Strength` of it and never over 0.04 of the screen.
inline constexpr const char* kVelocityFunctions = R"(
uniform mat4 _CurrentToPrevious;
uniform float _Strength;
vec2 Velocity(vec2 uv, float d) {
    vec4 here = vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    vec4 before = _CurrentToPrevious * here;
    if (before.w <= 1e-5) return vec2(0.0);
    vec2 velocity = (here.xy - before.xy / before.w) * 0.5 * _Strength;
    float len = length(velocity);
    if (len < 1e-4) return vec2(0.0);
    return velocity * (min(len, 0.04) / len);
}
)";

// Needs the half-size and velocity blocks. Eight taps run from -0.5 to 0.5 of the velocity, so the
// smear is centred on the pixel. Velocity returns exactly zero for tiny motion or a point behind
// the last camera, which is why the comparison with zero works; such pixels take a single tap.
inline constexpr const char* kMotionBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    // The colour smeared along the pixel's velocity, its view depth in alpha.
    ivec2 pixel = FullPixel();
    vec2 uv = FullUv(pixel);
    float d = texelFetch(_CameraDepthTexture, pixel, 0).r;
    vec2 velocity = Velocity(uv, d);
    vec3 c;
    if (velocity == vec2(0.0)) {
        c = texture(_MainTex, vUv).rgb;
    } else {
        c = vec3(0.0);
        for (int i = 0; i < 8; ++i) c += texture(_MainTex, vUv + velocity * (float(i) / 7.0 - 0.5)).rgb;
        c /= 8.0;
    }
    fragColor = vec4(c, ViewDepth(uv, d));
}
)";

// The knee reaches 0.3 to both sides of the threshold. With _Threshold 1, a brightness of 0.7 gets
// weight 0, 1.0 gets 0.3 * 0.3 / 1.2 = 0.075, and 2.0 gets max(0.3, 1) / 2 = 0.5. One weight
// scales all three channels, so the hue stays. The lower limit on the divisor keeps black pixels
// finite.
inline constexpr const char* kBloomPrefilterFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Threshold;
uniform float _Spread;
out vec4 fragColor;
void main() {
    // Four filtered taps that cover the source pixels under this one (`_Spread` source pixels
    // off the middle).
    vec2 o = _MainTex_TexelSize.xy * _Spread;
    vec3 c = (texture(_MainTex, vUv + vec2(-o.x, -o.y)).rgb + texture(_MainTex, vUv + vec2(o.x, -o.y)).rgb +
              texture(_MainTex, vUv + vec2(-o.x, o.y)).rgb + texture(_MainTex, vUv + vec2(o.x, o.y)).rgb) * 0.25;
    float bright = dot(c, vec3(0.2126, 0.7152, 0.0722));
    // A soft knee: parts just over the threshold glow a little, bright ones fully.
    float knee = 0.3;
    float soft = clamp(bright - _Threshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee + 1e-4);
    float weight = max(soft, bright - _Threshold) / max(bright, 1e-4);
    fragColor = vec4(c * weight, 1.0);
}
)";

// Averages four taps, each one source texel off on a diagonal. When the target is half the
// source's size, each tap falls on the corner between four texels, so with linear filtering the
// average covers a 4x4 block. Point filtering would read only four of those 16 texels.
inline constexpr const char* kBloomDownFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
out vec4 fragColor;
void main() {
    vec2 o = _MainTex_TexelSize.xy;
    vec3 c = texture(_MainTex, vUv + vec2(-o.x, -o.y)).rgb + texture(_MainTex, vUv + vec2(o.x, -o.y)).rgb +
             texture(_MainTex, vUv + vec2(-o.x, o.y)).rgb + texture(_MainTex, vUv + vec2(o.x, o.y)).rgb;
    fragColor = vec4(c * 0.25, 1.0);
}
)";

// Adds the blurred source to _BloomBase without a weight: 0.2 in the base and 0.3 in the blur give
// 0.5. Repeated passes therefore sum up the levels, and the sum can pass 1, which only a
// floating-point target keeps.
inline constexpr const char* kBloomUpFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform sampler2D _BloomBase;
uniform vec4 _MainTex_TexelSize;
out vec4 fragColor;
void main() {
    // A 3x3 tent from four filtered taps half a pixel off on the diagonals.
    vec2 o = _MainTex_TexelSize.xy * 0.5;
    vec3 c = texture(_MainTex, vUv + vec2(-o.x, -o.y)).rgb + texture(_MainTex, vUv + vec2(o.x, -o.y)).rgb +
             texture(_MainTex, vUv + vec2(-o.x, o.y)).rgb + texture(_MainTex, vUv + vec2(o.x, o.y)).rgb;
    fragColor = vec4(texture(_BloomBase, vUv).rgb + c * 0.25, 1.0);
}
)";

// The composite at full size: the scene antialiased (UBER_FXAA), the occlusion and the motion
// blur brought up from their smaller sizes (UBER_OCCLUSION, UBER_BLUR), then bloom, colour
// grading and the vignette.
inline constexpr const char* kUberFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _BloomTex;
uniform sampler2D _Lut;
uniform float _BloomIntensity;
uniform float _Vignette;
uniform float _Aspect;
uniform float _LutOn;
uniform float _LutSize;
#if defined(UBER_OCCLUSION) || defined(UBER_BLUR)
uniform sampler2D _CameraDepthTexture;
uniform mat4 _InverseProjection;
// A half-size texture at this pixel, its four nearest texels weighed by their distance and by
// how near their view depth (alpha) lies to this pixel's: an outline stays sharp.
vec3 UpFromHalf(sampler2D tex, float depth) {
    ivec2 size = textureSize(tex, 0);
    vec2 p = vUv * vec2(size) - 0.5;
    vec2 f = fract(p);
    ivec2 b = ivec2(floor(p));
    vec3 sum = vec3(0.0), nearest = vec3(0.0);
    float total = 0.0, nearestGap = 1e9;
    for (int i = 0; i < 4; ++i) {
        ivec2 o = ivec2(i & 1, i >> 1);
        vec4 s = texelFetch(tex, clamp(b + o, ivec2(0), size - 1), 0);
        float gap = abs(s.a - depth);
        float place = (o.x == 1 ? f.x : 1.0 - f.x) * (o.y == 1 ? f.y : 1.0 - f.y) + 1e-3;
        float w = place * max(1.0 - gap / (0.05 * depth + 0.05), 0.0);
        sum += s.rgb * w;
        total += w;
        if (gap < nearestGap) {
            nearestGap = gap;
            nearest = s.rgb;
        }
    }
    return total > 1e-4 ? sum / total : nearest;
}
#endif
#ifdef UBER_OCCLUSION
uniform sampler2D _OcclusionTex;
#endif
#ifdef UBER_BLUR
uniform sampler2D _BlurTex;
#endif
out vec4 fragColor;
void main() {
#ifdef UBER_FXAA
    vec3 c = Fxaa(_MainTex, vUv, _MainTex_TexelSize.xy);
#else
    vec3 c = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0).rgb;
#endif
#if defined(UBER_OCCLUSION) || defined(UBER_BLUR)
    float d = texelFetch(_CameraDepthTexture, ivec2(gl_FragCoord.xy), 0).r;
    vec4 view = _InverseProjection * vec4(vUv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    float depth = min(-view.z / view.w, 60000.0);
#endif
#ifdef UBER_BLUR
    // Where the smear spans more than a pixel the blurred half-size picture takes over.
    float span = length(Velocity(vUv, d) * _MainTex_TexelSize.zw);
    float smear = smoothstep(1.0, 3.0, span);
    if (smear > 0.0) c = mix(c, UpFromHalf(_BlurTex, depth), smear);
#endif
#ifdef UBER_OCCLUSION
    if (d < 1.0) c *= UpFromHalf(_OcclusionTex, depth).r;
#endif
    c = max(c + texture(_BloomTex, vUv).rgb * _BloomIntensity, 0.0);
    if (_LutOn > 0.5) c = GradeStrip(_Lut, _LutSize, c);
    vec2 r2 = (vUv - 0.5) * vec2(_Aspect, 1.0);
    float r = length(r2) / length(vec2(0.5 * _Aspect, 0.5));
    c *= 1.0 - _Vignette * smoothstep(0.4, 1.0, r);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// FXAA on `tex` at `uv`: the pixel blended along the edge its neighbours' luma shows (the
// two inner taps along the edge; software renderers pay for every tap).
inline constexpr const char* kFxaaFunctions = R"(
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Fxaa(sampler2D tex, vec2 uv, vec2 px) {
    // The neighbours whole, unfiltered (the pass is the source's size).
    ivec2 p = ivec2(gl_FragCoord.xy), top = textureSize(tex, 0) - 1;
    vec3 nw = texelFetch(tex, clamp(p + ivec2(-1, -1), ivec2(0), top), 0).rgb;
    vec3 ne = texelFetch(tex, clamp(p + ivec2(1, -1), ivec2(0), top), 0).rgb;
    vec3 sw = texelFetch(tex, clamp(p + ivec2(-1, 1), ivec2(0), top), 0).rgb;
    vec3 se = texelFetch(tex, clamp(p + ivec2(1, 1), ivec2(0), top), 0).rgb;
    vec3 m = texelFetch(tex, min(p, top), 0).rgb;
    float lnw = Luma(nw), lne = Luma(ne), lsw = Luma(sw), lse = Luma(se), lm = Luma(m);
    float lmin = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float lmax = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (lmax - lmin < max(0.0312, lmax * 0.125)) return m;
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.25 * (1.0 / 8.0), 1.0 / 128.0);
    float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * px;
    return 0.5 * (texture(tex, uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                  texture(tex, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
}
)";

// The antialiasing as a pass of its own. A pixel is returned unchanged if its surroundings differ
// by less than 0.0312 or an eighth of the brightest luma, whichever is larger: at a brightest luma
// of 0.8 the limit is 0.1. Beyond that the result is the mean of two taps, a sixth of the edge
// vector to either side.
inline constexpr const char* kFxaaFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
out vec4 fragColor;
void main() { fragColor = vec4(Fxaa(_MainTex, vUv, _MainTex_TexelSize.xy), 1.0); }
)";

}  // namespace engine::detail::shaders
