#include "engine/render/shaders.h"

namespace engine::render::shaders {

// The sources below are written once, in the part of GLSL that 3.30 core and ES 3.00 share; the prelude
// names the dialect. ES wants a precision for floats in fragment shaders: high, as the desktop's.
#if defined(__EMSCRIPTEN__)
const char* const kPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
const char* const kPrelude = "#version 330 core\n";
#endif

// Meshes: one instance per object: its model matrix, colour, texture scale and the (up to four)
// point and spot lights that reach it.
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
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec2 vUv;
flat out float vTextureScale;
flat out vec4 vLights;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The cofactor matrix keeps normals upright under non-uniform scale without a matrix inverse.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vNormal = handedness * (cofactor * aNormal);
  vWorld = world.xyz;
  vColour = aColour;
  vUv = aUv;
  vTextureScale = aExtra.x;
  vLights = aLights;
  gl_Position = uViewProjection * world;
}
)";

// Lambert lighting: a sky-and-ground ambient, the directional lights, and the point and spot lights
// of the object's own list (uLightPosition.w: 1 point, 2 spot). Texture modes: 0 none, 1 the mesh's
// coordinates, 2 laid on in world space along the face's main axis. Linear fog by distance.
const char* const kLitFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;
flat in float vTextureScale;
flat in vec4 vLights;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec4 uDirectional[4];      // xyz: direction of travel
uniform vec4 uDirectionalColour[4];
uniform vec4 uLightPosition[32];
uniform vec4 uLightDirection[32];  // xyz: direction of travel; w: cosine of half the cone
uniform vec4 uLightColour[32];     // rgb: colour times intensity; w: range
uniform vec4 uBase;
uniform int uTextureMode;
uniform sampler2D uTexture;
uniform vec3 uCamera;
uniform vec4 uFogColour;           // w: 1 with fog
uniform vec2 uFogRange;
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 albedo = vColour * uBase;
  float glow = 0.0;  // world textures: the part of the colour that shines by itself (1 - alpha)
  if (uTextureMode == 1) {
    albedo *= texture(uTexture, vUv);
  } else if (uTextureMode == 2) {
    vec3 a = abs(n);
    vec2 p = a.x > a.y && a.x > a.z ? vWorld.zy : (a.y > a.z ? vWorld.xz : vWorld.xy);
    vec4 t = texture(uTexture, vec2(p.x, -p.y) / vTextureScale);
    albedo.rgb *= t.rgb;
    glow = 1.0 - t.a;
  }
  vec3 received = uAmbient * (1.0 + 0.3 * n.y);  // a little more from the sky than from the ground
  for (int i = 0; i < uDirectionalCount; ++i)
    received += uDirectionalColour[i].rgb * max(dot(n, -uDirectional[i].xyz), 0.0);
  for (int k = 0; k < 4; ++k) {
    int i = int(vLights[k]);
    if (i < 0) break;
    vec3 d = uLightPosition[i].xyz - vWorld;
    float dist = length(d);
    float x = dist / max(uLightColour[i].w, 1e-4);
    if (x >= 1.0) continue;
    vec3 toLight = d / max(dist, 1e-4);
    float attenuation = (1.0 - x * x) * (1.0 - x * x);
    if (uLightPosition[i].w > 1.5) {
      float inner = mix(uLightDirection[i].w, 1.0, 0.25);
      attenuation *= smoothstep(uLightDirection[i].w, inner, dot(-toLight, uLightDirection[i].xyz));
    }
    // Half-Lambert for point lights: light wraps a little round the surfaces it reaches.
    received += uLightColour[i].rgb * (max(dot(n, toLight) * 0.8 + 0.2, 0.0) * attenuation);
  }
  vec3 colour = albedo.rgb * max(received, vec3(glow));
  if (uFogColour.w > 0.5) {
    float f = clamp((distance(vWorld, uCamera) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    colour = mix(colour, uFogColour.rgb, f);
  }
  fragColour = vec4(colour, albedo.a);
}
)";

// The sky: a full-screen triangle at the far plane, graded by the height of the view ray, with a
// soft moon and a few stars; only where nothing else was drawn.
const char* const kSkyVertex = R"(layout(location = 0) in vec2 aCorner;
out vec2 vNdc;
void main() {
  vNdc = aCorner;
  gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uMoon;  // unit direction, or zero
uniform vec4 uFogColour;
out vec4 fragColour;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamera);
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

}  // namespace engine::render::shaders
