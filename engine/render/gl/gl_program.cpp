/*
 * Holds the GLSL sources for meshes, coloured quads and the grayscale effect, and turns them into
 * linked programs. One body serves several variants: Source puts the version line and a set of
 * defines ahead of it, and BuildProgram compiles both stages, links them and looks up the
 * uniforms. Programs::Build makes the whole set and Programs::Destroy frees it; both need a
 * current GL context. A program that fails keeps id 0, which the drawing code tests for.
 */
#include "engine/render/gl/gl_program.h"

#include "engine/core/log.h"

namespace Engine::Gl {

namespace {

// Meshes are drawn instanced: each instance brings its model matrix, colour and normal matrix.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;  // offset xy, scale zw
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0));
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.zw + uUvTransform.xy;
    vColor = aColor;
}
)";

// uLightDir points the way the light travels, hence the minus sign; surfaces facing away get
// ambient light only. Lighting scales rgb and leaves alpha alone.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    #ifdef TEXTURED
    vec4 base = texture(uTexture, vUv) * vColor;
#else
    vec4 base = vColor;  // untextured surfaces skip the sampler: fill rate matters in software
#endif
#ifdef LIT
    float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
    base.rgb *= uAmbient + uLightColor * diffuse;
#endif
    fragColor = base;
}
)";

// With SCREEN, positions are window pixels from the bottom left: on an 800 by 600 screen, (400,
// 300) maps to (0, 0) and (800, 600) to (1, 1). Without it they are world positions.
const char* kColoredVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
#ifdef SCREEN
    gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
#else
    gl_Position = uViewProj * vec4(aPosition, 1.0);
#endif
    vUv = aUv;
    vColor = aColor;
}
)";

const char* kColoredFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// The grayscale post-process: a camera's image, copied out, drawn back blended towards its
// luminance by uBlend.
const char* kGrayscaleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uBlend;
out vec4 fragColor;
void main() {
    vec3 c = texture(uTexture, vUv).rgb;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(mix(c, vec3(grey), uBlend), 1.0);
}
)";

// Returns 0 after logging if compilation fails; otherwise the caller owns the shader and must
// delete it.
GLuint Compile(const char* label, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        Log::Error("Shader {} did not compile: {}", label, message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// GLSL wants the version directive before any other code, so the defines go between it and the
// body.
std::string Source(const char* defines, const char* body) {
    return std::string("#version 330 core\n") + defines + body;
}

}  // namespace

Program BuildProgram(const char* label, const std::string& vertex, const std::string& fragment) {
    Program p;
    const GLuint vs = Compile(label, GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(label, GL_FRAGMENT_SHADER, fragment);
    // Both stages are compiled before this test, so errors in either reach the log in one run.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return p;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // An attached shader is only marked for deletion here, and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetProgramInfoLog(p.id, sizeof message, nullptr, message);
        Log::Error("Shader {} did not link: {}", label, message);
        glDeleteProgram(p.id);
        p.id = 0;
        return p;
    }
    // A uniform the variant doesn't use comes back as -1, and glUniform calls ignore that
    // location, so the same uniforms can be set on lit and unlit programs alike.
    p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    p.uvTransform = glGetUniformLocation(p.id, "uUvTransform");
    p.texture = glGetUniformLocation(p.id, "uTexture");
    p.lightDir = glGetUniformLocation(p.id, "uLightDir");
    p.lightColor = glGetUniformLocation(p.id, "uLightColor");
    p.ambient = glGetUniformLocation(p.id, "uAmbient");
    p.screen = glGetUniformLocation(p.id, "uScreen");
    p.blend = glGetUniformLocation(p.id, "uBlend");
    // The sampler's unit is stored in the program, so setting it once is enough; textures are then
    // expected on unit 0. glUniform1i acts on the program in use.
    glUseProgram(p.id);
    glUniform1i(p.texture, 0);
    glUseProgram(0);
    return p;
}

// Goes on after a failure, so all the errors are logged and the programs that linked stay usable.
bool Programs::Build() {
    lit = BuildProgram("Standard", Source("", kMeshVertex), Source("#define LIT\n", kMeshFragment));
    litTextured = BuildProgram("Standard (textured)", Source("", kMeshVertex),
                               Source("#define LIT\n#define TEXTURED\n", kMeshFragment));
    unlit = BuildProgram("Unlit", Source("", kMeshVertex), Source("", kMeshFragment));
    unlitTextured = BuildProgram("Unlit (textured)", Source("", kMeshVertex),
                                 Source("#define TEXTURED\n", kMeshFragment));
    particle = BuildProgram("Particles", Source("", kColoredVertex), Source("", kColoredFragment));
    overlay = BuildProgram("Overlay", Source("#define SCREEN\n", kColoredVertex),
                           Source("", kColoredFragment));
    grayscale = BuildProgram("Hidden/GrayscaleEffect", Source("#define SCREEN\n", kColoredVertex),
                             Source("", kGrayscaleFragment));
    return lit.id && litTextured.id && unlit.id && unlitTextured.id && particle.id && overlay.id &&
           grayscale.id;
}

// The ids go back to 0, so a second call deletes nothing.
void Programs::Destroy() {
    for (Program* p : {&lit, &litTextured, &unlit, &unlitTextured, &particle, &overlay, &grayscale})
        if (p->id) glDeleteProgram(p->id);
    *this = {};
}

}  // namespace Engine::Gl
