#pragma once
// OpenGL 3.3 core declarations; the window backend links the system GL library directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
