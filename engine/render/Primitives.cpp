/*
 * Generates the built-in meshes, centred on the origin, with normals, texture coordinates and
 * outward winding. Curved shapes add rows of vertices to a Builder, top row first, and Stitch
 * joins the rows with triangles; Disc adds flat caps, and Build turns the result into a validated
 * Mesh. Fan goes through FillFan instead, which rewrites an existing mesh and so also serves
 * shapes that change. Make picks a shape by kind with default sizes, and Shared keeps one such
 * mesh per kind for all users.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects vertices and indices for one mesh. Build moves both arrays out, so it is the last call
// on a builder.
struct Builder {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Returns the new vertex's index for use in Triangle.
    std::uint32_t Add(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
        vertices.push_back({position, normal, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }

    Mesh Build() { return Mesh(std::move(vertices), std::move(indices)); }
};

void RequireAtLeast(int value, int minimum, const char* what) {
    if (value < minimum) {
        throw std::invalid_argument(std::string(what) + " must be at least " + std::to_string(minimum));
    }
}

// A grid of rows × (columns + 1) vertices where row 0 is the top; quads wind outwards when the
// columns run along the surface's first tangent and rows along its second (see Sphere). Rows whose
// vertices all coincide (poles, apexes) drop the degenerate half of each quad.
void Stitch(Builder& builder, std::uint32_t first, int rows, int columns, bool topIsPoint,
            bool bottomIsPoint) {
    // Each row has one vertex more than it has columns, because the last repeats the first
    // position on closed shapes. With 3 columns the stride is 4, so the first quad is a=0, b=1,
    // c=5, d=4 and gives triangles (0,1,5) and (0,5,4).
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t a =
                first + static_cast<std::uint32_t>(row) * stride + static_cast<std::uint32_t>(column);
            const std::uint32_t b = a + 1;
            const std::uint32_t d = a + stride;
            const std::uint32_t c = d + 1;
            // At a top point a and b coincide, so triangle a, b, c has no area; at a bottom point
            // the same holds for c and d in a, c, d.
            const bool top = topIsPoint && row == 0;
            const bool bottom = bottomIsPoint && row + 2 == rows;
            if (!top) builder.Triangle(a, b, c);
            if (!bottom) builder.Triangle(a, c, d);
        }
    }
}

// Around the vertical axis: θ runs from +X towards +Z.
glm::vec3 Around(float theta) { return {std::cos(theta), 0, std::sin(theta)}; }

// Adds its own rim vertices and shares none with the side wall, as the cap needs a vertical normal
// to keep a hard edge. Texture coordinates map the circle into the unit square, so no seam vertex
// is needed.
void Disc(Builder& builder, float radius, float y, bool facingUp, int slices) {
    const glm::vec3 normal(0, facingUp ? 1.0f : -1.0f, 0);
    const std::uint32_t centre = builder.Add({0, y, 0}, normal, {0.5f, 0.5f});
    const std::uint32_t first = centre + 1;
    for (int i = 0; i < slices; ++i) {
        const glm::vec3 direction = Around(2 * kPi * static_cast<float>(i) / static_cast<float>(slices));
        builder.Add(direction * radius + glm::vec3(0, y, 0), normal,
                    {0.5f + 0.5f * direction.x, 0.5f + 0.5f * direction.z});
    }
    for (int i = 0; i < slices; ++i) {
        const std::uint32_t j = first + static_cast<std::uint32_t>(i);
        // The last slice wraps to the first rim vertex: with 4 slices, i = 3 joins rim vertices 3
        // and 0.
        const std::uint32_t k = first + static_cast<std::uint32_t>((i + 1) % slices);
        // Going from +X towards +Z makes centre, j, k face down, as X × Z = -Y; the upper cap
        // swaps the two.
        if (facingUp) {
            builder.Triangle(centre, k, j);
        } else {
            builder.Triangle(centre, j, k);
        }
    }
}

// Latitude rings from the top pole down; `lift` moves a ring up or down (the capsule's halves).
void SphereRings(Builder& builder, float radius, int slices, std::span<const float> phis,
                 std::span<const float> lifts) {
    // `phis` and `lifts` must be equally long. Each ring has slices + 1 vertices: the last lies
    // where the first does but has u = 1, so a texture closes without running backwards. phi = 0
    // is the top pole with v = 1, and phi = π the bottom one with v = 0.
    for (std::size_t ring = 0; ring < phis.size(); ++ring) {
        const float phi = phis[ring];
        for (int i = 0; i <= slices; ++i) {
            const float theta = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
            const glm::vec3 normal = Around(theta) * std::sin(phi) + glm::vec3(0, std::cos(phi), 0);
            builder.Add(normal * radius + glm::vec3(0, lifts[ring], 0), normal,
                        {static_cast<float>(i) / static_cast<float>(slices), 1 - phi / kPi});
        }
    }
}

}  // namespace

// ParsePrimitiveKind compares against these names, so changing one changes what it accepts. A
// value outside the enum gives "?".
const char* ToString(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box:
            return "Box";
        case PrimitiveKind::Sphere:
            return "Sphere";
        case PrimitiveKind::Capsule:
            return "Capsule";
        case PrimitiveKind::Cylinder:
            return "Cylinder";
        case PrimitiveKind::Cone:
            return "Cone";
        case PrimitiveKind::Plane:
            return "Plane";
        case PrimitiveKind::Quad:
            return "Quad";
        case PrimitiveKind::Fan:
            return "Fan";
    }
    return "?";
}

// Matches exactly, case included: "Box" is found and "box" is not. A new kind must be added to
// this list as well as to ToString, or its name will not parse.
std::optional<PrimitiveKind> ParsePrimitiveKind(std::string_view name) {
    constexpr std::array kinds = {PrimitiveKind::Box,      PrimitiveKind::Sphere, PrimitiveKind::Capsule,
                                  PrimitiveKind::Cylinder, PrimitiveKind::Cone,   PrimitiveKind::Plane,
                                  PrimitiveKind::Quad,     PrimitiveKind::Fan};
    for (auto kind : kinds) {
        if (name == ToString(kind)) return kind;
    }
    return std::nullopt;
}

namespace Primitives {

// Gives every face its own 4 vertices, 24 in all, since a corner shared by three faces could not
// hold three normals.
Mesh Box(glm::vec3 size) {
    struct Face {
        glm::vec3 normal, u, v;  // u × v = normal
    };
    constexpr std::array<Face, 6> faces = {{
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    }};
    const glm::vec3 half = size * 0.5f;
    Builder builder;
    for (const auto& face : faces) {
        const auto first = static_cast<std::uint32_t>(builder.vertices.size());
        // The products work per component. For size (2, 4, 6) the +X face has its centre at (1, 0,
        // 0), u = (0, 2, 0) and v = (0, 0, 3), so its corners lie at y = ±2 and z = ±3.
        const glm::vec3 centre = face.normal * half;
        const glm::vec3 u = face.u * half;
        const glm::vec3 v = face.v * half;
        builder.Add(centre - u - v, face.normal, {0, 0});
        builder.Add(centre + u - v, face.normal, {1, 0});
        builder.Add(centre + u + v, face.normal, {1, 1});
        builder.Add(centre - u + v, face.normal, {0, 1});
        builder.Triangle(first, first + 1, first + 2);
        builder.Triangle(first, first + 2, first + 3);
    }
    return builder.Build();
}

// Spaces stacks + 1 rings evenly from pole to pole. The smallest sphere, 3 slices by 2 stacks, has
// 3 rings of 4 vertices and 6 triangles, as both rows touch a pole and lose half of each quad.
Mesh Sphere(float radius, int slices, int stacks) {
    RequireAtLeast(slices, 3, "Sphere slices");
    RequireAtLeast(stacks, 2, "Sphere stacks");
    std::vector<float> phis;
    for (int ring = 0; ring <= stacks; ++ring)
        phis.push_back(kPi * static_cast<float>(ring) / static_cast<float>(stacks));
    const std::vector<float> lifts(phis.size(), 0.0f);
    Builder builder;
    SphereRings(builder, radius, slices, phis, lifts);
    Stitch(builder, 0, stacks + 1, slices, true, true);
    return builder.Build();
}

Mesh Capsule(float radius, float height, int slices, int stacks) {
    RequireAtLeast(slices, 3, "Capsule slices");
    RequireAtLeast(stacks, 2, "Capsule stacks");
    // An even count puts ring stacks / 2 exactly on the equator, where the two halves part.
    if (stacks % 2 != 0) throw std::invalid_argument("Capsule stacks must be even");
    // `height` includes the caps: radius 0.5 and height 2 lift each half by 0.5, so the top is at
    // 1. A height under twice the radius is clamped to no lift, which leaves a sphere of the full
    // radius.
    const float lift = std::max(0.0f, height * 0.5f - radius);
    // The equator ring appears twice, once per half, so the straight part between them gets
    // horizontal normals.
    std::vector<float> phis;
    std::vector<float> lifts;
    // With 4 stacks the rings lie at 0, 45, 90, 90, 135 and 180 degrees, so there are stacks + 2
    // of them.
    const int half = stacks / 2;
    for (int ring = 0; ring <= half; ++ring) {
        phis.push_back(kPi * static_cast<float>(ring) / static_cast<float>(stacks));
        lifts.push_back(lift);
    }
    for (int ring = half; ring <= stacks; ++ring) {
        phis.push_back(kPi * static_cast<float>(ring) / static_cast<float>(stacks));
        lifts.push_back(-lift);
    }
    Builder builder;
    SphereRings(builder, radius, slices, phis, lifts);
    Stitch(builder, 0, static_cast<int>(phis.size()), slices, true, true);
    return builder.Build();
}

Mesh Cylinder(float radius, float height, int slices) {
    RequireAtLeast(slices, 3, "Cylinder slices");
    const float top = height * 0.5f;
    Builder builder;
    // The top row comes first, as Stitch needs it for outward winding.
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? top : -top;
        for (int i = 0; i <= slices; ++i) {
            const glm::vec3 normal = Around(2 * kPi * static_cast<float>(i) / static_cast<float>(slices));
            builder.Add(normal * radius + glm::vec3(0, y, 0), normal,
                        {static_cast<float>(i) / static_cast<float>(slices), row == 0 ? 1.0f : 0.0f});
        }
    }
    Stitch(builder, 0, 2, slices, false, false);
    Disc(builder, radius, top, true, slices);
    Disc(builder, radius, -top, false, slices);
    return builder.Build();
}

Mesh Cone(float radius, float height, int slices) {
    RequireAtLeast(slices, 3, "Cone slices");
    const float top = height * 0.5f;
    const float slant = std::sqrt(radius * radius + height * height);
    // Tilts the outward direction up by the slope. Radius 3 and height 4 give a slant of 5 and a
    // normal 0.8 outwards and 0.6 up, at right angles to the side line (3, -4).
    auto slopeNormal = [&](float theta) {
        return Around(theta) * (height / slant) + glm::vec3(0, radius / slant, 0);
    };
    Builder builder;
    // One apex vertex per column so each side strip gets its own normal.
    for (int i = 0; i <= slices; ++i) {
        // The half step aims each apex normal at the middle of its strip. The last apex vertex is
        // used by no triangle but keeps both rows at the length Stitch expects.
        const float theta = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(slices);
        builder.Add({0, top, 0}, slopeNormal(theta), {static_cast<float>(i) / static_cast<float>(slices), 1});
    }
    for (int i = 0; i <= slices; ++i) {
        const float theta = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
        builder.Add(Around(theta) * radius + glm::vec3(0, -top, 0), slopeNormal(theta),
                    {static_cast<float>(i) / static_cast<float>(slices), 0});
    }
    Stitch(builder, 0, 2, slices, true, false);
    Disc(builder, radius, -top, false, slices);
    return builder.Build();
}

// Makes (subdivisions + 1) squared vertices in the XZ plane: 2 subdivisions give 9 vertices and 8
// triangles. Texture u follows x and v follows z.
Mesh Plane(float width, float depth, int subdivisions) {
    RequireAtLeast(subdivisions, 1, "Plane subdivisions");
    Builder builder;
    const glm::vec3 up(0, 1, 0);
    const auto n = static_cast<float>(subdivisions);
    // Rows run along +X and columns along +Z: +Z × +X = +Y, so the grid faces up.
    for (int row = 0; row <= subdivisions; ++row) {
        for (int column = 0; column <= subdivisions; ++column) {
            const float u = static_cast<float>(row) / n;
            const float v = static_cast<float>(column) / n;
            builder.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, up, {u, v});
        }
    }
    Stitch(builder, 0, subdivisions + 1, subdivisions, false, false);
    return builder.Build();
}

Mesh Fan(float radius, float angleDegrees, int segments) {
    RequireAtLeast(segments, 1, "Fan segments");
    std::vector<glm::vec3> outer;
    const float angle = angleDegrees * kPi / 180;
    for (int i = 0; i <= segments; ++i) {
        // Spreads the angle evenly around +Z: 90 degrees in 2 segments gives -45, 0 and 45.
        // Running from -X to +X makes the triangles face up.
        const float a = -angle * 0.5f + angle * static_cast<float>(i) / static_cast<float>(segments);
        outer.push_back({std::sin(a) * radius, 0, std::cos(a) * radius});
    }
    Mesh mesh;
    FillFan(mesh, {0, 0, 0}, outer);
    return mesh;
}

// Replaces the mesh's contents with triangles from `centre` to each pair of neighbouring outer
// points. The outline is not closed, so a full circle must repeat its first point, and the points
// must turn from +Z towards +X to face up. Clearing keeps the arrays' capacity, which suits a mesh
// refilled each frame.
void FillFan(Mesh& mesh, glm::vec3 centre, std::span<const glm::vec3> outer) {
    auto& vertices = mesh.EditVertices();
    auto& indices = mesh.EditIndices();
    vertices.clear();
    indices.clear();
    // Fewer than two points make no triangle; the mesh is then left empty and still applied, so
    // the renderer sees the change.
    if (outer.size() >= 2) {
        const glm::vec3 up(0, 1, 0);
        float reach = 0;
        for (const auto& point : outer) reach = std::max(reach, glm::length(point - centre));
        // Puts the farthest point at most 0.5 from the texture's middle: with a reach of 4 the
        // scale is 0.125, and a point 4 along +X gets u = 1. A reach of 0 maps all points to the
        // middle.
        const float scale = reach > 0 ? 0.5f / reach : 0;
        auto uvOf = [&](glm::vec3 p) {
            return glm::vec2(0.5f + (p.x - centre.x) * scale, 0.5f + (p.z - centre.z) * scale);
        };
        vertices.push_back({centre, up, {0.5f, 0.5f}});
        for (const auto& point : outer) vertices.push_back({point, up, uvOf(point)});
        for (std::uint32_t i = 1; i + 1 < vertices.size(); ++i) indices.insert(indices.end(), {0u, i, i + 1});
    }
    mesh.Apply();
}

Mesh Make(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box:
            return Box();
        case PrimitiveKind::Sphere:
            return Sphere();
        case PrimitiveKind::Capsule:
            return Capsule();
        case PrimitiveKind::Cylinder:
            return Cylinder();
        case PrimitiveKind::Cone:
            return Cone();
        case PrimitiveKind::Plane:
            return Plane();
        case PrimitiveKind::Quad:
            // A quad is a single-cell plane, so it lies flat and faces +Y.
            return Plane(1, 1, 1);
        case PrimitiveKind::Fan:
            return Fan();
    }
    throw std::invalid_argument("Unknown primitive kind");
}

// Builds each mesh on first use and hands out the same one afterwards; the lock keeps two threads
// from building it twice. The static array holds a reference, so a mesh outlives its users, and
// being const it cannot be changed by one of them for the rest.
std::shared_ptr<const Mesh> Shared(PrimitiveKind kind) {
    static std::mutex mutex;
    static std::array<std::shared_ptr<const Mesh>, 8> meshes;
    std::lock_guard lock(mutex);
    // The array has a slot for each of the 8 kinds and must grow with the enum; a value past its
    // end throws std::out_of_range here, before Make is reached.
    auto& mesh = meshes.at(static_cast<std::size_t>(kind));
    if (!mesh) mesh = std::make_shared<const Mesh>(Make(kind));
    return mesh;
}

}  // namespace Primitives

}  // namespace engine::render
