/*
 * Holds the GLSL sources the renderer compiles: one vertex stage and one fragment stage whose LIT
 * and RING blocks are switched by defines. Neither string carries a #version line, so the
 * compiling code has to put one, and any define, in front of the text.
 */
#include "engine/render/GlShaders.h"

namespace engine::render::gl {

// World position and normal go on separately, as lighting is done per pixel in world space.
// Attribute locations 0, 1 and 2 must match the vertex layout the buffers are bound with.
const char* const VertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// The light array sizes must equal MaxDirectionalLights and MaxPointLights. In a ring, each
// segment opens with its gap: 8 segments at spacing 0.125 give a threshold of 0.125 * 8 * 0.5 =
// 0.5, so half of each is cut. Point light fades with the square of the remaining range, leaving a
// quarter at half range.
const char* const FragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;

uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirections[4];
uniform vec3 uDirectionalColors[4];
uniform int uPointCount;
uniform vec3 uPointPositions[8];
uniform vec3 uPointColors[8];
uniform float uPointRanges[8];

uniform float uSegmentCount;
uniform float uSegmentSpacing;
uniform float uLineWidth;
uniform float uRadius;
uniform float uRotation;

out vec4 fragColor;

const float PI = 3.14159265;

void main() {
    vec4 color = uColor;
#ifdef RING
    // Mirrors DashedRingCovers, with a pixel of smoothing at the band's edges.
    vec2 p = vUv - vec2(0.5);
    float d = length(p);
    float aa = max(fwidth(d), 1e-5);
    float outer = uRadius + uLineWidth;
    float band = smoothstep(uRadius - aa, uRadius, d) * (1.0 - smoothstep(outer, outer + aa, d));
    if (uSegmentCount >= 1.0) {
        float turn = fract((atan(p.y, p.x) / PI + 1.0 + uRotation / 180.0) * 0.5);
        float count = floor(uSegmentCount);
        float phase = fract(turn * count);
        band *= step(uSegmentSpacing * count * 0.5, phase);
    }
    if (band <= 0.001) discard;
    color.a *= band;
#endif
    vec3 rgb = color.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
    for (int i = 0; i < uDirectionalCount; ++i) {
        light += uDirectionalColors[i] * max(dot(n, -uDirections[i]), 0.0);
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPositions[i] - vWorld;
        float distance = length(toLight);
        float falloff = clamp(1.0 - distance / max(uPointRanges[i], 1e-4), 0.0, 1.0);
        light += uPointColors[i] * max(dot(n, toLight / max(distance, 1e-4)), 0.0) * falloff * falloff;
    }
    rgb *= light;
#endif
    fragColor = vec4(rgb + uEmission.rgb, color.a);
}
)";

}  // namespace engine::render::gl
