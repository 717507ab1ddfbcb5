#include "engine/render/shaders.h"

namespace engine::render::shaders {

// Meshes: one instance per object, its model matrix and colour per instance.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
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
  gl_Position = uViewProjection * world;
}
)";

// Lambert lighting from up to 16 lights. uLightPosition.w: 0 directional, 1 point, 2 spot.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[16];
uniform vec4 uLightDirection[16];  // xyz: direction of travel; w: cosine of half the cone
uniform vec4 uLightColour[16];     // rgb: colour times intensity; w: range
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 received = uAmbient;
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight;
    float attenuation = 1.0;
    if (uLightPosition[i].w < 0.5) {
      toLight = -uLightDirection[i].xyz;
    } else {
      vec3 d = uLightPosition[i].xyz - vWorld;
      float dist = length(d);
      toLight = d / max(dist, 1e-4);
      float x = clamp(dist / max(uLightColour[i].w, 1e-4), 0.0, 1.0);
      attenuation = (1.0 - x * x) * (1.0 - x * x);
      if (uLightPosition[i].w > 1.5) {
        float inner = mix(uLightDirection[i].w, 1.0, 0.25);
        attenuation *= smoothstep(uLightDirection[i].w, inner, dot(-toLight, uLightDirection[i].xyz));
      }
    }
    received += uLightColour[i].rgb * (max(dot(n, toLight), 0.0) * attenuation);
  }
  fragColour = vec4(vColour.rgb * received, vColour.a);
}
)";

// Lines: coloured triangles already in world space.
const char* const kColourVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kColourFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// Particles: a unit quad per instance spread along the camera's right and up.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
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

const char* const kParticleFragment = R"(#version 330 core
in vec2 vOffset;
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
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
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

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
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
