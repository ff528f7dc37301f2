#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine::render {

// The built-in shapes, centred on the origin with the sizes the usual engine primitives have:
// box 1 wide, sphere 1 across, capsule and cylinder 1 across and 2 tall, cone 1 across and 1
// tall, plane 10×10 on the floor facing up, quad 1×1 on the floor facing up, fan a 90° floor
// sector of radius 1 opening along +Z. Triangles wind so that (b−a)×(c−a) points out of the shape.
enum class PrimitiveKind { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Fan };

const char* ToString(PrimitiveKind kind);
std::optional<PrimitiveKind> ParsePrimitiveKind(std::string_view name);

namespace Primitives {

Mesh Box(glm::vec3 size = {1, 1, 1});
// `slices` around the vertical axis, `stacks` from pole to pole.
Mesh Sphere(float radius = 0.5f, int slices = 24, int stacks = 16);
// Total height, hemispheres included; `stacks` (even) covers both hemispheres.
Mesh Capsule(float radius = 0.5f, float height = 2, int slices = 24, int stacks = 16);
Mesh Cylinder(float radius = 0.5f, float height = 2, int slices = 24);
Mesh Cone(float radius = 0.5f, float height = 1, int slices = 24);
// On the XZ plane, normal +Y, UVs 0..1 across.
Mesh Plane(float width = 10, float depth = 10, int subdivisions = 10);
// A floor sector of `segments` triangles; `angleDegrees` is centred on +Z.
Mesh Fan(float radius = 1, float angleDegrees = 90, int segments = 16);

// Rewrites `mesh` as a floor fan from `centre` through `outer` (ordered clockwise seen from above),
// reusing the mesh's arrays: the per-frame sight cone allocates nothing once it has grown.
void FillFan(Mesh& mesh, glm::vec3 centre, std::span<const glm::vec3> outer);

Mesh Make(PrimitiveKind kind);
// One shared, never-changing mesh per kind, built on first use.
std::shared_ptr<const Mesh> Shared(PrimitiveKind kind);

}  // namespace Primitives

}  // namespace engine::render
