/*
 * Adds the widget component types to one component registry, either the caller's or the global
 * one.
 */
#include "game/ui/WidgetComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/dialogs/DialogsView.h"
#include "game/ui/floatingtext/FloatingTextView.h"
#include "game/ui/floatingtext/UiBorderGlowView.h"
#include "game/ui/scrolllist/ScrollContentView.h"
#include "game/ui/toasts/ToasterMessageView.h"

namespace qf {

void RegisterWidgetComponents(engine::scene::ComponentRegistry* registry) {
    // The target is chosen once, so the registrations below go to the same registry. A caller that
    // passes its own, such as a test, leaves the global one untouched by this call.
    engine::scene::ComponentRegistry& target =
        registry ? *registry : engine::scene::ComponentRegistry::Global();
    target.Register<FloatingTextView>("FloatingTextView");
    target.Register<UiBorderGlowView>("UiBorderGlowView");
    target.Register<ScrollContentView>("ScrollContentView");
    target.Register<ToasterMessageView>("ToasterMessageView");
    target.Register<DialogsView>("DialogsView");
}

}  // namespace qf
