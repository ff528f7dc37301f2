#pragma once

#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qf {

// The local ad network's screen in the window: its full-screen test ad over the game, with the
// countdown to its end and the close button, and the banner where the network places it.
//
// Authored fields: "_canvas", "_adRoot", "_titleText", "_placementText", "_countdownText",
// "_closeButton", "_bannerRect", "_bannerImage".
class TestAdScreenView final : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<TestAdScreenView>& fields);

    void SetNetwork(std::shared_ptr<engine::services::LocalAdNetwork> network);

  protected:
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void ShowAd(const engine::services::TestAdScreen& ad);
    void ShowBanner();

    std::shared_ptr<engine::services::LocalAdNetwork> _network;
    engine::rx::DisposablePtr _closeClicks;
    int _shownSeconds = -1;
    bool _shownReward = false;

    engine::scene::Handle<engine::ui::Canvas> _canvas;
    engine::scene::Handle<engine::ui::RectTransform> _adRoot;
    engine::scene::Handle<engine::ui::Text> _titleText;
    engine::scene::Handle<engine::ui::Text> _placementText;
    engine::scene::Handle<engine::ui::Text> _countdownText;
    engine::scene::Handle<engine::ui::Button> _closeButton;
    engine::scene::Handle<engine::ui::RectTransform> _bannerRect;
    engine::scene::Handle<engine::ui::Image> _bannerImage;
};

}  // namespace qf
