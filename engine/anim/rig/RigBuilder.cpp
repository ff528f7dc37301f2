/*
 * Gathers the constraints of an ordered list of rigs and runs them in two passes: one puts driven
 * transforms back, the other lays the weighted constraints over the pose. The layers exist twice,
 * as authored parallel lists and as a joined list read from them on first use; edits go to the
 * joined list and are written back. Both passes build first if an edit has dropped the built
 * state.
 */
#include "engine/anim/rig/RigBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::anim {

void RigBuilder::DescribeFields(scene::FieldList<RigBuilder>& fields) {
    fields.Add("_layerRigs", &RigBuilder::_layerRigs).Add("_layerActive", &RigBuilder::_layerActive);
}

// Read lazily: content references resolve after construction, and copies carry only the
// authored lists, which every change writes through to.
const std::vector<RigLayer>& RigBuilder::Layers() const {
    if (!_layersRead) {
        _layers.clear();
        for (std::size_t i = 0; i < _layerRigs.size(); ++i)
            _layers.push_back({_layerRigs[i], i >= _layerActive.size() || _layerActive[i] != 0});
        _layersRead = true;
    }
    return _layers;
}

void RigBuilder::SetLayer(std::size_t index, RigLayer layer) {
    Layers();
    if (index >= _layers.size()) {
        throw std::out_of_range("RigBuilder::SetLayer: index " + std::to_string(index) + " past the " +
                                std::to_string(_layers.size()) + " layers");
    }
    _layers[index] = std::move(layer);
    WriteAuthored();
}

void RigBuilder::AddLayer(RigLayer layer) {
    // The authored lists must be read before the edit: WriteAuthored refills them from _layers, so
    // adding to an unread list would lose the existing layers.
    Layers();
    _layers.push_back(std::move(layer));
    WriteAuthored();
}

void RigBuilder::WriteAuthored() {
    _layerRigs.clear();
    _layerActive.clear();
    for (const RigLayer& layer : _layers) {
        _layerRigs.push_back(layer.rig);
        _layerActive.push_back(layer.active ? 1 : 0);
    }
    _built = false;
}

void RigBuilder::Build() {
    _constraints.clear();
    for (const RigLayer& layer : Layers()) {
        Rig* rig = layer.rig.Get();
        if (!rig) continue;
        rig->CollectConstraints();
        for (const auto& constraint : rig->Constraints()) {
            // A rig listed in two layers adds its constraints once here, while Evaluate applies it
            // for each active layer.
            if (std::find(_constraints.begin(), _constraints.end(), constraint) == _constraints.end())
                _constraints.push_back(constraint);
        }
    }
    _built = true;
}

void RigBuilder::RestorePose() {
    if (!_built) Build();
    // Inactive layers included: what they drove goes back to the pose the motions leave.
    for (const auto& handle : _constraints) {
        if (RigConstraint* constraint = handle.Get()) constraint->RestorePose();
    }
}

void RigBuilder::Evaluate() {
    if (!_built) Build();
    for (const RigLayer& layer : Layers()) {
        const Rig* rig = layer.rig.Get();
        if (!layer.active || !rig || !rig->IsActiveAndEnabled()) continue;
        const float rigWeight = rig->Weight();
        // Written this way round, the test skips a NaN weight too.
        if (!(rigWeight > 0)) continue;
        for (const auto& handle : rig->Constraints()) {
            RigConstraint* constraint = handle.Get();
            if (!constraint || !constraint->IsActiveAndEnabled()) continue;
            // A constraint at 0.5 in a rig at 0.5 is applied at 0.25.
            const float weight = constraint->Weight() * rigWeight;
            if (weight > 0) constraint->Apply(std::min(weight, 1.0f));
        }
    }
}

}  // namespace engine::anim
