/*
 * Draws a render list with OpenGL 3.3 and reads the finished frame back as an image. Render clears
 * the target, gathers the lights, then walks the list's draw order, picking a program by material
 * and asking a cache for each mesh's GPU buffers, which upload only when the mesh's version
 * changes. The frame counter stamps those buffers so that ones long undrawn are freed.
 * Construction, drawing, reading and destruction all call GL, so the context must be current on
 * the calling thread.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/device/Console.h"
#include "engine/render/DashedRing.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderList.h"

namespace engine::render {

// Never shrinks, and at least doubles when it must grow, so a mesh that grows a little every frame
// reallocates rarely. The result is rounded up to whole granules: capacity 256 and needed 600 give
// max(600, 512) = 600, rounded to 768; capacity 0 and needed 100 give 256.
std::size_t GrowBufferCapacity(std::size_t capacity, std::size_t needed) {
    if (needed <= capacity) return capacity;
    constexpr std::size_t granule = 256;
    const std::size_t grown = std::max(needed, capacity * 2);
    return (grown + granule - 1) / granule * granule;
}

namespace {

// Buffers of meshes not drawn for this many frames are freed; a destroyed mesh is never drawn again.
constexpr std::uint64_t kEvictAfterFrames = 120;

// Returns a shader the caller must delete, or throws std::runtime_error with the driver's log, cut
// to what fits the buffer.
GLuint Compile(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("Shader compilation failed: ") + log.data());
    }
    return shader;
}

// Returns a linked program owned by the caller. Throws std::runtime_error if either stage fails to
// compile or the two do not link.
GLuint Link(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    // Deleting an attached shader only marks it; GL keeps it until the program itself goes, so the
    // program's id is the one handle left to track.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
        throw std::runtime_error(std::string("Shader linking failed: ") + log.data());
    }
    return id;
}

// Locations start at -1 and stay there for uniforms a variant does not use. GL silently ignores
// writes to location -1, so the drawing code can set the same uniforms on any variant.
struct Program {
    GLuint id = 0;
    GLint model = -1, viewProjection = -1, normalMatrix = -1;
    GLint color = -1, emission = -1, ambient = -1;
    GLint directionalCount = -1, directions = -1, directionalColors = -1;
    GLint pointCount = -1, pointPositions = -1, pointColors = -1, pointRanges = -1;
    GLint segmentCount = -1, segmentSpacing = -1, lineWidth = -1, radius = -1, rotation = -1;

    // The variants share one pair of sources and differ only by `defines`. GLSL wants #version
    // before everything else, so it leads the header, the defines follow and the source comes
    // last.
    void Build(const char* defines) {
        const std::string header = std::string("#version 330 core\n") + defines;
        id = Link(header + gl::VertexShader, header + gl::FragmentShader);
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        model = at("uModel");
        viewProjection = at("uViewProjection");
        normalMatrix = at("uNormalMatrix");
        color = at("uColor");
        emission = at("uEmission");
        ambient = at("uAmbient");
        directionalCount = at("uDirectionalCount");
        directions = at("uDirections");
        directionalColors = at("uDirectionalColors");
        pointCount = at("uPointCount");
        pointPositions = at("uPointPositions");
        pointColors = at("uPointColors");
        pointRanges = at("uPointRanges");
        segmentCount = at("uSegmentCount");
        segmentSpacing = at("uSegmentSpacing");
        lineWidth = at("uLineWidth");
        radius = at("uRadius");
        rotation = at("uRotation");
    }
};

// The camera's post-processing: a vignette that darkens the frame towards its corners, drawn over
// the scene as one triangle covering the screen.
const char* const kVignetteVertex = R"(#version 330 core
out vec2 vPosition;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vPosition = corner * 2.0 - 1.0;
    gl_Position = vec4(vPosition, 0.0, 1.0);
}
)";
// vPosition is 0 at the centre, 1 in length at the middle of an edge and about 1.41 in a corner.
// At the edge's middle smoothstep gives 0.5, so the black is blended at 0.65 * 0.5 = 0.325; in the
// corners it reaches nearly the full 0.65.
const char* const kVignetteFragment = R"(#version 330 core
in vec2 vPosition;
out vec4 fragColor;
void main() {
    float fall = smoothstep(0.55, 1.45, length(vPosition));
    fragColor = vec4(0.0, 0.0, 0.0, 0.65 * fall);
}
)";

// The vertex shader makes its corners from gl_VertexID: 0, 1 and 2 become (-1, -1), (3, -1) and
// (-1, 3), a triangle that contains the whole screen square. The vertex array stays empty, but the
// core profile refuses to draw without one bound.
struct VignetteProgram {
    GLuint id = 0;
    GLuint vao = 0;

    void Build() {
        id = Link(kVignetteVertex, kVignetteFragment);
        glGenVertexArrays(1, &vao);
    }

    // Has to run after the scene, since it blends over what is already there. With the depth test
    // off it neither tests nor writes depth. It leaves blending on and its program and vertex
    // array bound; Render resets them afterwards.
    void Draw() const {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(id);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    // In bytes, not in vertices or indices.
    std::size_t vertexCapacity = 0, indexCapacity = 0;
    // The Mesh version last uploaded, compared by Prepare to decide whether the buffers are out of
    // date.
    std::uint64_t version = 0;
    std::uint64_t lastFrame = 0;
    GLsizei indexCount = 0;
};

}  // namespace

struct GlRenderer::Impl {
    std::function<glm::ivec2()> drawableSize;
    // Indexed by the numeric value of ShaderKind, so a new kind needs a larger array, here and in
    // Render's `prepared`, and a Build call in the constructor.
    std::array<Program, 3> programs;
    VignetteProgram vignette;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    RenderStats stats;
    // A running total over the renderer's life; unlike `stats` it is not reset each frame.
    std::size_t bufferAllocations = 0;
    std::uint64_t frame = 0;

    // Per-frame light uniforms, gathered once.
    int directionalCount = 0, pointCount = 0;
    // Parallel arrays, valid only up to their counts; entries beyond those may be left from
    // earlier frames. The vectors lie tightly packed, so a whole array goes up in one uniform
    // call.
    std::array<glm::vec3, gl::MaxDirectionalLights> directions{}, directionalColors{};
    std::array<glm::vec3, gl::MaxPointLights> pointPositions{}, pointColors{};
    std::array<float, gl::MaxPointLights> pointRanges{};

    ~Impl() {
        for (auto& [id, mesh] : meshes) Release(mesh);
        for (auto& program : programs) {
            // The id is still 0 for programs not yet built when an exception leaves the renderer's
            // constructor.
            if (program.id != 0) glDeleteProgram(program.id);
        }
    }

    // Leaves the old names in the struct, so the caller must drop the entry afterwards.
    static void Release(GpuMesh& mesh) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }

    // Storage is reallocated only when the data outgrows it; otherwise the start is overwritten
    // and the tail keeps old bytes. That is harmless because drawing is bounded by indexCount.
    // `usage` takes effect only when storage is allocated.
    void Upload(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes,
                GLenum usage) {
        glBindBuffer(target, buffer);
        if (bytes > capacity) {
            capacity = GrowBufferCapacity(capacity, bytes);
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, usage);
            ++bufferAllocations;
        }
        if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }

    // Returns the mesh's buffers, created on first use and refreshed if stale, and leaves its
    // vertex array bound for the draw call that follows. The reference stays valid while other
    // meshes are added, because unordered_map does not move its elements; only eviction ends it.
    GpuMesh& Prepare(const Mesh& mesh) {
        auto [it, added] = meshes.try_emplace(mesh.Id());
        GpuMesh& gpu = it->second;
        if (added) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
            const auto stride = static_cast<GLsizei>(sizeof(Vertex));
            glEnableVertexAttribArray(0);
            // The attribute pointers record the vertex buffer bound at this moment, so this setup
            // is done once. Later reallocation keeps the same buffer name and does not disturb it.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vertex, Position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vertex, Normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vertex, Uv)));
        } else {
            glBindVertexArray(gpu.vao);
        }
        if (gpu.version != mesh.Version()) {
            const GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
            const auto vertices = mesh.Vertices();
            const auto indices = mesh.Indices();
            Upload(GL_ARRAY_BUFFER, gpu.vbo, gpu.vertexCapacity, vertices.data(), vertices.size_bytes(),
                   usage);
            // The element buffer binding belongs to the bound VAO.
            Upload(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo, gpu.indexCapacity, indices.data(), indices.size_bytes(),
                   usage);
            gpu.indexCount = static_cast<GLsizei>(indices.size());
            gpu.version = mesh.Version();
        }
        gpu.lastFrame = frame;
        return gpu;
    }

    // Sweeps only on frames divisible by 120, so a buffer outlives its last draw by 120 to 239
    // frames. One last drawn in frame 120 goes in frame 240; one drawn in frame 121 has an age of
    // 119 then and waits until frame 360.
    void Evict() {
        if (frame % kEvictAfterFrames != 0) return;
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastFrame >= kEvictAfterFrames) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Must run before SetFrameUniforms, which uploads what is collected here. Lights are taken in
    // list order until the smaller of the quality level's limit and the shader's array size is
    // reached; the rest are dropped for this frame.
    void GatherLights(const RenderList& list) {
        directionalCount = 0;
        pointCount = 0;
        const QualityLevel& quality = QualitySettings::Current();
        const int maxDirectional = std::min(quality.MaxDirectionalLights, gl::MaxDirectionalLights);
        const int maxPoint = std::min(quality.MaxPointLights, gl::MaxPointLights);
        for (const auto& light : list.Lights()) {
            const glm::vec3 color = glm::vec3(light.LightColor) * light.Intensity;
            if (light.Type == LightType::Directional && directionalCount < maxDirectional) {
                const float length = glm::length(light.Direction);
                // A zero direction cannot be normalised and would give NaNs, so such a light
                // shines straight down.
                directions[directionalCount] = length > 0 ? light.Direction / length : glm::vec3(0, -1, 0);
                directionalColors[directionalCount++] = color;
            } else if (light.Type == LightType::Point && pointCount < maxPoint) {
                pointPositions[pointCount] = light.Position;
                pointRanges[pointCount] = light.Range;
                pointColors[pointCount++] = color;
            }
        }
    }

    // Uniform values are stored in the program object, so once per program per frame is enough,
    // even when drawing switches away and back. Leaves the program in use.
    void SetFrameUniforms(const Program& program, const RenderList& list, const glm::mat4& viewProjection) {
        glUseProgram(program.id);
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(program.ambient, 1, glm::value_ptr(glm::vec3(list.Ambient())));
        glUniform1i(program.directionalCount, directionalCount);
        glUniform1i(program.pointCount, pointCount);
        if (directionalCount > 0) {
            glUniform3fv(program.directions, directionalCount, glm::value_ptr(directions[0]));
            glUniform3fv(program.directionalColors, directionalCount, glm::value_ptr(directionalColors[0]));
        }
        if (pointCount > 0) {
            glUniform3fv(program.pointPositions, pointCount, glm::value_ptr(pointPositions[0]));
            glUniform3fv(program.pointColors, pointCount, glm::value_ptr(pointColors[0]));
            glUniform1fv(program.pointRanges, pointCount, pointRanges.data());
        }
    }
};

// Throws std::runtime_error if a program fails to build. `drawableSize` must be callable, as it is
// asked anew for each frame and each read.
GlRenderer::GlRenderer(std::function<glm::ivec2()> drawableSize) : _impl(std::make_unique<Impl>()) {
    _impl->drawableSize = std::move(drawableSize);
    _impl->programs[static_cast<std::size_t>(ShaderKind::Lit)].Build("#define LIT\n");
    _impl->programs[static_cast<std::size_t>(ShaderKind::Unlit)].Build("");
    _impl->programs[static_cast<std::size_t>(ShaderKind::DashedRing)].Build("#define RING\n");
    _impl->vignette.Build();
}

// Defined here because destroying the unique_ptr needs the complete Impl.
GlRenderer::~GlRenderer() = default;

glm::ivec2 GlRenderer::DrawableSize() const { return _impl->drawableSize(); }
const RenderStats& GlRenderer::Stats() const { return _impl->stats; }
std::size_t GlRenderer::BufferAllocations() const { return _impl->bufferAllocations; }
std::size_t GlRenderer::CachedMeshes() const { return _impl->meshes.size(); }

void GlRenderer::Render(RenderList& list) {
    Impl& impl = *_impl;
    ++impl.frame;
    const auto order = list.DrawOrder();
    // The frame count is carried across the reset; the other statistics describe the latest call
    // only.
    const std::uint64_t frames = impl.stats.Frames + 1;
    impl.stats = RenderStats{};
    impl.stats.Frames = frames;
    impl.stats.HadCamera = list.HasCamera();
    impl.stats.Lights = list.Lights().size();
    impl.stats.OpaqueItems = list.OpaqueCount();
    impl.stats.TransparentItems = order.size() - list.OpaqueCount();

    const glm::ivec2 size = DrawableSize();
    // Nothing can be drawn into an empty surface. The frame and its list statistics have been
    // counted by now, but DrawCalls stays 0.
    if (size.x <= 0 || size.y <= 0) return;
    glViewport(0, 0, size.x, size.y);
    const Color clear = list.HasCamera() ? list.Camera().ClearColor : Color(0, 0, 0, 1);
    glClearColor(clear.r, clear.g, clear.b, 1);
    // glClear obeys the depth mask, so with depth writes off the old depth values would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!list.HasCamera()) {
        // Frames without a camera also age the cached buffers.
        impl.Evict();
        return;
    }

    // The camera's left-handed projection mirrors the winding, so outward faces arrive clockwise.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);

    const glm::mat4 viewProjection = list.Camera().Projection * list.Camera().View;
    impl.GatherLights(list);
    // Tracks which programs have this frame's uniforms. For the kinds Lit, Lit, Unlit, Lit, the
    // first and third items set uniforms, the second changes nothing and the fourth only binds the
    // program again.
    std::array<bool, 3> prepared{};
    int current = -1;
    for (std::size_t position = 0; position < order.size(); ++position) {
        const DrawItem& item = list.Items()[order[position]];
        const Mesh& mesh = *item.MeshData;
        const Material& material = *item.MaterialData;
        if (mesh.Indices().empty()) continue;

        const auto kind = static_cast<std::size_t>(material.Shader());
        const Program& program = impl.programs[kind];
        if (!prepared[kind]) {
            impl.SetFrameUniforms(program, list, viewProjection);
            prepared[kind] = true;
        } else if (current != static_cast<int>(kind)) {
            glUseProgram(program.id);
        }
        current = static_cast<int>(kind);

        if (position == list.OpaqueCount()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        if (material.IsDoubleSided()) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }

        // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a
        // model stretched by 2 along x multiplies a normal's x by 0.5.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.Model)));
        glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(item.Model));
        glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        const Color color = material.GetColor();
        glUniform4fv(program.color, 1, glm::value_ptr(color));
        glUniform4fv(program.emission, 1, glm::value_ptr(material.EmissionColor()));
        if (material.Shader() == ShaderKind::DashedRing) {
            const auto ring = DashedRingParameters::From(material);
            glUniform1f(program.segmentCount, ring.SegmentCount);
            glUniform1f(program.segmentSpacing, ring.SegmentSpacing);
            glUniform1f(program.lineWidth, ring.LineWidth);
            glUniform1f(program.radius, ring.Radius);
            glUniform1f(program.rotation, ring.Rotation);
        }

        const GpuMesh& gpu = impl.Prepare(mesh);
        // The index buffer comes from the vertex array Prepare left bound, so the null pointer
        // means offset 0 in it.
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++impl.stats.DrawCalls;
    }
    if (list.Camera().PostProcessing) {
        impl.vignette.Draw();
        impl.stats.PostProcessed = true;
    }

    // Puts these states back to GL's initial values. The viewport, clear colour and depth function
    // keep what this frame set.
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    impl.Evict();
}

// Fills `rgba` with tightly packed rows, top row first. Call it after Render and before the
// buffers are swapped, since a swap leaves the back buffer's contents undefined. With an empty
// surface it returns false and leaves `rgba` as it was.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) {
    size = DrawableSize();
    if (size.x <= 0 || size.y <= 0) return false;
    const auto rowBytes = static_cast<std::size_t>(size.x) * 4;
    rgba.resize(rowBytes * static_cast<std::size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom; images start at the top.
    std::vector<std::uint8_t> row(rowBytes);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 trade
    // places, and row 2 stays.
    for (int y = 0; y < size.y / 2; ++y) {
        auto* top = rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        auto* bottom = rgba.data() + static_cast<std::size_t>(size.y - 1 - y) * rowBytes;
        std::memcpy(row.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row.data(), rowBytes);
    }
    // Blending changes the stored alpha too: a source alpha of 0.5 over 1 leaves 0.5 * 0.5 + 1 *
    // 0.5 = 0.75. Forcing 255 keeps the image opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine::render
