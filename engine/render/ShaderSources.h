/*
 * Keeps the GLSL text of the drawing programs as compile-time strings: meshes, sky and sprites
 * make the scene's colour, the bloom passes pick out its bright parts, shrink them and mix them
 * back up, and the composite adds the result and grades it, while the overlay works in flat screen
 * coordinates. A vertex and a fragment source meet only through their out and in variables, so a
 * name or type changed in one must change in its partner. Sources that open without a version line
 * cannot compile alone and need one put in front, followed by the variant's defines. The bloom-up
 * and composite sources also need the vignette function ahead of them wherever they call it.
 */
#pragma once

// GLSL 3.30 sources of the renderer's programs.
namespace engine::shaders {

// The same 16 stands in several places that must move together: MAX_LIGHTS in the mesh fragment
// source, its written-out addLight calls (0 to 15), and the light arrays in SceneRenderer's
// FrameUniforms and DrawLights. Light masks there are 32 bits wide with bit 31 taken by kShown, so
// the light bits must stay below it.
inline constexpr int kMaxLights = 16;

// Variants are chosen with #defines put after the version line (see GlShader): TEXTURED, UNLIT,
// LIGHTMAP, LIGHTS n (the draw's n light slots), FOG_LINEAR / FOG_EXP / FOG_EXP2, WET. A software rasteriser runs both sides of
// a branch, so every feature left out of a variant is time saved on every pixel.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iNormal0;
layout(location = 9) in vec4 iNormal1;
layout(location = 10) in vec4 iNormal2;
layout(location = 11) in vec4 iLightmapST;
layout(location = 12) in vec4 iClip;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vLmUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = model * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vLmUv = aUv * iLightmapST.xy + iLightmapST.zw;
    vColor = aColor;
    // Slices of one mesh: the part between two planes across a world axis.
    float along = iClip.x < 0.5 ? w.x : (iClip.x < 1.5 ? w.y : w.z);
    gl_ClipDistance[0] = along - iClip.y;
    gl_ClipDistance[1] = iClip.z - along;
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFragment = R"(
#define MAX_LIGHTS 16
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vLmUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uAlbedo;
uniform sampler2D uLightmap;
uniform vec3 uEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec4 uLightPos[MAX_LIGHTS];
uniform vec4 uLightColor[MAX_LIGHTS];
uniform vec4 uLightSpot[MAX_LIGHTS];
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform float uWetness;
#ifdef LIGHTS
void addLight(int i, vec3 n, vec3 v, inout vec3 light, inout vec3 gloss) {
    vec3 d = uLightPos[i].xyz - vWorld;
    float inv = inversesqrt(max(dot(d, d), 1e-8));
    vec3 l = d * inv;
    // Bright near the light, gone at its range: (1 - x^2)^2 / (1 + 25 x^2), x = distance / range.
    float x2 = min(dot(d, d) * uLightColor[i].w, 1.0);
    float fade = 1.0 - x2;
    float att = fade * fade / (1.0 + 25.0 * x2);
    // Spots: a soft edge over the outer quarter of the cone (points have a cosine of -2);
    // the position's w is 4 / (1 - cosine).
    vec4 spot = uLightSpot[i];
    att *= clamp((dot(-l, spot.xyz) - spot.w) * uLightPos[i].w, 0.0, 1.0);
    light += uLightColor[i].rgb * (max(dot(n, l), 0.0) * att);
#ifdef WET
    gloss += uLightColor[i].rgb * (att * 1.5 * pow(max(dot(n, normalize(l + v)), 0.0), 80.0));
#endif
}
#endif
void main() {
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    base *= texture(uAlbedo, vec2(vUv.x, 1.0 - vUv.y));
#endif
#ifdef UNLIT
    fragColor = vec4(base.rgb + uEmission, base.a);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#ifdef LIGHTMAP
    vec3 light = texture(uLightmap, vec2(vLmUv.x, 1.0 - vLmUv.y)).rgb;
#else
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
#endif
#ifdef WET
    // Water lies on what faces up: a mirror-like sheen of the fog's colour, strongest at grazing
    // angles (Schlick), and a sharp highlight of the sun and of each light.
    float wet = uWetness * clamp(n.y * 2.0 - 1.0, 0.0, 1.0);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 gloss = uSunColor * (0.3 * pow(max(dot(n, normalize(v - uSunDir)), 0.0), 60.0));
#endif
#ifdef LIGHTS
    // The lights that reach this draw's objects: a fixed count, each at a constant index
    // (spare slots are black). Spelled out, not looped: with 16 slots the loop measured
    // slower on llvmpipe (render_bench's MeshPixels).
#ifndef WET
    vec3 v = vec3(0.0), gloss = vec3(0.0);
#endif
#if LIGHTS > 0
    addLight(0, n, v, light, gloss);
#endif
#if LIGHTS > 1
    addLight(1, n, v, light, gloss);
#endif
#if LIGHTS > 2
    addLight(2, n, v, light, gloss);
#endif
#if LIGHTS > 3
    addLight(3, n, v, light, gloss);
#endif
#if LIGHTS > 4
    addLight(4, n, v, light, gloss);
#endif
#if LIGHTS > 5
    addLight(5, n, v, light, gloss);
#endif
#if LIGHTS > 6
    addLight(6, n, v, light, gloss);
#endif
#if LIGHTS > 7
    addLight(7, n, v, light, gloss);
#endif
#if LIGHTS > 8
    addLight(8, n, v, light, gloss);
#endif
#if LIGHTS > 9
    addLight(9, n, v, light, gloss);
#endif
#if LIGHTS > 10
    addLight(10, n, v, light, gloss);
#endif
#if LIGHTS > 11
    addLight(11, n, v, light, gloss);
#endif
#if LIGHTS > 12
    addLight(12, n, v, light, gloss);
#endif
#if LIGHTS > 13
    addLight(13, n, v, light, gloss);
#endif
#if LIGHTS > 14
    addLight(14, n, v, light, gloss);
#endif
#if LIGHTS > 15
    addLight(15, n, v, light, gloss);
#endif
#endif
    vec3 col = base.rgb * light + uEmission;
#ifdef WET
    float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
    col = mix(col * (1.0 - 0.35 * wet), uFogColor, wet * fresnel) + gloss * wet;
#endif
#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)
    float dist = length(vWorld - uCameraPos);
#if defined(FOG_LINEAR)
    float f = clamp((uFog.w - dist) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
#elif defined(FOG_EXP)
    float f = exp(-uFog.y * dist);
#else
    float f = exp(-(uFog.y * dist) * (uFog.y * dist));
#endif
    col = mix(uFogColor, col, f);
#endif
    fragColor = vec4(col, base.a);
#endif
}
)";

// A triangle covering the screen, from gl_VertexID alone.
inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The same triangle on the far plane: drawn after the opaque meshes, the sky only shades the
// pixels they left empty.
// The far point under each corner is unprojected here: across the screen it is linear before
// the divide, so the pixels only divide and normalise.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec4 vFar;
uniform mat4 uInvViewProj;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The divide by w has to happen here, per pixel, because only the undivided far point interpolates
// linearly. Both sides of the gradient give uHorizon at dir.y = 0, so no seam shows there. Above,
// the power of 0.6 leaves the horizon colour quickly (dir.y = 0.1 is already a quarter of the way
// to uTop); below, the ground colour is complete at dir.y = -0.125. The test on dir.y also keeps
// negative values out of pow, whose result is undefined for them.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec4 vFar;
out vec4 fragColor;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPos);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, clamp(-dir.y * 8.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

// There is no model matrix or camera axis here, so positions must arrive in world space with any
// turning towards the camera already done. That lets sprites of different systems share one vertex
// buffer and one set of uniforms per batch. The three inputs follow the field order of
// SceneRenderer's SpriteVertex: position, uv, colour.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Emission is scaled by the final alpha, so the clear parts of a sprite's picture do not glow as a
// full square: emission 2 at alpha 0.25 adds 0.5. The other colour is output without being
// multiplied by alpha. Unlike the mesh shader, which samples at 1 - v, this one uses v as given,
// so the vertices must carry it in the texture's own direction. Neither lights nor fog are
// applied.
inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
void main() {
    vec4 t = texture(uTex, vUv) * vColor * uColor;
    fragColor = vec4(t.rgb + uEmission * t.a, t.a);
}
)";

// Brightness is the largest channel, so a saturated blue passes as readily as white. The knee
// eases the cut: with threshold 1 and knee 0.5, brightness 0.5 gives nothing, 1.0 keeps 0.125, and
// at 1.5 the curve meets the straight line at 0.5. A knee of 0 becomes a hard cut, the small
// constants preventing a division by zero there and on black pixels. The cap at 60000 stops an
// infinite value from turning the ratio into NaN, which later passes would spread. uTexel must be
// one texel of the source, and the source must be filtered linearly.
inline constexpr const char* kBloomPrefilterFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
uniform float uKnee;
vec3 bright(vec2 uv) {
    vec3 c = min(texture(uSource, uv).rgb, vec3(60000.0));
    float br = max(c.r, max(c.g, c.b));
    float soft = clamp(br - uThreshold + uKnee, 0.0, 2.0 * uKnee);
    soft = soft * soft / (4.0 * uKnee + 1e-5);
    float contribution = max(soft, br - uThreshold) / max(br, 1e-5);
    return c * contribution;
}
void main() {
    // At quarter size: four filtered taps, each over 2x2 of the scene's pixels, cover the 4x4
    // under this one. The threshold goes before the average, so a light a pixel wide still glows.
    vec3 c = bright(vUv + uTexel * vec2(-1.0, -1.0)) + bright(vUv + uTexel * vec2(1.0, -1.0)) +
             bright(vUv + uTexel * vec2(-1.0, 1.0)) + bright(vUv + uTexel * vec2(1.0, 1.0));
    fragColor = vec4(c * 0.25, 1.0);
}
)";

// When the target is half the source's size, a pixel's centre falls on a corner between source
// texels, so each tap, a texel away diagonally, averages its own 2x2 block and the four cover 4x4
// evenly. This relies on linear filtering and on uTexel being the source's texel size, not the
// target's. The weights add up to 1, so an even area keeps its brightness however many times the
// pass runs. No threshold is applied here, since repeating it would dim the glow at every level.
inline constexpr const char* kBloomDownFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uTexel;
void main() {
    vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb +
             texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
    fragColor = vec4(c * 0.25, 1.0);
}
)";

// The vignette's factor at a point of the picture: 1 leaves it alone, 0 is the vignette's colour.
// Put before the sources that use it.
inline constexpr const char* kVignetteFactor = R"(
uniform vec2 uVignetteCenter;
uniform float uVignetteIntensity;
uniform float uVignetteSmoothness;
uniform float uVignetteRoundness;
float vignetteFactor(vec2 uv) {
    vec2 d = abs(uv - uVignetteCenter) * uVignetteIntensity;
    d.x *= uVignetteRoundness;
    return pow(clamp(1.0 - dot(d, d), 0.0, 1.0), uVignetteSmoothness);
}
)";

// Variant: VIGNETTE, the last pass, leaves the vignette's factor in alpha for the composite.
inline constexpr const char* kBloomUpFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uHigh;
uniform sampler2D uLow;
uniform vec2 uLowTexel;
uniform float uScatter;
void main() {
    // Four filtered taps half a texel off each way: close to a 3x3 tent.
    vec2 t = uLowTexel * 0.5;
    vec3 low = (texture(uLow, vUv + vec2(-t.x, -t.y)).rgb + texture(uLow, vUv + vec2(t.x, -t.y)).rgb +
                texture(uLow, vUv + vec2(-t.x, t.y)).rgb + texture(uLow, vUv + vec2(t.x, t.y)).rgb) * 0.25;
    vec3 high = texture(uHigh, vUv).rgb;
#ifdef VIGNETTE
    fragColor = vec4(mix(high, low, uScatter), vignetteFactor(vUv));
#else
    fragColor = vec4(mix(high, low, uScatter), 1.0);
#endif
}
)";

// Variants: BLOOM, COLOR (exposure, filter, contrast, saturation), HUE, VIGNETTE, VIGNETTE_IN_BLOOM (its factor
// in the bloom's alpha). After kVignetteFactor.
inline constexpr const char* kCompositeFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform vec3 uBloomColor;
uniform float uExposure;
uniform float uContrast;
uniform vec3 uColorFilter;
uniform float uHueShift;
uniform float uSaturation;
uniform vec3 uVignetteColor;
vec3 rgbToHsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);
}
vec3 hsvToRgb(vec3 c) {
    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}
void main() {
    // The scene has the picture's size: one texel a pixel, no filtering.
    vec3 c = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
#ifdef BLOOM
    vec4 bloom = texture(uBloom, vUv);
    c += bloom.rgb * uBloomColor;
#endif
#ifdef COLOR
    c *= exp2(uExposure) * uColorFilter;
    c = max((c - 0.5) * (1.0 + uContrast / 100.0) + 0.5, 0.0);
#ifdef HUE
    vec3 hsv = rgbToHsv(c);
    hsv.x = fract(hsv.x + uHueShift / 360.0);
    c = hsvToRgb(hsv);
#endif
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = max(mix(vec3(luma), c, 1.0 + uSaturation / 100.0), 0.0);
#endif
#ifdef VIGNETTE
#ifdef VIGNETTE_IN_BLOOM
    // From the bloom's last pass: the factor is smooth, so a quarter-size grid of it, filtered,
    // is within a few ten-thousandths, and the power is paid on a sixteenth of the pixels.
    float f = bloom.a;
#else
    float f = vignetteFactor(vUv);
#endif
    c *= mix(uVignetteColor, vec3(1.0), f);
#endif
    // The target is 8-bit: storing clamps to 0..1.
    fragColor = vec4(c, 1.0);
}
)";

// Positions count from the top left with y downwards, in the same unit as uScreen: on an 800 by
// 600 screen the point (400, 150) lands at (0, 0.5). ScreenTiles counts its rectangles from the
// bottom left, so y cannot be carried between the two unchanged. Every vertex gets depth 0, so
// depth cannot sort overlapping pieces and their drawing order has to. uScreen must not be zero in
// either direction.
inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Variant: FLAT, the vertex colour alone.
inline constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() {
#ifdef FLAT
    fragColor = vColor;
#else
    fragColor = texture(uTex, vUv) * vColor;
#endif
}
)";

}  // namespace engine::shaders
