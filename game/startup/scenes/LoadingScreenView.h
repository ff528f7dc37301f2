#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SoftMask.h"

namespace qf {

// The animated loading overlay: the logo zooms in from five times its size with a slight
// overshoot while it fades in through its mask, and the whole overlay fades out at the end. The
// mask is the background's round opening: the dark cover closes in on the logo through it, so
// nothing bright shows but the logo and the label.
// The background is kept square and as large as the longer side of the screen, so it covers any
// aspect ratio.
//
// Authored fields: "_canvasGroup", "_rootTransform", "_backgroundTransform", "_logoMaskTransform",
// "_logoImage", "_logoMask".
class LoadingScreenView final : public engine::scene::Component {
  public:
    static constexpr float ShowDuration = 0.5f;
    static constexpr float HideDuration = 0.3f;
    static constexpr float StartScale = 5.0f;
    static constexpr float ScaleOvershoot = 1.05f;
    static constexpr float StartLogoAlpha = -0.5f;

    static void DescribeFields(engine::scene::FieldList<LoadingScreenView>& fields);

    // Ends as cancelled when the token is cancelled; the logo then stays where it was.
    engine::task::Task<> Show(engine::task::CancellationToken token);
    // Fades the overlay out, then destroys its object at once.
    engine::task::Task<> HideAndDestroy();

    // One step of the show animation at progress 0..1.
    void ApplyShowProgress(float progress);

    glm::vec2 OriginalLogoSize() const { return _originalLogoSize; }
    const engine::scene::Handle<engine::ui::CanvasGroup>& CanvasGroup() const { return _canvasGroup; }
    const engine::scene::Handle<engine::ui::Image>& LogoImage() const { return _logoImage; }
    const engine::scene::Handle<engine::ui::SoftMask>& LogoMask() const { return _logoMask; }
    const engine::scene::Handle<engine::ui::RectTransform>& LogoMaskTransform() const {
        return _logoMaskTransform;
    }
    const engine::scene::Handle<engine::ui::RectTransform>& BackgroundTransform() const {
        return _backgroundTransform;
    }

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    static void SetAlpha(engine::ui::Graphic* graphic, float alpha);

    engine::scene::Handle<engine::ui::CanvasGroup> _canvasGroup;
    engine::scene::Handle<engine::ui::RectTransform> _rootTransform;
    engine::scene::Handle<engine::ui::RectTransform> _backgroundTransform;
    engine::scene::Handle<engine::ui::RectTransform> _logoMaskTransform;
    engine::scene::Handle<engine::ui::Image> _logoImage;
    engine::scene::Handle<engine::ui::SoftMask> _logoMask;
    glm::vec2 _originalLogoSize{0.0f};
    engine::tween::TweenPtr _tween;
};

}  // namespace qf
