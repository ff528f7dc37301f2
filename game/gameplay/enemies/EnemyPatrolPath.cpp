/*
 * Turns the authored steps of a patrol into the route an enemy walks. The content loader reads
 * each step through the codec defined here, which rejects unknown members, bad types and negative
 * waits. The component keeps the authored list apart from the built route, and Build joins the
 * post's pose and that list once.
 */
#include "game/gameplay/enemies/EnemyPatrolPath.h"

#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldCodecs.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/lineofsight/ViewCone.h"

namespace qf {

// Reads one authored step for the content loader.
struct EnemyPatrolActionFields {
    // Walks the members in whatever order they were written, so checks that need the whole step
    // come after the loop. It lives in this struct because the step class names it as a friend and
    // offers no setters.
    static void Read(EnemyPatrolAction& action, const nlohmann::ordered_json& json,
                     engine::scene::detail::FieldReadContext& context,
                     const engine::scene::detail::JsonPath& pointer) {
        using engine::scene::detail::JsonPath;
        if (!json.is_object())
            context.Fail(pointer, std::string("expected an object, got ") + json.type_name());
        // Starting from a default step makes left-out members zero, whatever the caller's object
        // held before.
        action = EnemyPatrolAction();
        for (auto it = json.begin(); it != json.end(); ++it) {
            const JsonPath at(pointer, it.key());
            if (it.key() == "_type") {
                const int type = engine::scene::detail::ReadEnumValue(*it, context, at);
                // The range is tested on the plain integer, before the cast, so an unnamed value
                // such as 3 is reported. The upper bound is Wait, so a new last step type must
                // replace it here.
                if (type < 0 || type > static_cast<int>(EnemyPatrolActionType::Wait))
                    context.Fail(
                        at, "expected 0 (MoveTo), 1 (RotateTo) or 2 (Wait), got " + std::to_string(type));
                action._type = static_cast<EnemyPatrolActionType>(type);
            } else if (it.key() == "_position") {
                engine::scene::detail::ReadValue(action._position, *it, context, at);
            } else if (it.key() == "_floatValue") {
                engine::scene::detail::ReadValue(action._floatValue, *it, context, at);
            } else {
                context.Fail(at, "is not a member of a patrol step");
            }
        }
        // A default step is a MoveTo, so without this check a step lacking its type would pass as
        // a walk to its position.
        if (!json.contains("_type")) context.Fail(JsonPath(pointer, "_type"), "missing");
        // Needs both the type and the number, which may come in either order. A negative number is
        // refused only for a wait; a RotateTo may hold -90.
        if (action._type == EnemyPatrolActionType::Wait && action._floatValue < 0)
            context.Fail(JsonPath(pointer, "_floatValue"), "a wait cannot be negative");
    }
};

}  // namespace qf

namespace engine::scene::detail {

// Must stay above DescribeFields: a specialization has to be declared before the first use that
// would instantiate it.
template <>
struct FieldCodec<qf::EnemyPatrolAction> {
    static constexpr bool Supported = true;
    static constexpr bool HasReferences = false;
    // Read by its own codec; the kind only tells tools it is structured data.
    static constexpr FieldKind Kind = FieldKind::Vec4;
    static std::string ReferencedType() { return {}; }
    static void Read(qf::EnemyPatrolAction& value, const nlohmann::ordered_json& json,
                     FieldReadContext& context, const JsonPath& pointer) {
        qf::EnemyPatrolActionFields::Read(value, json, context, pointer);
    }
    // A step holds plain values and no references to scene objects, so a clone has nothing to
    // redirect.
    static void Remap(qf::EnemyPatrolAction&, const CloneMap&) {}
};

}  // namespace engine::scene::detail

namespace qf {

void EnemyPatrolPath::DescribeFields(engine::scene::FieldList<EnemyPatrolPath>& fields) {
    fields.Add("_actions", &EnemyPatrolPath::_actions);
}

const std::vector<EnemyPatrolAction>& EnemyPatrolPath::Actions() {
    if (!_built) Build();
    return _route;
}

void EnemyPatrolPath::SetAuthoredActions(std::vector<EnemyPatrolAction> actions) {
    // The route holds copies of the steps, so a later change to the authored list would never
    // reach it.
    if (_built) throw std::logic_error("The patrol route is built already");
    _actions = std::move(actions);
}

void EnemyPatrolPath::Awake() {
    if (!_built) Build();
}

// Two authored steps give a route of four: walk to the post, turn to its yaw, then the two steps.
// The two extra places reserved are for that opening pair.
void EnemyPatrolPath::Build() {
    const engine::scene::Transform& post = GetTransform();
    _route.clear();
    _route.reserve(_actions.size() + 2);
    _route.push_back(EnemyPatrolAction::MoveTo(post.Position()));
    _route.push_back(EnemyPatrolAction::RotateTo(ViewCone::YawOf(post.Rotation())));
    _route.insert(_route.end(), _actions.begin(), _actions.end());
    _built = true;
}

}  // namespace qf
