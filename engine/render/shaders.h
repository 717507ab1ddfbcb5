#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace engine::render::shaders {

constexpr int kMaxLights = 16;

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kColourVertex;
extern const char* const kColourFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::render::shaders
