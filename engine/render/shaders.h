#pragma once
// The sources of the renderer's programs, one for both targets: GLSL 3.30 core on the desktop, GLSL ES
// 3.00 in the web build (WebGL2). Each is compiled after the prelude, which names the dialect.

namespace engine::render::shaders {

/// Point and spot lights a frame can afford, all objects together.
constexpr int kMaxLights = 32;
/// Of those, the most that reach one object (each pixel of it pays for these).
constexpr int kLightsPerObject = 4;
/// Directional lights a frame uses.
constexpr int kMaxDirectional = 4;

/// "#version ..." and what the dialect needs before any source.
extern const char* const kPrelude;
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kColourVertex;
extern const char* const kColourFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::render::shaders
