#pragma once

namespace qf {

// Sorting-layer ids of the canvases' layers, looked up once.
class SortingLayerHash {
  public:
    static int Default();   // "Default"
    static int MatchBar();  // "MatchBar"
    static int Effects();   // "Effects"
    static int Hud();       // "Hud"
    static int Panels();    // "Panels"
    static int Overlay();   // "Overlay"
};

}  // namespace qf
