#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/FieldList.h"

namespace qf {

// Owns the materials shining buttons switch to and moves their highlight: after each frame it
// writes its two progress values into "_ShineLocation" of the default and the infrequent shine
// material. The progress values are what an animation drives; with a cycle length set the
// component sweeps them itself (the default shine at the start of every cycle, the infrequent
// one every third cycle). The last created instance publishes its materials class-wide.
//
// Authored fields: "_defaultShineProgress", "_infrequentShineProgress", "_cycleSeconds".
class ShineAnimation : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ShineAnimation>& fields);

    static const std::shared_ptr<engine::render::Material>& DefaultSprite();
    static const std::shared_ptr<engine::render::Material>& DefaultShine();
    static const std::shared_ptr<engine::render::Material>& InfrequentShine();

    float DefaultShineProgress() const noexcept { return _defaultShineProgress; }
    void SetDefaultShineProgress(float progress) noexcept { _defaultShineProgress = progress; }
    float InfrequentShineProgress() const noexcept { return _infrequentShineProgress; }
    void SetInfrequentShineProgress(float progress) noexcept { _infrequentShineProgress = progress; }

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Sweep(float deltaTime);

    float _defaultShineProgress = 0;
    float _infrequentShineProgress = 0;
    float _cycleSeconds = 0;
    float _clock = 0;
    std::shared_ptr<engine::render::Material> _defaultSprite;
    std::shared_ptr<engine::render::Material> _defaultShine;
    std::shared_ptr<engine::render::Material> _infrequentShine;
};

}  // namespace qf
