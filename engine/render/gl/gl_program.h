#pragma once
// A linked shader program and the uniform locations the backend sets.
#include <string>

#include "engine/render/gl/gl.h"

namespace Engine::Gl {

struct Program {
    GLuint id = 0;
    GLint viewProj = -1, uvTransform = -1, texture = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1, screen = -1, blend = -1;
};

// Compiles and links; on failure logs the compiler's message and returns a program with id 0.
Program BuildProgram(const char* label, const std::string& vertex, const std::string& fragment);

// The programs every frame uses.
struct Programs {
    Program lit, litTextured, unlit, unlitTextured, particle, overlay, grayscale;
    bool Build();
    void Destroy();
};

}  // namespace Engine::Gl
