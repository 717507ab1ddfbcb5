#include "engine/render/shaders.h"

#include <string>

namespace engine::render::shaders {

// The sources below are written once, in the part of GLSL that 3.30 core and ES 3.00 share; the prelude
// names the dialect. ES wants a precision for floats in fragment shaders: high, as the desktop's.
#if defined(__EMSCRIPTEN__)
const char* const kPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
const char* const kPrelude = "#version 330 core\n";
#endif

// Meshes. Every program is made from these two sources with five numbers defined first: LIGHTS (0 to
// 4: the point and spot lights that reach the object), SPOTS (1 when any of them is a spot light),
// TEXTURE (0 none, 1 the mesh's coordinates, 2 laid on in world space along each flat face's main axis,
// 3 the same chosen per pixel, for curved shapes), FOG_VERTEX (1: the fog is worked out per vertex,
// for things small enough that it cannot tell; 0 per pixel) and SHADOW (1: a shadow may fall on the
// object, so each pixel looks in the shadow map whether the main light reaches it). What is the same across a
// face is worked out per vertex: the ambient and directional light, the texture's place; the point and spot
// lights come per pixel, each object's own few handed over from the vertex stage, so that a pixel pays only
// for those, and a pixel that no such light reaches hands on nothing but its colour.

// The frame's camera, air and lights: one block, which litSource puts into both mesh sources.
const char* const kFrameBlock = R"(layout(std140) uniform Frame {
  mat4 uViewProjection;
  vec4 uCamera;                  // xyz
  vec4 uAmbient;                 // rgb
  vec4 uFogColour;               // rgb; w: 1 with fog, else 0
  vec4 uFogRange;                // x: where it starts; y: 1 / its length
  vec4 uDirectional[4];          // xyz: direction of travel
  vec4 uDirectionalColour[4];    // rgb: colour times intensity (zero for none)
  vec4 uLightPosition[32];       // xyz; w: 1 / range squared
  vec4 uLightColour[32];         // rgb: colour times intensity; w: cosine of half the cone, -2 for a point light
  vec4 uLightDirection[32];      // xyz: direction of travel (spot lights)
  mat4 uShadowMatrix;            // world to the shadow map's texture coordinates and depth
  vec4 uShadowParams;            // x: how far a surface is pushed out along its normal for its lookup
};
)";

const char* const kLitVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec2 aUv;
layout(location = 8) in vec4 aExtra;   // x: world units per texture repeat
layout(location = 9) in vec4 aLights;  // indices into the frame's lights, -1 for none
uniform vec4 uBase;
uniform int uTwoSided;
#define PRELIT (LIGHTS == 0 && TEXTURE < 2 && SHADOW == 0)
#if PRELIT
out vec4 vColour;  // the surface's colour as the ambient and directional light leave it, and its alpha
#else
flat out vec4 vAlbedo;  // the same all over an instance's surface
out vec3 vReceived;
#endif
#if LIGHTS > 0 || TEXTURE == 3 || FOG_VERTEX == 0
out vec3 vWorld;
#endif
#if LIGHTS > 0 || TEXTURE == 3
out vec3 vNormal;
#endif
#if FOG_VERTEX
out float vFog;  // how far into the fog (clamped per pixel)
#endif
#if SHADOW
out vec3 vShadow;  // where the surface lies in the shadow map, and its depth there
out vec3 vSun;     // what the main light gives where nothing stands in its way
#endif
#if TEXTURE == 1 || TEXTURE == 2
out vec2 vUv;
#elif TEXTURE == 3
flat out float vTextureScale;
#endif
#if LIGHTS > 0
flat out vec4 vLightPosition[LIGHTS];
flat out vec4 vLightColour[LIGHTS];
#if SPOTS
flat out vec3 vLightDirection[LIGHTS];
#endif
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The cofactor matrix keeps normals upright under non-uniform scale without a matrix inverse.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vec3 normal = handedness * (cofactor * aNormal);
  vec3 n = normalize(normal);
  // A flat shape seen from behind is lit on the side the camera sees.
  if (uTwoSided != 0 && dot(n, uCamera.xyz - world.xyz) < 0.0) n = -n;
  vec3 received = uAmbient.rgb * (1.0 + 0.3 * n.y);  // a little more from the sky than from the ground
#if SHADOW
  // The main light (the first) is left to the pixel, which looks in the shadow map whether it gets there.
  vSun = uDirectionalColour[0].rgb * max(dot(n, -uDirectional[0].xyz), 0.0);
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowParams.x, 1.0)).xyz;
  for (int i = 1; i < 4; ++i)
#else
  for (int i = 0; i < 4; ++i)
#endif
    received += uDirectionalColour[i].rgb * max(dot(n, -uDirectional[i].xyz), 0.0);
  vec4 albedo = aColour * uBase;
#if PRELIT
  vColour = vec4(albedo.rgb * received, albedo.a);
#else
  vAlbedo = albedo;
  vReceived = received;
#endif
#if LIGHTS > 0 || TEXTURE == 3 || FOG_VERTEX == 0
  vWorld = world.xyz;
#endif
#if LIGHTS > 0 || TEXTURE == 3
  vNormal = normal;
#endif
#if FOG_VERTEX
  vFog = (distance(world.xyz, uCamera.xyz) - uFogRange.x) * uFogRange.y;
#endif
#if TEXTURE == 1
  vUv = aUv;
#elif TEXTURE == 2
  vec3 a = abs(n);
  vec2 p = a.x > a.y && a.x > a.z ? world.zy : (a.y > a.z ? world.xz : world.xy);
  vUv = vec2(p.x, -p.y) / aExtra.x;
#elif TEXTURE == 3
  vTextureScale = aExtra.x;
#endif
#if LIGHTS > 0
  for (int k = 0; k < LIGHTS; ++k) {
    int i = int(aLights[k]);
    vLightPosition[k] = uLightPosition[i];
    vLightColour[k] = uLightColour[i];
#if SPOTS
    vLightDirection[k] = uLightDirection[i].xyz;
#endif
  }
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(#define PRELIT (LIGHTS == 0 && TEXTURE < 2 && SHADOW == 0)
#if PRELIT
in vec4 vColour;
#else
flat in vec4 vAlbedo;
in vec3 vReceived;
#endif
#if LIGHTS > 0 || TEXTURE == 3 || FOG_VERTEX == 0
in vec3 vWorld;
#endif
#if LIGHTS > 0 || TEXTURE == 3
in vec3 vNormal;
#endif
#if FOG_VERTEX
in float vFog;
#endif
#if SHADOW
in vec3 vShadow;
in vec3 vSun;
uniform highp sampler2DShadow uShadowMap;
#endif
#if TEXTURE == 1 || TEXTURE == 2
in vec2 vUv;
#elif TEXTURE == 3
flat in float vTextureScale;
#endif
#if TEXTURE > 0
uniform sampler2D uTexture;
#endif
#if LIGHTS > 0
flat in vec4 vLightPosition[LIGHTS];
flat in vec4 vLightColour[LIGHTS];
#if SPOTS
flat in vec3 vLightDirection[LIGHTS];
#endif
#endif
out vec4 fragColour;
void main() {
#if PRELIT
  vec4 lit = vColour;
#if TEXTURE == 1
  lit *= texture(uTexture, vUv);
#endif
  vec3 colour = lit.rgb;
  float alpha = lit.a;
#else
  vec4 albedo = vAlbedo;
  float glow = 0.0;  // world textures: the part of the colour that shines by itself (1 - alpha)
#if TEXTURE == 1
  albedo *= texture(uTexture, vUv);
#elif TEXTURE >= 2
#if TEXTURE == 3
  vec3 a = abs(vNormal);
  vec2 p = a.x > a.y && a.x > a.z ? vWorld.zy : (a.y > a.z ? vWorld.xz : vWorld.xy);
  vec4 t = texture(uTexture, vec2(p.x, -p.y) / vTextureScale);
#else
  vec4 t = texture(uTexture, vUv);
#endif
  albedo.rgb *= t.rgb;
  glow = 1.0 - t.a;
#endif
  vec3 received = vReceived;
#if LIGHTS > 0
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  for (int k = 0; k < LIGHTS; ++k) {
    vec3 d = vLightPosition[k].xyz - vWorld;
    float d2 = max(dot(d, d), 1e-8);
    float fall = max(1.0 - d2 * vLightPosition[k].w, 0.0);  // 1 - (distance / range)^2
    float attenuation = fall * fall;
    float inverse = inversesqrt(d2);
#if SPOTS
    float cosHalf = vLightColour[k].w;
    if (cosHalf > -1.5)
      attenuation *= smoothstep(cosHalf, mix(cosHalf, 1.0, 0.25), dot(-d * inverse, vLightDirection[k]));
#endif
    // Half-Lambert: light wraps a little round the surfaces it reaches.
    received += vLightColour[k].rgb * (max(dot(n, d) * inverse * 0.8 + 0.2, 0.0) * attenuation);
  }
#endif
#if SHADOW
  // Four nearest texels compared and blended: a soft edge a texel wide. Past the far end, behind it all.
  received += vSun * texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0)));
#endif
  vec3 colour = albedo.rgb * max(received, vec3(glow));
  float alpha = albedo.a;
#endif
#if FOG_VERTEX
  float f = clamp(vFog, 0.0, 1.0) * uFogColour.w;
#else
  float f = clamp((distance(vWorld, uCamera.xyz) - uFogRange.x) * uFogRange.y, 0.0, 1.0) * uFogColour.w;
#endif
  fragColour = vec4(mix(colour, uFogColour.rgb, f), alpha);
}
)";

// The sky, graded by the height of the view ray, with a soft moon and a few stars. It depends on
// where the camera looks, not where it stands, so it is drawn into a picture of its own only when
// the view turns (kSky*), and that picture is laid in each frame where nothing else was drawn (kSkyCopy*).
const char* const kSkyVertex = R"(layout(location = 0) in vec2 aCorner;
uniform mat4 uInverseRotationProjection;  // of the camera's view at the origin
out vec4 vRay;
void main() {
  vRay = uInverseRotationProjection * vec4(aCorner, 1.0, 1.0);
  gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(in vec4 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uMoon;  // unit direction, or zero
uniform vec4 uFogColour;
out vec4 fragColour;
void main() {
  vec3 dir = normalize(vRay.xyz / vRay.w);
  float h = dir.y;
  vec3 c = h > 0.0 ? mix(uHorizon, uTop, pow(clamp(h * 2.2, 0.0, 1.0), 0.6)) : mix(uHorizon, uBottom, clamp(-h * 4.0, 0.0, 1.0));
  if (dot(uMoon, uMoon) > 0.0) {
    float m = dot(dir, uMoon);
    c += vec3(0.9, 0.9, 0.8) * smoothstep(0.9996, 0.99975, m) + vec3(0.25, 0.25, 0.3) * pow(max(m, 0.0), 60.0);
  }
  // Stars: small dots on a hashed grid of the upper sky.
  vec2 grid = dir.xy / max(dir.z + 1.5, 0.1) * 260.0;
  vec2 cell = floor(grid);
  float star = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
  float spot = 1.0 - smoothstep(0.05, 0.2, length(fract(grid) - 0.5));
  c += vec3(step(0.994, star) * spot * clamp(h * 3.0 - 0.3, 0.0, 1.0) * 0.7);
  if (uFogColour.w > 0.5) c = mix(c, uFogColour.rgb, clamp(1.0 - abs(h) * 6.0, 0.0, 1.0) * 0.8);
  fragColour = vec4(c, 1.0);
}
)";

const char* const kSkyCopyVertex = R"(layout(location = 0) in vec2 aCorner;
void main() { gl_Position = vec4(aCorner, 1.0, 1.0); }
)";

const char* const kSkyCopyFragment = R"(uniform sampler2D uSky;
uniform ivec2 uOrigin;  // the view's lower left corner in the target
out vec4 fragColour;
void main() { fragColour = texelFetch(uSky, ivec2(gl_FragCoord.xy) - uOrigin, 0); }
)";

// The world drawn smaller, stretched over its part of the picture.
const char* const kStretchVertex = R"(layout(location = 0) in vec2 aCorner;
out vec2 vUv;
void main() {
  vUv = aCorner * 0.5 + 0.5;
  gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uScale;  // the used part of the texture
out vec4 fragColour;
void main() { fragColour = vec4(texture(uPicture, vUv * uScale).rgb, 1.0); }
)";

// Blob shadows: a ground-aligned quad per shadow, multiplied into what is there.
const char* const kShadowVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreRadius;
layout(location = 2) in float aStrength;
uniform mat4 uViewProjection;
out vec2 vOffset;
out float vStrength;
void main() {
  vOffset = aCorner * 2.0;
  vStrength = aStrength;
  vec3 world = aCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * 2.0 * aCentreRadius.w;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kShadowFragment = R"(in vec2 vOffset;
in float vStrength;
out vec4 fragColour;
void main() {
  float r = length(vOffset);
  float a = vStrength * (1.0 - smoothstep(0.2, 1.0, r));
  fragColour = vec4(vec3(1.0 - a), 1.0);
}
)";

// The shadow map: the depth of what casts a shadow, seen from the main light. Nothing but depth is written.
const char* const kShadowMapVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";

const char* const kShadowMapFragment = R"(out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

// Lines: coloured triangles already in world space.
const char* const kColourVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kColourFragment = R"(in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// Particles: a unit quad per instance spread along the camera's right and up.
const char* const kParticleVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vOffset;
out vec4 vColour;
void main() {
  vec3 world = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentreSize.w;
  vOffset = aCorner * 2.0;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(in vec2 vOffset;
in vec4 vColour;
out vec4 fragColour;
void main() {
  float r = length(vOffset);
  float coverage = 1.0 - smoothstep(0.55, 1.0, r);
  if (coverage <= 0.0) discard;
  fragColour = vec4(vColour.rgb, vColour.a * coverage);
}
)";

// UI: pixels with y down; uAlphaOnly reads a one-channel glyph atlas as coverage.
const char* const kUiVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColour;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColour = uAlphaOnly != 0 ? vec4(vColour.rgb, vColour.a * t.r) : vColour * t;
}
)";

std::vector<LitVariant> litVariants() {
  std::vector<LitVariant> all;
  for (int lights = 0; lights <= kLightsPerObject; ++lights)
    for (bool spots : {false, true}) {
      if (spots && (lights == 0 || lights > kLightsPerObjectWithSpots)) continue;
      for (int texture = 0; texture < 4; ++texture)
        for (bool fog : {false, true})
          for (bool shadow : {false, true}) all.push_back({lights, spots, texture, fog, shadow});
    }
  return all;
}

std::string litSource(const char* source, const LitVariant& v) {
  return "#define LIGHTS " + std::to_string(v.lights) + "\n#define SPOTS " + (v.spots ? "1" : "0") +
         "\n#define TEXTURE " + std::to_string(v.texture) + "\n#define FOG_VERTEX " +
         (v.fogPerVertex ? "1" : "0") + "\n#define SHADOW " + (v.shadow ? "1" : "0") + "\n" + kFrameBlock +
         source;
}

}  // namespace engine::render::shaders
