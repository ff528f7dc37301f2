#pragma once

#include <string>
#include <vector>

namespace engine::render {

// One named rendering quality: how many lights of each type reach the shaders.
struct QualityLevel {
    std::string Name;
    int MaxDirectionalLights = 0;
    int MaxPointLights = 0;
};

// The process-wide rendering quality: a list of named levels, cheapest first, and the one in use
// (the most expensive at start).
class QualitySettings {
  public:
    static const std::vector<QualityLevel>& Levels();
    static std::vector<std::string> Names();
    static int GetQualityLevel();
    // Throws std::out_of_range for an index that names no level.
    static void SetQualityLevel(int index);
    static const QualityLevel& Current();
    // Replaces the levels (none: the built-in Low, Medium and High) and selects the last.
    static void SetLevels(std::vector<QualityLevel> levels);
};

}  // namespace engine::render
