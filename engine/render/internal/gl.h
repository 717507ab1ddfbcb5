#pragma once
// OpenGL 3.3 core entry points: SDL's GL header declares them, libGL provides them.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL2/SDL_opengl.h>
