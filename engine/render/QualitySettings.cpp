/*
 * Keeps the level list and the selected index in one function-local static, built on first use,
 * which the setters keep consistent so that the index names an existing level.
 */
#include "engine/render/QualitySettings.h"

#include <stdexcept>
#include <utility>

#include "engine/render/GlShaders.h"

namespace engine::render {

namespace {

std::vector<QualityLevel> BuiltIn() {
    return {{"Low", 1, 0}, {"Medium", 2, 4}, {"High", gl::MaxDirectionalLights, gl::MaxPointLights}};
}

struct State {
    std::vector<QualityLevel> levels = BuiltIn();
    // Must stay declared after levels, whose size it reads: three built-in levels give index 2,
    // "High".
    int current = static_cast<int>(levels.size()) - 1;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

const std::vector<QualityLevel>& QualitySettings::Levels() { return Shared().levels; }

std::vector<std::string> QualitySettings::Names() {
    std::vector<std::string> names;
    for (const QualityLevel& level : Levels()) names.push_back(level.Name);
    return names;
}

int QualitySettings::GetQualityLevel() { return Shared().current; }

void QualitySettings::SetQualityLevel(int index) {
    State& state = Shared();
    // Checked before the assignment, so a throw leaves the selection unchanged.
    if (index < 0 || index >= static_cast<int>(state.levels.size()))
        throw std::out_of_range("There is no quality level " + std::to_string(index));
    state.current = index;
}

const QualityLevel& QualitySettings::Current() {
    const State& state = Shared();
    return state.levels[static_cast<std::size_t>(state.current)];
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
    State& state = Shared();
    // An empty list would make current -1, which Current() would use unchecked. Replacing the list
    // invalidates references obtained earlier from Current().
    state.levels = levels.empty() ? BuiltIn() : std::move(levels);
    state.current = static_cast<int>(state.levels.size()) - 1;
}

}  // namespace engine::render
