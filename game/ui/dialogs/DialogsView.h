#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/task/Task.h"
#include "engine/tween/TweenSequence.h"
#include "game/ui/dialogs/DialogCharacterPosition.h"
#include "game/ui/panels/PanelView.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace qf {

class IButton;
class ReactiveButton;

// The dialog box, in a left and a right layout, with the panel view's show and hide animations.
// A page types itself out word by word, one word every `_wait` seconds.
//
// Authored fields: those of PanelView, "_dialogText", "_forwardButton" (a ReactiveButton),
// "_darkenImage", "_leftVersion", "_rightVersion" (objects), "_wait" (seconds, 0.1).
class DialogsView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<DialogsView>& fields);

    // Clears the text, shows the layout of that side and plays the show animation to its end.
    engine::task::Task<> ShowDialog(DialogCharacterPosition position);
    engine::task::Task<> HideDialog();
    // Starts typing the page (and stops the page that was typing, if any).
    engine::tween::SequencePtr SetDialogText(const std::string& text);
    // Words split on single spaces, a rich-text tag with spaces in it kept as one word; a tag
    // left open at the end of the page keeps its text as the last word.
    static std::vector<std::string> SplitText(std::string_view text);

    IButton* ForwardButton() const;
    // The typing of the current page; null before the first.
    const engine::tween::SequencePtr& TypingSequence() const { return _seq; }
    const std::string& DialogText() const;
    float Wait() const noexcept { return _wait; }

  protected:
    void OnDestroy() override;

  private:
    engine::scene::Handle<engine::ui::Text> _dialogText;
    engine::scene::Handle<ReactiveButton> _forwardButton;
    engine::scene::Handle<engine::ui::Image> _darkenImage;
    engine::scene::Handle<engine::scene::GameObject> _leftVersion;
    engine::scene::Handle<engine::scene::GameObject> _rightVersion;
    float _wait = 0.1f;
    engine::tween::SequencePtr _seq;
};

}  // namespace qf
