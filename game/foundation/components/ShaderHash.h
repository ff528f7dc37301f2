#pragma once

namespace qf {

// Shader property ids of the names our materials use, looked up once.
class ShaderHash {
  public:
    static int ShineLocation();   // "_ShineLocation"
    static int SegmentCount();    // "_SegmentCount"
    static int SegmentSpacing();  // "_SegmentSpacing"
    static int LineWidth();       // "_LineWidth"
    static int Radius();          // "_Radius"
    static int Rotation();        // "_Rotation"
    static int EmissionColor();   // "_EmissionColor"
};

}  // namespace qf
