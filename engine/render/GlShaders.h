#pragma once

namespace engine::render::gl {

// Up to this many lights of each type reach the shaders; the rest of a list's lights are ignored.
inline constexpr int MaxDirectionalLights = 4;
inline constexpr int MaxPointLights = 8;

extern const char* const VertexShader;
// Compiled once per shader kind with LIT or RING defined (or neither, for unlit).
extern const char* const FragmentShader;

}  // namespace engine::render::gl
