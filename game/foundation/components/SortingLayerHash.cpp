/*
 * Resolves six sorting-layer names to integer ids in one table, built when a getter is first
 * called, and serves later calls from that table.
 */
#include "game/foundation/components/SortingLayerHash.h"

#include "engine/ui/SortingLayers.h"

namespace qf {

namespace {

struct LayerIds {
    int defaultLayer = engine::ui::SortingLayers::NameToId("Default");
    int matchBar = engine::ui::SortingLayers::NameToId("MatchBar");
    int effects = engine::ui::SortingLayers::NameToId("Effects");
    int hud = engine::ui::SortingLayers::NameToId("Hud");
    int panels = engine::ui::SortingLayers::NameToId("Panels");
    int overlay = engine::ui::SortingLayers::NameToId("Overlay");
};

const LayerIds& Layers() {
    // Each name is resolved once, so whatever NameToId returns at the first call stays in use for
    // the rest of the run.
    static const LayerIds ids;
    return ids;
}

}  // namespace

int SortingLayerHash::Default() { return Layers().defaultLayer; }
int SortingLayerHash::MatchBar() { return Layers().matchBar; }
int SortingLayerHash::Effects() { return Layers().effects; }
int SortingLayerHash::Hud() { return Layers().hud; }
int SortingLayerHash::Panels() { return Layers().panels; }
int SortingLayerHash::Overlay() { return Layers().overlay; }

}  // namespace qf
