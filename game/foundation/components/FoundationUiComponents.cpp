/*
 * Makes the small scene components known to a component registry by name. It is one explicit
 * function, so a new component needs both its include and its own line here.
 */
#include "game/foundation/components/FoundationUiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "game/foundation/components/AutoRotate.h"
#include "game/foundation/components/DestroyIfAlreadyExists.h"
#include "game/foundation/components/FloatAnimation.h"
#include "game/foundation/components/FloatingPosition.h"
#include "game/foundation/components/LookAtCamera.h"
#include "game/foundation/components/ObjectHorizontalMovement.h"
#include "game/foundation/components/ShineAnimation.h"
#include "game/foundation/components/SpriteHorizontalMovement.h"
#include "game/foundation/screen/CanvasAdjuster.h"
#include "game/foundation/screen/CanvasCameraSetter.h"

namespace qf {

void RegisterFoundationUiComponents(engine::scene::ComponentRegistry* registry) {
    // The reference settles the null case once, and the toolkit call below gets its address, so
    // both sets land in the same registry.
    engine::scene::ComponentRegistry& target =
        registry ? *registry : engine::scene::ComponentRegistry::Global();
    engine::ui::RegisterUiComponents(&target);
    // Each string is the name under which the registry knows the type, so it has to stay in step
    // with the content that uses it.
    target.Register<CanvasAdjuster>("CanvasAdjuster");
    target.Register<CanvasCameraSetter>("CanvasCameraSetter");
    target.Register<FloatAnimation>("FloatAnimation");
    target.Register<FloatingPosition>("FloatingPosition");
    target.Register<LookAtCamera>("LookAtCamera");
    target.Register<ObjectHorizontalMovement>("ObjectHorizontalMovement");
    target.Register<SpriteHorizontalMovement>("SpriteHorizontalMovement");
    target.Register<ShineAnimation>("ShineAnimation");
    target.Register<AutoRotate>("AutoRotate");
    target.Register<DestroyIfAlreadyExists>("DestroyIfAlreadyExists");
    // Has no DescribeFields of its own, as it has nothing to author; it registers through the same
    // call.
    target.Register<DestroyOnCreate>("DestroyOnCreate");
}

}  // namespace qf
