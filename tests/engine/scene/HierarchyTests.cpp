/*
 * Exercises the transform tree and the lookups built on it: how local and world poses convert,
 * what reparenting does to pose, sibling order and active state, and which objects a search by
 * path, tag, type or component returns. Objects are made through the fixture's Manager(), changed
 * through their transforms and read back through the public getters. Poses are compared with the
 * Near tolerance, child order through ChildNames, and enable or disable callbacks through the
 * journal that TakeJournal drains. The rotation cases use quarter turns, where a yaw of 90 degrees
 * carries forward from +Z to +X.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/scene/SceneTestSupport.h"

namespace engine::scene::testing {
namespace {

using ::testing::ElementsAre;

// The distance between the two vectors must be under 1e-4. Quaternion turns leave small rounding
// residue in components that should be zero, so exact equality would not hold.
MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-4f; }

std::vector<std::string> ChildNames(const Transform& transform) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        names.push_back(transform.GetChild(i).GetGameObject().Name());
    return names;
}

class HierarchyTest : public SceneFixture {
  protected:
    Transform& Make(const std::string& name, Transform* parent = nullptr) {
        return Manager().CreateGameObject(name, parent).GetTransform();
    }
};

TEST_F(HierarchyTest, ChildPosesComposeWithTheParentsPositionRotationAndScale) {
    Transform& parent = Make("parent");
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalRotation(EulerDegrees({0, 90, 0}));
    parent.SetLocalScale(glm::vec3(2));
    Transform& child = Make("child", &parent);
    child.SetLocalPosition({1, 0, 0});

    // A yaw of 90 turns the child's local +X into world -Z, and the scale doubles it: (1, 2, 3) +
    // (0, 0, -2) = (1, 2, 1). Rotating before scaling or ignoring the scale would show here.
    EXPECT_THAT(child.Position(), Near(glm::vec3(1, 2, 1)));
    EXPECT_THAT(child.Forward(), Near(parent.Forward()));
    EXPECT_THAT(parent.Forward(), Near(glm::vec3(1, 0, 0)));
    EXPECT_THAT(child.LossyScale(), Near(glm::vec3(2)));
    // A round trip through a turned, scaled and moved pose must return the same point, so the
    // inverse has to undo all three parts.
    EXPECT_THAT(child.InverseTransformPoint(child.TransformPoint({0.5f, 1, 2})), Near(glm::vec3(0.5f, 1, 2)));

    // World setters have to be converted back to local values. The target lies (4, 0, 0) from the
    // parent, which is 4 along the parent's forward; divided by the scale of 2 that is local (0,
    // 0, 2).
    child.SetPosition({5, 2, 3});
    EXPECT_THAT(child.LocalPosition(), Near(glm::vec3(0, 0, 2)));
    // glm takes w first, so this is the identity. Set as a world rotation it must cancel the
    // parent's quarter turn, leaving forward at +Z.
    child.SetRotation(glm::quat(1, 0, 0, 0));
    EXPECT_THAT(child.Forward(), Near(glm::vec3(0, 0, 1)));
}

// World rotations are kept between reads: every change above a transform must reach it.
TEST_F(HierarchyTest, AWorldRotationReadOnceFollowsEveryLaterChangeAboveIt) {
    Transform& root = Make("root");
    Transform& middle = Make("middle", &root);
    Transform& leaf = Make("leaf", &middle);
    Transform& other = Make("other");
    other.SetLocalRotation(EulerDegrees({0, -90, 0}));
    const auto forward = [&] { return leaf.Rotation() * glm::vec3(0, 0, 1); };
    // The steps run in order on the same four objects, so each expected direction depends on the
    // changes before it; they cannot be reordered or run alone.
    struct Step {
        const char* what;
        std::function<void()> change;
        glm::vec3 expected;
    };
    const Step steps[] = {
        {"at rest", [] {}, {0, 0, 1}},
        {"the root turns",
         [&] {
             root.SetLocalRotation(EulerDegrees({0, 90, 0}));
         },
         {1, 0, 0}},
        {"the middle turns too",
         [&] {
             // A world rotation of 180 under a root turned by 90 is stored as a local 90. The next
             // step relies on that: under a parent at -90 the same local turn gives 0, so forward
             // is +Z again.
             middle.SetRotation(EulerDegrees({0, 180, 0}));
         },
         {0, 0, -1}},
        // The middle keeps its local quarter turn under a parent turned the other way.
        {"the middle moves under a turned parent", [&] { middle.SetParent(&other, false); }, {0, 0, 1}},
        {"the leaf turns itself in the world",
         [&] {
             // The middle now faces 0 in the world, so the leaf's local turn becomes -90. When the
             // grandparent later goes from -90 to 0, the middle faces 90 and the leaf 90 - 90 = 0.
             leaf.SetRotation(EulerDegrees({0, -90, 0}));
         },
         {-1, 0, 0}},
        {"its new grandparent turns back", [&] { other.SetLocalRotation(glm::quat(1, 0, 0, 0)); }, {0, 0, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Both reads happen after each step, so a rotation kept from the previous step would give
        // the previous direction and fail at the next change.
        EXPECT_THAT(forward(), Near(step.expected));
        EXPECT_THAT(leaf.Forward(), Near(step.expected));
    }
}

TEST_F(HierarchyTest, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
    Transform& parent = Make("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale(glm::vec3(2));
    Transform& kept = Make("kept");
    kept.SetLocalPosition({1, 1, 1});
    Transform& local = Make("local");
    local.SetLocalPosition({1, 1, 1});

    // The flag decides which pose survives. With true the local pose is recomputed: position
    // (-4.5, 0.5, 0.5) and scale 0.5 under a parent at x = 10 with scale 2. With false the local
    // values stay, so (1, 1, 1) lands at (10 + 2, 2, 2).
    kept.SetParent(&parent, true);
    local.SetParent(&parent, false);

    EXPECT_THAT(kept.Position(), Near(glm::vec3(1, 1, 1)));
    EXPECT_THAT(kept.LossyScale(), Near(glm::vec3(1)));
    EXPECT_THAT(local.LocalPosition(), Near(glm::vec3(1, 1, 1)));
    EXPECT_THAT(local.Position(), Near(glm::vec3(12, 2, 2)));
    EXPECT_THAT(ChildNames(parent), ElementsAre("kept", "local"));

    // Without the flag the world pose is kept, and a null parent makes the object a root of the
    // active scene again.
    kept.SetParent(nullptr);
    EXPECT_EQ(kept.Parent(), nullptr);
    EXPECT_THAT(kept.Position(), Near(glm::vec3(1, 1, 1)));
    EXPECT_EQ(kept.GetGameObject().GetScene(), Manager().GetActiveScene());
}

TEST_F(HierarchyTest, AnObjectCannotBePlacedBelowItself) {
    Transform& top = Make("top");
    Transform& middle = Make("middle", &top);
    Transform& bottom = Make("bottom", &middle);
    // Both the indirect cycle and the direct one must be refused before any link changes; the
    // checks below confirm that the old chain is still whole.
    EXPECT_THROW(top.SetParent(&bottom), std::invalid_argument);
    EXPECT_THROW(top.SetParent(&top), std::invalid_argument);
    EXPECT_EQ(bottom.Parent(), &middle);
    EXPECT_TRUE(bottom.IsChildOf(top));
    EXPECT_FALSE(top.IsChildOf(bottom));
}

TEST_F(HierarchyTest, SiblingOrderAndPathsFindChildren) {
    Transform& root = Make("Canvas");
    Transform& panel = Make("Panel", &root);
    Make("A", &panel);
    Make("B", &panel);
    Transform& c = Make("C", &panel);

    c.SetAsFirstSibling();
    EXPECT_THAT(ChildNames(panel), ElementsAre("C", "A", "B"));
    // The index is the place after the move: from C, A, B the child C goes to 1 and A closes the
    // gap, giving A, C, B.
    c.SetSiblingIndex(1);
    EXPECT_THAT(ChildNames(panel), ElementsAre("A", "C", "B"));
    c.SetAsLastSibling();
    EXPECT_THAT(ChildNames(panel), ElementsAre("A", "B", "C"));
    EXPECT_EQ(c.GetSiblingIndex(), 2u);

    // A transform's search path starts at its children, while the manager's path starts with the
    // root's own name. A bare name given to the manager also finds a nested object.
    EXPECT_EQ(root.Find("Panel/B"), &panel.GetChild(1));
    EXPECT_EQ(root.Find("Panel/Missing"), nullptr);
    EXPECT_EQ(&Manager().Find("Canvas/Panel/C")->GetTransform(), &c);
    EXPECT_EQ(&Manager().Find("B")->GetTransform(), &panel.GetChild(1));
    EXPECT_EQ(&c.Root(), &root);
}

TEST_F(HierarchyTest, LayersOutsideTheThirtyTwoAreRefused) {
    GameObject& object = Manager().CreateGameObject("a");
    object.SetLayer(31);
    EXPECT_EQ(object.Layer(), 31);
    EXPECT_THROW(object.SetLayer(32), std::out_of_range);
    EXPECT_THROW(object.SetLayer(-1), std::out_of_range);
    // A refused layer leaves the last accepted one in place.
    EXPECT_EQ(object.Layer(), 31);
}

TEST_F(HierarchyTest, ComponentLookupsFollowTheHierarchyAndDerivedTypes) {
    GameObject& root = Manager().CreateGameObject("root");
    GameObject& child = Manager().CreateGameObject("child", &root.GetTransform());
    GameObject& hidden = Manager().CreateGameObject("hidden", &child.GetTransform());
    hidden.SetActive(false);
    SpecialRecorder& special = child.AddComponent<SpecialRecorder>();
    Recorder& plainRecorder = child.AddComponent<Recorder>();
    Recorder& hiddenRecorder = hidden.AddComponent<Recorder>();
    Everything& own = root.AddComponent<Everything>();
    Everything& hiddenOwn = hidden.AddComponent<Everything>();

    // A lookup by base type also matches derived components, and the first one added wins, so the
    // SpecialRecorder comes before the plain Recorder.
    EXPECT_EQ(child.GetComponent<Recorder>(), &special);
    EXPECT_THAT(child.GetComponents<Recorder>(), ElementsAre(&special, &plainRecorder));
    EXPECT_EQ(child.GetComponent<Everything>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &special);
    EXPECT_THAT(root.GetComponentsInChildren<Recorder>(), ElementsAre(&special, &plainRecorder));
    EXPECT_THAT(root.GetComponentsInChildren<Recorder>(true),
                ElementsAre(&special, &plainRecorder, &hiddenRecorder));
    // The upward search starts at the object itself but skips inactive ones unless told otherwise.
    // So hidden's own component is passed over for the root's, and found first when true is given.
    EXPECT_EQ(hidden.GetComponentInParent<Everything>(), &own);
    EXPECT_EQ(hidden.GetComponentInParent<Everything>(true), &hiddenOwn);
    EXPECT_EQ(child.GetComponentInParent<Everything>(), &own);
    EXPECT_EQ(special.GetComponent<Everything>(), nullptr);
}

TEST_F(HierarchyTest, MovingUnderAnInactiveParentDisablesAndMovingBackEnables) {
    GameObject& closed = Manager().CreateGameObject("closed");
    closed.SetActive(false);
    Recorder& recorder = Manager().CreateGameObject("a").AddComponent<Recorder>();
    // Empties the journal of what creation wrote, so the checks below see only the callbacks
    // caused by the moves.
    TakeJournal();

    recorder.GetTransform().SetParent(&closed.GetTransform());
    EXPECT_THAT(TakeJournal(), ElementsAre("a:OnDisable"));
    recorder.GetTransform().SetParent(nullptr);
    EXPECT_THAT(TakeJournal(), ElementsAre("a:OnEnable"));
}

TEST_F(HierarchyTest, RotationHelpersFollowTheEngineConventions) {
    Transform& transform = Make("a");
    transform.LookAt({5, 0, 0});
    EXPECT_THAT(transform.Forward(), Near(glm::vec3(1, 0, 0)));
    EXPECT_THAT(transform.Up(), Near(glm::vec3(0, 1, 0)));

    transform.SetRotation(glm::quat(1, 0, 0, 0));
    transform.Rotate({0, 90, 0});
    EXPECT_THAT(transform.Forward(), Near(glm::vec3(1, 0, 0)));
    // The axis matters here: forward is already +X, so a pitch about the world X axis would leave
    // it unchanged, while one about the object's own X axis tips it up to +Y.
    transform.Rotate({-90, 0, 0}, Space::Self);
    EXPECT_THAT(transform.Forward(), Near(glm::vec3(0, 1, 0)));

    transform.SetLocalPosition({0, 0, 0});
    transform.SetRotation(EulerDegrees({0, 90, 0}));
    // Translate moves along the object's own axes by default: 2 along a forward of +X gives (2, 0,
    // 0). The World variant then adds (0, 0, 2) unturned.
    transform.Translate({0, 0, 2});
    EXPECT_THAT(transform.Position(), Near(glm::vec3(2, 0, 0)));
    transform.Translate({0, 0, 2}, Space::World);
    EXPECT_THAT(transform.Position(), Near(glm::vec3(2, 0, 2)));
}

TEST_F(HierarchyTest, FindByTypeAndTagSeesActiveObjectsOfLoadedScenes) {
    GameObject& enemy = Manager().CreateGameObject("enemy");
    enemy.SetTag("Enemy");
    enemy.AddComponent<Recorder>();
    GameObject& sleeping = Manager().CreateGameObject("sleeping");
    sleeping.SetTag("Enemy");
    sleeping.AddComponent<SpecialRecorder>();
    sleeping.SetActive(false);
    GameObject& kept = Manager().CreateGameObject("kept");
    kept.SetTag("Enemy");
    // Objects kept across scene loads must still be found by tag, listed here after those of the
    // active scene.
    Manager().DontDestroyOnLoad(kept);

    EXPECT_EQ(Manager().FindWithTag("Enemy"), &enemy);
    EXPECT_THAT(Manager().FindGameObjectsWithTag("Enemy"), ElementsAre(&enemy, &kept));
    EXPECT_EQ(Manager().FindWithTag("Nobody"), nullptr);
    EXPECT_EQ(Manager().FindObjectOfType<SpecialRecorder>(), nullptr);
    EXPECT_NE(Manager().FindObjectOfType<SpecialRecorder>(true), nullptr);
    EXPECT_EQ(Manager().FindObjectsOfType<Recorder>().size(), 1u);
    // The second match is the SpecialRecorder on the inactive object, counted as a Recorder
    // through its base type.
    EXPECT_EQ(Manager().FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(Manager().Find("sleeping"), nullptr);
}

}  // namespace
}  // namespace engine::scene::testing
