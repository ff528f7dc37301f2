/*
 * Ties the concrete UI component types to string keys in a scene component registry, through one
 * function that fills either the registry it is given or the global one.
 */
#include "engine/ui/UiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SoftMask.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void RegisterUiComponents(scene::ComponentRegistry* registry) {
    // Settles the null case once, so the registrations below all land in the same registry.
    scene::ComponentRegistry& target = registry ? *registry : scene::ComponentRegistry::Global();
    // The strings are the keys that content refers to, so renaming one breaks content written with
    // the old key.
    target.Register<RectTransform>("RectTransform");
    target.Register<Canvas>("Canvas");
    target.Register<CanvasScaler>("CanvasScaler");
    target.Register<CanvasGroup>("CanvasGroup");
    target.Register<Image>("Image");
    target.Register<Text>("Text");
    target.Register<RectMask2D>("RectMask2D");
    target.Register<SoftMask>("SoftMask");
    target.Register<Selectable>("Selectable");
    target.Register<Button>("Button");
    target.Register<Toggle>("Toggle");
    target.Register<ScrollRect>("ScrollRect");
    target.Register<SpriteRenderer>("SpriteRenderer");
}

}  // namespace engine::ui
