/*
 * Drives the dialog box: picks the side, runs the panel animations and types pages. SetDialogText
 * cuts a page into words and builds a sequence that appends one word per step to the label. The
 * running sequence is kept in the view, so that callers can see whether typing is still going and
 * complete it, and so that a new page or the view's destruction can stop it.
 */
#include "game/ui/dialogs/DialogsView.h"

#include "engine/tween/AwaitCompletion.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/buttons/ReactiveButton.h"

namespace qf {

using engine::scene::Handle;

void DialogsView::DescribeFields(engine::scene::FieldList<DialogsView>& fields) {
    DescribePanelViewFields(fields);
    fields.Add("_dialogText", &DialogsView::_dialogText)
        .Add("_forwardButton", &DialogsView::_forwardButton)
        .Add("_darkenImage", &DialogsView::_darkenImage)
        .Add("_leftVersion", &DialogsView::_leftVersion)
        .Add("_rightVersion", &DialogsView::_rightVersion)
        .Add("_wait", &DialogsView::_wait);
}

engine::task::Task<> DialogsView::ShowDialog(DialogCharacterPosition position) {
    // The old page is wiped before the animation starts, otherwise it would be visible while the
    // box opens.
    if (engine::ui::Text* text = _dialogText.Get()) text->SetText("");
    if (engine::scene::GameObject* left = _leftVersion.Get())
        left->SetActive(position == DialogCharacterPosition::Left);
    if (engine::scene::GameObject* right = _rightVersion.Get())
        right->SetActive(position == DialogCharacterPosition::Right);
    return engine::tween::AwaitCompletion(Show());
}

engine::task::Task<> DialogsView::HideDialog() { return engine::tween::AwaitCompletion(Hide()); }

engine::tween::SequencePtr DialogsView::SetDialogText(const std::string& text) {
    // Two typings into one text would interleave their words.
    if (_seq && _seq->IsActive()) _seq->Kill();
    // The steps capture this handle by value and test it on each run, so they never reach through
    // the view and do nothing once the label is gone.
    const Handle<engine::ui::Text> label = _dialogText;
    if (label) label->SetText("");
    _seq = engine::tween::Sequence();
    for (std::string& word : SplitText(text)) {
        // Each step reads the label back and appends to it, so the text grows in step order. Each
        // word brings a trailing space, which stays after the last one too.
        _seq->AppendCallback([label, word = std::move(word)] {
            if (!label) return;
            std::string typed = label->GetText();
            typed.append(word).push_back(' ');
            label->SetText(typed);
        });
        // The pause follows its word. With 0.1 s and three words, they appear at 0, 0.1 and 0.2 s,
        // and the sequence ends at 0.3 s.
        _seq->AppendInterval(_wait);
    }
    return _seq;
}

// Walks the space-separated pieces and gathers those of an open tag in the buffer. "Get <sprite
// name=coin> now" gives "Get", "<sprite name=coin>" and "now". Two spaces in a row yield an empty
// word, which keeps the spacing when typed but costs one wait; an empty text yields one empty
// word.
std::vector<std::string> DialogsView::SplitText(std::string_view text) {
    std::vector<std::string> words;
    std::string buffer;
    bool insideTag = false;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(' ', start);
        const std::string_view piece =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (piece.find('<') != std::string_view::npos) {
            buffer.append(piece);
            if (piece.find('>') == std::string_view::npos) {
                insideTag = true;
            } else {
                words.push_back(std::move(buffer));
                buffer.clear();
                insideTag = false;
            }
        } else if (piece.find('>') != std::string_view::npos) {
            // The split removed the space in front of this piece, so it is put back to keep the
            // tag intact.
            buffer.append(" ").append(piece);
            words.push_back(std::move(buffer));
            buffer.clear();
            insideTag = false;
        } else if (insideTag) {
            buffer.append(" ").append(piece);
        } else {
            words.emplace_back(piece);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Dropping a tag that never closes would lose the rest of the page.
    if (insideTag) words.push_back(std::move(buffer));
    return words;
}

IButton* DialogsView::ForwardButton() const { return _forwardButton.Get(); }

const std::string& DialogsView::DialogText() const {
    static const std::string none;
    const engine::ui::Text* text = _dialogText.Get();
    return text ? text->GetText() : none;
}

void DialogsView::OnDestroy() {
    // Typing is stopped before the base class tears the panel down.
    if (_seq && _seq->IsActive()) _seq->Kill();
    _seq.reset();
    PanelView::OnDestroy();
}

}  // namespace qf
