/*
 * Binds the pool of floating texts from an authored template, refusing to install when that
 * template is not set.
 */
#include "game/startup/composition/GameplayTemplateInstaller.h"

#include "engine/di/ContainerError.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/ui/floatingtext/FloatingTextView.h"

namespace qf {

void GameplayTemplateInstaller::DescribeFields(engine::scene::FieldList<GameplayTemplateInstaller>& fields) {
    fields.Template("_floatingTextView", &GameplayTemplateInstaller::_floatingTextView);
}

void GameplayTemplateInstaller::InstallBindings(engine::di::Container& container) {
    if (!_floatingTextView)
        throw engine::di::ContainerError("GameplayTemplateInstaller has no template in _floatingTextView");
    // The pool starts with zero views, so installing makes no copies of the template.
    BindViewPool<FloatingTextView>(container, _floatingTextView, 0);
}

}  // namespace qf
