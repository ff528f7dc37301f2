#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

namespace engine::anim {

// Plays the motions on its object every frame (Update phase, AnimOrder::Evaluate) with the scaled
// delta times its playback speed, then lets a RigBuilder on the same object lay its constraints over
// the result. Disabled, it poses nothing and the rig stands still, which is how a ragdoll takes over.
//
// Parameters are looked up by name; one never set reads 0 / false. Setting a known parameter
// allocates nothing.
class Animator : public scene::Component {
  public:
    static void DescribeFields(scene::FieldList<Animator>& fields);

    float GetFloat(std::string_view name) const noexcept;
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const noexcept;
    void SetBool(std::string_view name, bool value);

    // Playback rate of the motions; 1 is normal, 0 freezes them (the rig still runs).
    float Speed() const noexcept { return _speed; }
    void SetSpeed(float speed) noexcept { _speed = speed; }

    // One evaluation as the frame runs it, with the frame's delta before the playback speed.
    void Evaluate(float deltaTime);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Parameter {
        std::string name;
        float value = 0;
    };

    static const Parameter* Find(const std::vector<Parameter>& list, std::string_view name) noexcept;
    static void Set(std::vector<Parameter>& list, std::string_view name, float value);

    float _speed = 1;
    std::vector<Parameter> _floats;
    std::vector<Parameter> _bools;
    rx::DisposablePtr _frameHook;
};

}  // namespace engine::anim
