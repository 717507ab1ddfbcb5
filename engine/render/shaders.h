#pragma once
// The sources of the renderer's programs, one for both targets: GLSL 3.30 core on the desktop, GLSL ES
// 3.00 in the web build (WebGL2). Each is compiled after the prelude, which names the dialect.
#include <string>
#include <vector>

namespace engine::render::shaders {

/// Point and spot lights a frame can afford, all objects together.
constexpr int kMaxLights = 32;
/// Of those, the most that reach one object (each pixel of it pays for these); 3 when one of them is
/// a spot light (each takes a little more handing over).
constexpr int kLightsPerObject = 4;
constexpr int kLightsPerObjectWithSpots = 3;
/// Directional lights a frame uses.
constexpr int kMaxDirectional = 4;

/// "#version ..." and what the dialect needs before any source.
extern const char* const kPrelude;
extern const char* const kLitVertex;
extern const char* const kLitFragment;
/// One of the mesh programs (see shaders.cpp for what each number means).
struct LitVariant {
  int lights = 0;  ///< point and spot lights handed over, 0 to kLightsPerObject
  bool spots = false;
  int texture = 0;  ///< 0 none, 1 the mesh's coordinates, 2 world-mapped by flat face, 3 by pixel
  bool fogPerVertex = true;
  bool shadow = false;  ///< looks in the shadow map for the main light
};
/// Every variant the renderer makes (spots only among 1 to kLightsPerObjectWithSpots lights).
std::vector<LitVariant> litVariants();
/// One of the mesh programs' two sources (kLitVertex or kLitFragment) for a variant: its defines
/// first, then the frame's uniform block that both stages share, then the source (the prelude goes
/// before them all when it is compiled).
std::string litSource(const char* source, const LitVariant& variant);
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyCopyVertex;
extern const char* const kSkyCopyFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kShadowMapVertex;
extern const char* const kShadowMapFragment;
extern const char* const kColourVertex;
extern const char* const kColourFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::render::shaders
