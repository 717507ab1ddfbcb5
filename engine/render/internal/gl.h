#pragma once
// The GL entry points: OpenGL 3.3 core on the desktop (SDL's GL header declares them, libGL provides
// them), OpenGL ES 3.0 in the web build (WebGL2, provided by the browser). The renderer uses only what
// both have.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL2/SDL_opengl.h>
#endif
