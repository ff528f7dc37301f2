#pragma once

#include <string>
#include <string_view>

namespace engine::render {

// Material property names map to small integer ids once, so per-frame code sets properties without
// comparing strings. Ids are stable for the process and differ between names.
class ShaderProperty {
  public:
    static int ToId(std::string_view name);
    // The name of an id handed out by ToId; throws std::out_of_range for any other.
    static std::string NameOf(int id);

    // The properties the engine's shaders read.
    static int Color();           // "_Color"
    static int EmissionColor();   // "_EmissionColor"
    static int SegmentCount();    // "_SegmentCount"
    static int SegmentSpacing();  // "_SegmentSpacing"
    static int LineWidth();       // "_LineWidth"
    static int Radius();          // "_Radius"
    static int Rotation();        // "_Rotation"
};

}  // namespace engine::render
