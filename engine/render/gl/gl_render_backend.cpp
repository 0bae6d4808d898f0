/*
 * Draws a frame with OpenGL: BeginFrame clears the window, DrawPass renders one camera's meshes,
 * particles, lines and glyphs, DrawOverlay adds screen-space quads, and Present swaps the buffers.
 * Textures and meshes are uploaded on first use by the two Bind methods, which compare versions to
 * spot changed data and the GPU epoch to spot names left from an earlier context. Everything that
 * isn't a mesh is built as quads in shared scratch arrays and streamed through one vertex array by
 * DrawColored. All of it, construction and destruction included, needs the GL context to be
 * current.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/console_window.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/particle_system.h"
#include "engine/render/png_writer.h"
#include "engine/render/texture.h"

namespace Engine {

namespace {

// A soft round dot for particles drawn without a texture.
const std::shared_ptr<Texture>& SoftDot() {
    // Built on the first call and kept until the program exits, so it can outlive a backend; the
    // epoch test in Bind then uploads it again for the next one.
    static const std::shared_ptr<Texture> dot = [] {
        const int n = 32;
        std::vector<uint8_t> px(n * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to -1..1: column 0 gives -0.96875 and column 16 gives
                // 0.03125.
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                // Alpha is full out to half the radius, then falls linearly to zero at the edge:
                // at distance 0.75, a is 0.25 and the alpha 0.5. The rgb stays white so that the
                // vertex colour decides the tint.
                const float a = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
                px[(y * n + x) * 4 + 3] = ToByte(std::min(1.0f, a * 2));
            }
        return std::make_shared<Texture>(n, n, std::move(px));
    }();
    return dot;
}

// Depends only on the sign of the upper 3x3 determinant: a scale of (-1, 1, 1) gives -1 and
// selects counter-clockwise.
void SetFrontFace(const Matrix4x4& model) {
    // Our triangles appear clockwise on screen from the front; a mirroring scale flips that.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
}

}  // namespace

// Taking a new epoch makes every texture and mesh uploaded under an earlier backend look stale to
// this one. The shader programs are left to WarmUp.
GlRenderBackend::GlRenderBackend(SDL_Window* window, ConsoleWindow* console)
    : window_(window), console_(console), epoch_(++CurrentGpuEpoch()) {
    glGenVertexArrays(1, &streamArray_);
    glGenBuffers(1, &streamVertices_);
    glGenBuffers(1, &streamIndices_);
    glGenBuffers(1, &instanceBuffer_);
    // The vertex array records the index buffer binding and, through each glVertexAttribPointer
    // call, the vertex buffer. DrawColored therefore only has to bind the array and refill the
    // buffers.
    glBindVertexArray(streamArray_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices_);
    // The attributes follow ColoredVertex's layout: position at byte 0, uv at 12, colour at 20. A
    // change to that struct has to be matched here and in the coloured vertex shader.
    const auto stride = static_cast<GLsizei>(sizeof(ColoredVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    // A plain pointer is enough, since the static in SoftDot keeps the texture alive.
    dot_ = SoftDot().get();
}

GlRenderBackend::~GlRenderBackend() {
    // Names still queued for release can only be deleted while this context exists, so they go
    // first.
    ReleasePending();
    programs_.Destroy();
    glDeleteBuffers(1, &streamVertices_);
    glDeleteBuffers(1, &streamIndices_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &streamArray_);
    if (grabTexture_) glDeleteTextures(1, &grabTexture_);
    // Whatever is still uploaded dies with the context; the names are stale from now on.
    ++CurrentGpuEpoch();
}

void GlRenderBackend::WarmUp() {
    if (warm_) return;
    // Set before the work starts, because BeginFrame below calls WarmUp again while this is false
    // and the two would recurse.
    warm_ = true;
    if (!programs_.Build())
        Log::Error("Some shader programs failed to build; their draws are skipped");
    // Draw every program once off-screen so the driver finishes its lazy work now.
    BeginFrame(1, 1);
    // A program that failed to build has id 0, and glUseProgram(0) just leaves no program in use.
    glUseProgram(programs_.lit.id);
    glUseProgram(programs_.litTextured.id);
    glUseProgram(programs_.unlit.id);
    glUseProgram(programs_.unlitTextured.id);
    glUseProgram(programs_.particle.id);
    glUseProgram(programs_.overlay.id);
    glUseProgram(0);
    // Blocks until the driver has completed everything submitted so far.
    glFinish();
}

// Deletes the GL names queued for release. It runs at the start of each frame and on destruction.
void GlRenderBackend::ReleasePending() {
    auto& q = PendingGpuReleases();
    if (!q.buffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(q.buffers.size()), q.buffers.data());
    if (!q.vertexArrays.empty())
        glDeleteVertexArrays(static_cast<GLsizei>(q.vertexArrays.size()), q.vertexArrays.data());
    if (!q.textures.empty())
        glDeleteTextures(static_cast<GLsizei>(q.textures.size()), q.textures.data());
    // The queue must be emptied: GL can hand a deleted name out again, and deleting it twice would
    // destroy the new object.
    q = {};
}

void GlRenderBackend::BeginFrame(int width, int height) {
    if (!warm_) WarmUp();
    ReleasePending();
    // DrawOverlay, DrawGrayscale and ReadFrame rely on this size, so it has to match the window's
    // drawable area in pixels.
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    // glClear obeys both the scissor box and the depth mask, so leftovers from the last frame
    // would make it clear only part of the window or skip the depth buffer.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Binds the texture on the active unit, uploading it first if it is new or changed. Null stands
// for the shared white texture, which leaves the vertex colour as it is when multiplied.
void GlRenderBackend::Bind(const Texture* texture) {
    if (!texture) texture = Texture::White().get();
    auto* t = const_cast<Texture*>(texture);  // only the backend's bookkeeping fields change
    // An id from another epoch belongs to a context that is gone. It is forgotten rather than
    // deleted, since the same number may name a different object in this context.
    if (t->gpuEpoch != epoch_) {
        t->gpuId = 0;
        t->gpuVersion = 0;
    }
    if (!t->gpuId) {
        glGenTextures(1, &t->gpuId);
        t->gpuEpoch = epoch_;
    }
    glBindTexture(GL_TEXTURE_2D, t->gpuId);
    // After a reset gpuVersion is 0, so a texture's version must be non-zero for its first upload
    // to happen. Later uploads happen only when the version moves.
    if (t->gpuVersion != t->version()) {
        // No mipmaps are uploaded, and GL's default minifying filter needs them: without a plain
        // filter the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t->pixels().data());
        t->gpuVersion = t->version();
    }
}

// Leaves the mesh's vertex array bound, with its buffers up to date. DrawMeshes relies on that
// when it aims the instance attributes and draws.
void GlRenderBackend::Bind(Mesh& mesh) {
    if (mesh.gpuEpoch != epoch_) {
        mesh.gpuVertexArray = mesh.gpuVertexBuffer = mesh.gpuIndexBuffer = 0;
        mesh.gpuVersion = 0;
    }
    if (!mesh.gpuVertexArray) {
        glGenVertexArrays(1, &mesh.gpuVertexArray);
        glGenBuffers(1, &mesh.gpuVertexBuffer);
        glGenBuffers(1, &mesh.gpuIndexBuffer);
        mesh.gpuEpoch = epoch_;
        glBindVertexArray(mesh.gpuVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVertexBuffer);
        // Bound while the vertex array is, so the array remembers it as its index buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuIndexBuffer);
        // Eight floats per vertex, interleaved: position, normal, uv. The fill loop below writes
        // the same order.
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(6 * sizeof(float)));
        // Per-instance model matrix (3..6), colour (7) and normal matrix (8..10); pointed at the
        // instance buffer per batch.
        for (GLuint a = 3; a <= 10; ++a) {
            // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
            // A mat4 takes four locations and a mat3 three, which is why the range runs to 10.
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    } else {
        glBindVertexArray(mesh.gpuVertexArray);
    }
    // An unchanged mesh costs just the vertex array bind.
    if (mesh.gpuVersion == mesh.version()) return;
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    scratchMesh_.resize(v.size() * 8);
    for (size_t i = 0; i < v.size(); ++i) {
        float* o = &scratchMesh_[i * 8];
        // Normals and uvs may be shorter than the positions, or empty; the vertices left over get
        // zeros.
        const Vector3 ni = i < n.size() ? n[i] : Vector3(0);
        const Vector2 ti = i < uv.size() ? uv[i] : Vector2(0);
        o[0] = v[i].x, o[1] = v[i].y, o[2] = v[i].z, o[3] = ni.x, o[4] = ni.y, o[5] = ni.z,
        o[6] = ti.x, o[7] = ti.y;
    }
    // Meshes re-uploaded after their first upload are being deformed: hint the driver.
    const GLenum usage = mesh.gpuVersion ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // The vertex buffer binding isn't part of the vertex array, so it has to be made again. The
    // index buffer comes with the array bound above.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchMesh_.size() * sizeof(float)),
                 scratchMesh_.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
                 mesh.triangles().data(), usage);
    mesh.gpuVersion = mesh.version();
}

namespace {
// Draws that can share one instanced call.
bool SameBatch(const MeshDraw& a, const MeshDraw& b) {
    // Colour and model matrix are left out, because each instance carries its own. The mirroring
    // has to agree, because the front face is set once per batch.
    const Material& x = *a.material;
    const Material& y = *b.material;
    return a.mesh == b.mesh && x.shader() == y.shader() && x.mainTexture == y.mainTexture &&
           x.mainTextureOffset == y.mainTextureOffset && x.mainTextureScale == y.mainTextureScale &&
           (glm::determinant(glm::mat3(a.model)) < 0) == (glm::determinant(glm::mat3(b.model)) < 0);
}
// 16 + 4 + 9 floats. The offsets in DrawMeshes and the attribute locations in the mesh vertex
// shader depend on this layout.
constexpr int kInstanceFloats = 29;  // model matrix, colour, normal matrix
}  // namespace

// Uploads the instance data of all draws at once, then issues one instanced call per run of
// neighbouring draws that SameBatch accepts. The list is never reordered, so blended draws keep
// the caller's order, and sorting equal materials together gives fewer calls.
void GlRenderBackend::DrawMeshes(const std::vector<MeshDraw>& draws, const Matrix4x4& viewProj,
                                 const Lighting& lighting) {
    if (draws.empty()) return;
    scratchInstances_.resize(draws.size() * kInstanceFloats);
    for (size_t i = 0; i < draws.size(); ++i) {
        float* o = &scratchInstances_[i * kInstanceFloats];
        std::memcpy(o, glm::value_ptr(draws[i].model), 16 * sizeof(float));
        const Color& c = draws[i].material->color;
        o[16] = c.r, o[17] = c.g, o[18] = c.b, o[19] = c.a;
        // The inverse transpose keeps normals perpendicular to stretched surfaces: a scale of (2,
        // 1, 1) multiplies a normal's x by 0.5. The shader normalizes the result.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draws[i].model)));
        std::memcpy(o + 20, glm::value_ptr(normalMatrix), 9 * sizeof(float));
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchInstances_.size() * sizeof(float)),
                 scratchInstances_.data(), GL_STREAM_DRAW);

    // Remembers the program in use, so the camera and light uniforms are set again only when the
    // program changes.
    const Gl::Program* current = nullptr;
    for (size_t first = 0; first < draws.size();) {
        // A batch covers draws first to end - 1 and holds at least one. If draws 0 to 2 match and
        // draw 3 differs, the first call draws three instances and the next batch starts at 3.
        size_t end = first + 1;
        while (end < draws.size() && SameBatch(draws[first], draws[end])) ++end;
        const MeshDraw& d = draws[first];
        const bool lit = d.material->shader() == ShaderKind::Lit,
                   textured = d.material->mainTexture != nullptr;
        const Gl::Program& p = lit ? (textured ? programs_.litTextured : programs_.lit)
                                   : (textured ? programs_.unlitTextured : programs_.unlit);
        // A program that failed to build skips its batch, but first still moves on below, so the
        // loop ends.
        if (p.id) {
            if (&p != current) {
                current = &p;
                glUseProgram(p.id);
                glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
                const Vector3 dir = glm::normalize(lighting.direction);
                // Without a light the colour is black, which leaves the ambient term alone. Unlit
                // programs have none of these uniforms and ignore the calls.
                const Color lc =
                    lighting.hasLight ? lighting.color * lighting.intensity : Color::Black();
                glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
                glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
                glUniform3f(p.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
            }
            const Material& m = *d.material;
            glUniform4f(p.uvTransform, m.mainTextureOffset.x, m.mainTextureOffset.y,
                        m.mainTextureScale.x, m.mainTextureScale.y);
            Bind(m.mainTexture.get());
            SetFrontFace(d.model);
            Bind(const_cast<Mesh&>(*d.mesh));  // uploads touch only the backend's fields
            // Binding the mesh may have left its own vertex buffer bound, and
            // glVertexAttribPointer records whichever buffer is bound at the call.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            const GLsizei stride = kInstanceFloats * sizeof(float);
            // GL 3.3 has no base instance parameter, so the attributes are aimed at the batch's
            // first instance instead. For first = 3 the base is 3 * 29 * 4 = 348 bytes, the colour
            // starts at 412 and the normal matrix at 428.
            const size_t base = first * kInstanceFloats * sizeof(float);
            for (GLuint col = 0; col < 5; ++col)
                glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(base + col * 4 * sizeof(float)));
            // The normal matrix comes after the 20 floats of model matrix and colour, three floats
            // to a column.
            for (GLuint col = 0; col < 3; ++col)
                glVertexAttribPointer(
                    8 + col, 3, GL_FLOAT, GL_FALSE, stride,
                    reinterpret_cast<void*>(base + (20 + col * 3) * sizeof(float)));
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(d.mesh->triangles().size()),
                                    GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
        }
        first = end;
    }
    glBindVertexArray(0);
}

// Uploads the data without drawing it. The stream vertex array stays bound for the caller's
// glDrawElements, and the caller chooses program and texture and unbinds the array afterwards.
void GlRenderBackend::DrawColored(const std::vector<ColoredVertex>& vertices,
                                  std::span<const uint32_t> indices) {
    glBindVertexArray(streamArray_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColoredVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // This fills the index buffer of the bound vertex array, so streamArray_ must be bound first;
    // with a mesh's array bound it would overwrite that mesh's indices.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
}

// Returns false, with no GL state changed, when the program failed to build. Culling goes off
// because the quads built here can face either way; DrawPass turns it on again for the next
// camera.
bool GlRenderBackend::UseWorldColoredProgram(const CameraPass& pass) {
    if (!programs_.particle.id) return false;
    glUseProgram(programs_.particle.id);
    const Matrix4x4 viewProj = pass.projection * pass.view;
    glUniformMatrix4fv(programs_.particle.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glDisable(GL_CULL_FACE);
    return true;
}

// Each system gets its own upload and draw call, since its texture may differ from the next one's.
void GlRenderBackend::DrawParticles(const CameraPass& pass) {
    if (pass.particles.empty() || !UseWorldColoredProgram(pass)) return;
    for (const ParticleSystem* system : pass.particles) {
        scratchVertices_.clear();
        scratchIndices_.clear();
        // Particle positions are in the system's simulation space and have to be brought to world
        // space before the corners are added.
        const Matrix4x4 toWorld = system->simulationToWorld();
        const Color tint = system->material ? system->material->color : Color::White();
        for (const Particle& p : system->particles()) {
            const Vector3 c = Vector3(toWorld * Vector4(p.position, 1));
            // Offsets along the camera's right and up axes make the quad face the camera. Size 2
            // puts the edges 1 unit from the centre.
            const Vector3 r = pass.right * (p.startSize * 0.5f), u = pass.up * (p.startSize * 0.5f);
            const Color col = system->CurrentColor(p) * tint;
            // The quad's indices count from its first vertex: the third particle has base 8 and
            // adds 8, 9, 10, 8, 10, 11.
            const auto base = static_cast<uint32_t>(scratchVertices_.size());
            const Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k)
                scratchVertices_.push_back({corners[k].x, corners[k].y, corners[k].z, uvs[k][0],
                                            uvs[k][1], col.r, col.g, col.b, col.a});
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) scratchIndices_.push_back(base + i);
        }
        const Texture* tex = system->material && system->material->mainTexture
                                 ? system->material->mainTexture.get()
                                 : dot_;
        Bind(tex);
        DrawColored(scratchVertices_, scratchIndices_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratchIndices_.size()), GL_UNSIGNED_INT,
                       nullptr);
    }
    glBindVertexArray(0);
}

// Turns each line into a flat quad that can taper and fade from start to end. All lines share one
// draw call.
void GlRenderBackend::DrawLines(const CameraPass& pass) {
    if (pass.lines.empty() || !UseWorldColoredProgram(pass)) return;
    scratchVertices_.clear();
    scratchIndices_.clear();
    // Lies along the viewing direction. Its sign doesn't matter, as it only swaps the band's two
    // edges and culling is off.
    const Vector3 viewAxis = glm::cross(pass.right, pass.up);
    for (const LineDraw& l : pass.lines) {
        // The band's width lies across both the line and the view, so it faces the camera.
        Vector3 side = glm::cross(l.end - l.start, viewAxis);
        // The cross product vanishes for a line seen end on or with no length. Normalizing it
        // would give NaN, so the camera's right axis is used.
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : pass.right;
        const Vector3 a = side * (l.startWidth * 0.5f), b = side * (l.endWidth * 0.5f);
        const Vector3 corners[4] = {l.start - a, l.start + a, l.end + b, l.end - b};
        const Color colors[4] = {l.startColor, l.startColor, l.endColor, l.endColor};
        const auto base = static_cast<uint32_t>(scratchVertices_.size());
        for (int k = 0; k < 4; ++k)
            scratchVertices_.push_back({corners[k].x, corners[k].y, corners[k].z, 0.5f, 0.5f,
                                        colors[k].r, colors[k].g, colors[k].b, colors[k].a});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) scratchIndices_.push_back(base + i);
    }
    // With the white texture the fixed uv of 0.5 always samples white, so the line shows its
    // vertex colours.
    Bind(static_cast<const Texture*>(nullptr));
    DrawColored(scratchVertices_, scratchIndices_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratchIndices_.size()), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
}

void GlRenderBackend::DrawGlyphs(const CameraPass& pass) {
    if (pass.glyphs.empty() || !UseWorldColoredProgram(pass)) return;
    // One draw per run of glyphs on the same atlas page.
    for (size_t first = 0; first < pass.glyphs.size();) {
        const Texture* page = pass.glyphs[first].page;
        scratchVertices_.clear();
        scratchIndices_.clear();
        // Starting at first, the loop accepts at least that glyph. Pages A, A, B, A give three
        // draws: runs aren't merged across B, which keeps the glyphs in order.
        size_t end = first;
        for (; end < pass.glyphs.size() && pass.glyphs[end].page == page; ++end) {
            const GlyphQuad& q = pass.glyphs[end];
            const Rect& u = q.uv;
            const float uvs[4][2] = {{u.x, u.y},
                                     {u.x + u.width, u.y},
                                     {u.x + u.width, u.y + u.height},
                                     {u.x, u.y + u.height}};
            const auto base = static_cast<uint32_t>(scratchVertices_.size());
            for (int k = 0; k < 4; ++k)
                scratchVertices_.push_back({q.corners[k].x, q.corners[k].y, q.corners[k].z,
                                            uvs[k][0], uvs[k][1], q.color.r, q.color.g, q.color.b,
                                            q.color.a});
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) scratchIndices_.push_back(base + i);
        }
        Bind(page);
        DrawColored(scratchVertices_, scratchIndices_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratchIndices_.size()), GL_UNSIGNED_INT,
                       nullptr);
        first = end;
    }
    glBindVertexArray(0);
}

// Renders one camera into its part of the window: clear, opaque meshes, blended layers, then the
// optional grayscale. It sets the GL state it needs itself, so passes can follow one another.
void GlRenderBackend::DrawPass(const CameraPass& pass, const Lighting& lighting) {
    const Rect& vp = pass.viewport;
    glViewport(int(vp.x), int(vp.y), int(vp.width), int(vp.height));
    // glClear ignores the viewport, so the scissor box confines the clear to this camera's
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(int(vp.x), int(vp.y), int(vp.width), int(vp.height));
    glDepthMask(GL_TRUE);
    // Any other flag clears nothing, and the camera draws over the colour and depth already there.
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    const Matrix4x4 viewProj = pass.projection * pass.view;

    glEnable(GL_DEPTH_TEST);
    // Fragments at equal depth pass, so a surface drawn again at the same place shows the later
    // draw.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawMeshes(pass.opaque, viewProj, lighting);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended geometry is still hidden by opaque surfaces but writes no depth, so it can't hide
    // what is drawn behind it later. Overlaps among these layers follow draw order.
    glDepthMask(GL_FALSE);
    DrawMeshes(pass.transparent, viewProj, lighting);
    DrawParticles(pass);
    DrawLines(pass);
    DrawGlyphs(pass);
    // Depth writes come back on and the winding returns to clockwise, as the last mesh may have
    // been a mirrored one.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    if (pass.grayscale > 0) DrawGrayscale(vp, std::min(pass.grayscale, 1.0f));
}

// Copies the camera's finished pixels into a texture and draws them back over the same rectangle,
// because a shader can't sample the framebuffer it is writing to. An area under one pixel is
// skipped.
void GlRenderBackend::DrawGrayscale(const Rect& vp, float blend) {
    if (!programs_.grayscale.id || vp.width < 1 || vp.height < 1) return;
    const int x = int(vp.x), y = int(vp.y), w = int(vp.width), h = int(vp.height);
    if (!grabTexture_) glGenTextures(1, &grabTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, grabTexture_);
    // Storage is reallocated only when the size changes; cameras of equal size share it.
    if (grabWidth_ != w || grabHeight_ != h) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        grabWidth_ = w;
        grabHeight_ = h;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
    // The screen program maps pixels over the whole window, so the viewport must cover the window
    // and not just the camera's rectangle.
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(programs_.grayscale.id);
    glUniform2f(programs_.grayscale.screen, float(width_), float(height_));
    glUniform1f(programs_.grayscale.blend, blend);
    const float x0 = vp.x, y0 = vp.y, x1 = vp.x + vp.width, y1 = vp.y + vp.height;
    // The uvs run from 0 to 1 across the rectangle, putting each copied pixel back where it came
    // from.
    scratchVertices_ = {{x0, y0, 0, 0, 0, 1, 1, 1, 1},
                        {x1, y0, 0, 1, 0, 1, 1, 1, 1},
                        {x1, y1, 0, 1, 1, 1, 1, 1, 1},
                        {x0, y1, 0, 0, 1, 1, 1, 1, 1}};
    scratchIndices_ = {0, 1, 2, 0, 2, 3};
    DrawColored(scratchVertices_, scratchIndices_);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// All quads are uploaded once, and each command then draws its own range with its own texture and
// clip. Commands run in list order, so later ones cover earlier ones.
void GlRenderBackend::DrawOverlay(const OverlayDrawList& overlay) {
    if (overlay.commands().empty() || !programs_.overlay.id) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(programs_.overlay.id);
    glUniform2f(programs_.overlay.screen, float(width_), float(height_));
    scratchVertices_.clear();
    for (const OverlayQuad& q : overlay.quads())
        for (int i = 0; i < 4; ++i)
            scratchVertices_.push_back({q.position[i].x, q.position[i].y, 0, q.uv[i].x, q.uv[i].y,
                                        q.color.r, q.color.g, q.color.b, q.color.a});
    // Every quad's two triangles in the same pattern, kept and only ever lengthened.
    const size_t quadCount = overlay.quads().size();
    // The cached indices hold size / 6 quads. With 2 cached and 5 needed, quads 2, 3 and 4 are
    // added, the last starting at vertex 16.
    for (auto quad = static_cast<uint32_t>(quadIndices_.size() / 6); quad < quadCount; ++quad)
        for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            quadIndices_.push_back(4 * quad + corner);
    DrawColored(scratchVertices_, std::span(quadIndices_).first(6 * quadCount));
    for (const OverlayCommand& c : overlay.commands()) {
        if (c.clip) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor rejects a negative width or height, so those become 0 and the command
            // draws nothing.
            glScissor(int(c.clipRect.x), int(c.clipRect.y), std::max(0, int(c.clipRect.width)),
                      std::max(0, int(c.clipRect.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        Bind(c.texture);
        // The last argument is a byte offset into the index buffer: firstQuad 3 skips 18 indices,
        // or 72 bytes.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(6 * c.quadCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(6 * c.firstQuad) * sizeof(uint32_t)));
    }
    // Otherwise the last command's clip would go on cropping whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Reads the back buffer, whose contents are undefined after a swap, so call it before Present. It
// waits for the GPU to finish drawing.
FrameImage GlRenderBackend::ReadFrame(const Color&) {
    FrameImage image{width_, height_, {}, true};
    image.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // Blending leaves arbitrary alpha in the framebuffer, so every fourth byte is set to opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// The console is optional; with a null pointer nothing is drawn.
void GlRenderBackend::DrawDeveloperUi() {
    if (console_) console_->Draw();
}

void GlRenderBackend::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace Engine
