/*
 * Loads the real humanoid template and checks that its skeleton, aim and hand rigs and ragdoll
 * work together. The first test inspects the template on its own; the other two load a small scene
 * in which a guard embeds it and reaches its parts through FigureParts. The fixture copies the
 * template and writes that scene into a temporary folder, then creates a scene manager and a
 * physics world on the shared loop, so Frame() advances animation and physics together.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BoneSearch.h"
#include "engine/anim/HumanoidLocomotion.h"
#include "engine/anim/rig/MultiAimConstraint.h"
#include "engine/anim/rig/Rig.h"
#include "engine/anim/rig/RigBuilder.h"
#include "engine/anim/rig/TwoBoneIKConstraint.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/MeshRenderer.h"

namespace engine::anim {
namespace {

// Relative to the content folder. The same path is used below the temporary folder and is written
// out again in kCharacter, so the two must agree.
constexpr const char* kTemplate = "templates/characters/Humanoid.json";

// What a character file refers to inside its embedded figure.
class FigureParts : public scene::Component {
  public:
    // Ties the field names used in the scene text to the members. Each name must match its key in
    // the "fields" of kCharacter.
    static void DescribeFields(scene::FieldList<FigureParts>& fields) {
        fields.Add("_head", &FigureParts::head)
            .Add("_animator", &FigureParts::animator)
            .Add("_rigBuilder", &FigureParts::rigBuilder)
            .Add("_bodyAimRig", &FigureParts::bodyAimRig)
            .Add("_handRig", &FigureParts::handRig)
            .Add("_aimConstraints", &FigureParts::aimConstraints)
            .Add("_leftHand", &FigureParts::leftHand)
            .Add("_rightHand", &FigureParts::rightHand)
            .Add("_headBody", &FigureParts::headBody);
    }

    // Handles filled from the scene's references; the tests check that they are set before using
    // them.
    scene::Handle<scene::Transform> head;
    scene::Handle<Animator> animator;
    scene::Handle<RigBuilder> rigBuilder;
    scene::Handle<Rig> bodyAimRig;
    scene::Handle<Rig> handRig;
    std::vector<scene::Handle<MultiAimConstraint>> aimConstraints;
    scene::Handle<TwoBoneIKConstraint> leftHand;
    scene::Handle<TwoBoneIKConstraint> rightHand;
    scene::Handle<physics::Rigidbody> headBody;
};

// A reference such as "figure/Head" starts with the id of the embedded child and goes on to a part
// inside the template. The same "figure/Head" serves both _head and _headBody, so the type of the
// field decides which component is meant. The guard stands at z = 3 and the target is 5 m further
// along +z and 2 m to the right. The floor is a box 1 m thick centred at y = -0.5, which puts its
// upper face at y = 0.
constexpr const char* kCharacter = R"({"objects": [
  {"name": "Guard", "transform": {"position": [2, 0, 3]},
   "components": [{"type": "FigureParts", "fields": {
      "_head": {"ref": "figure/Head"}, "_animator": {"ref": "figure/animator"},
      "_rigBuilder": {"ref": "figure/rigBuilder"},
      "_bodyAimRig": {"ref": "figure/bodyAimRig"}, "_handRig": {"ref": "figure/handRig"},
      "_aimConstraints": [{"ref": "figure/aimSpine"}, {"ref": "figure/aimSpine1"}, {"ref": "figure/aimHead"}],
      "_leftHand": {"ref": "figure/leftHandIk"}, "_rightHand": {"ref": "figure/rightHandIk"},
      "_headBody": {"ref": "figure/Head"}}}],
   "children": [
     {"id": "figure", "template": "templates/characters/Humanoid.json",
      "overrides": {"meshChest": {"fields": {"_color": "#A04040"}}}}
   ]},
  {"name": "Target", "transform": {"position": [4, 1.6, 8]}},
  {"name": "Grip", "transform": {"position": [2.25, 1.15, 3.35]}},
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"_size": [40, 1, 40]}}]}
]})";

class HumanoidTemplateTest : public testing::AnimFixture {
  protected:
    HumanoidTemplateTest() {
        // The base fixture has already registered the animation and render components; the physics
        // ones and FigureParts must join them before the scene that names them is loaded.
        physics::RegisterPhysicsComponents(registry);
        registry.Register<FigureParts>("FigureParts");
        // The process id keeps test programs that run at the same time in separate folders.
        folder = std::filesystem::temp_directory_path() / ("qf-anim-humanoid-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "templates/characters");
        // Overwriting is allowed so that a folder left behind under the same process id does not
        // make the copy throw.
        std::filesystem::copy_file(std::filesystem::path(QF_SOURCE_DIR) / "content" / kTemplate,
                                   folder / kTemplate, std::filesystem::copy_options::overwrite_existing);
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // scene is loaded from it.
        std::ofstream(folder / "character.json") << kCharacter;
        // Over a folder of its own, so the character file can sit beside the template.
        manager = std::make_unique<scene::SceneManager>(loop, scene::SceneManagerOptions{folder, &registry});
        // Takes a reference to the manager, so it has to be built after the line above has
        // replaced the one from the base fixture.
        world = std::make_unique<physics::PhysicsWorld>(loop, *manager);
        manager->RegisterScene(0, "character.json");
    }

    ~HumanoidTemplateTest() override {
        // The physics world goes before the manager it refers to, and the folder last. The base
        // destructor then resets a pointer that is already null, which does nothing.
        world.reset();
        manager.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::unique_ptr<physics::PhysicsWorld> world;
};

TEST_F(HumanoidTemplateTest, HasTheSkeletonFigureRigAndASwitchedOffRagdoll) {
    scene::GameObject& figure = manager->LoadTemplate(kTemplate);
    scene::Transform& root = figure.GetTransform();
    for (std::string_view name : kHumanoidBoneNames)
        EXPECT_NE(FindTransformNamed(root, name), nullptr) << name;
    // Bone search as the game does it finds bones, not figure parts or rig objects named alike.
    for (std::string_view name : kHumanoidBoneNames) {
        scene::Transform* found = FindTransformContaining(root, name);
        ASSERT_NE(found, nullptr);
        // Position 0 means that the name found begins with the bone's name. "Spine1" would pass
        // for "Spine" here, which is why the exact name is checked separately below.
        EXPECT_EQ(found->GetGameObject().Name().find(name), 0u) << name;
    }
    EXPECT_EQ(FindTransformContaining(root, "Spine")->GetGameObject().Name(), "Spine");

    // The template has to keep close to the proportions of the skeleton that BuildSkeleton() makes
    // by hand: hips near 1 m, head between 1.45 and 1.7 m, foot joint near 0.08 m.
    EXPECT_NEAR(FindTransformNamed(root, "Hips")->Position().y, 1.0f, 0.05f);
    const scene::Transform& head = *FindTransformNamed(root, "Head");
    EXPECT_GT(head.Position().y, 1.45f);
    EXPECT_LT(head.Position().y, 1.7f);
    EXPECT_NEAR(FindTransformNamed(root, "LeftFoot")->Position().y, 0.08f, 0.05f);
    EXPECT_LT(FindTransformNamed(root, "LeftArm")->Position().x, 0.0f) << "+x is right, +z forward";

    ASSERT_NE(figure.GetComponent<Animator>(), nullptr);
    ASSERT_NE(figure.GetComponent<HumanoidLocomotion>(), nullptr);
    const auto* builder = figure.GetComponent<RigBuilder>();
    ASSERT_NE(builder, nullptr);
    // At least one layer must exist before the next line reads the first.
    ASSERT_GE(builder->Layers().size(), 1u);
    EXPECT_EQ(builder->Layers()[0].rig->GetGameObject().Name(), "BodyAimRig");

    const auto meshes = figure.GetComponentsInChildren<render::MeshRenderer>(true);
    EXPECT_GE(meshes.size(), 15u);
    for (auto* mesh : meshes) EXPECT_EQ(mesh->GetMaterial().Shader(), render::ShaderKind::Lit);

    const auto bodies = figure.GetComponentsInChildren<physics::Rigidbody>(true);
    EXPECT_EQ(bodies.size(), 11u);
    // Kinematic bodies and disabled colliders are what switched off means here; the ragdoll test
    // reverses exactly these two settings.
    for (const auto* body : bodies) EXPECT_TRUE(body->IsKinematic()) << body->Name();
    for (const auto* collider : figure.GetComponentsInChildren<physics::Collider>(true))
        EXPECT_FALSE(collider->Enabled()) << collider->Name();
    const auto joints = figure.GetComponentsInChildren<physics::CharacterJoint>(true);
    // One fewer than the bodies: in a tree of 11 bodies each one except the topmost is joined to
    // another above it.
    EXPECT_EQ(joints.size(), 10u);
    for (const auto* joint : joints) {
        ASSERT_NE(joint->ConnectedBody(), nullptr) << joint->Name();
        // Joined to the nearest body above it.
        const scene::Transform* above = joint->GetTransform().Parent();
        while (above && !above->GetGameObject().GetComponent<physics::Rigidbody>()) above = above->Parent();
        ASSERT_NE(above, nullptr);
        EXPECT_EQ(joint->ConnectedBody(), above->GetGameObject().GetComponent<physics::Rigidbody>())
            << joint->Name();
    }
}

TEST_F(HumanoidTemplateTest, AnEmbeddedFigureRunsAimsAndHoldsAGrip) {
    manager->LoadSceneNow(0);
    FigureParts& parts = *manager->FindObjectOfType<FigureParts>();
    // The asserts end the test here if a reference was not resolved, before the code below goes
    // through the handles.
    ASSERT_TRUE(parts.head);
    ASSERT_TRUE(parts.animator && parts.rigBuilder && parts.bodyAimRig && parts.handRig);
    ASSERT_TRUE(parts.leftHand && parts.rightHand && parts.headBody);
    ASSERT_EQ(parts.aimConstraints.size(), 3u);
    // In the same order as the _aimConstraints list in kCharacter; the loop compares them by
    // index.
    const char* aimed[] = {"Spine", "Spine1", "Head"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(parts.aimConstraints[i]);
        ASSERT_NE(parts.aimConstraints[i]->ConstrainedObject(), nullptr);
        EXPECT_EQ(parts.aimConstraints[i]->ConstrainedObject()->GetGameObject().Name(), aimed[i]);
    }
    EXPECT_EQ(parts.rightHand->Root()->GetGameObject().Name(), "RightArm");
    EXPECT_EQ(parts.rightHand->Mid()->GetGameObject().Name(), "RightForeArm");
    EXPECT_EQ(parts.rightHand->Tip()->GetGameObject().Name(), "RightHand");
    EXPECT_EQ(parts.leftHand->Tip()->GetGameObject().Name(), "LeftHand");
    // The template leaves the left hand without a target, and this test gives one only to the
    // right hand.
    EXPECT_EQ(parts.leftHand->Target(), nullptr);
    EXPECT_EQ(parts.headBody->GetGameObject().Name(), "Head");

    // Running moves the legs.
    scene::Transform& leg = *FindTransformNamed(parts.GetTransform(), "LeftUpLeg");
    // Taken before any frame has run, so it is the angle the leg has in the template.
    const glm::quat rest = leg.LocalRotation();
    parts.animator->SetFloat("Speed", 3);
    Frame(30);
    EXPECT_GT(testing::DegreesBetween(leg.LocalRotation(), rest), 5.0f);

    // Aiming as the character rig does it: the target first in every source list, weights up.
    scene::Transform& target = manager->Find("Target")->GetTransform();
    for (auto& aim : parts.aimConstraints) {
        // Works on a copy of the list, which takes effect only when it is handed back through
        // SetSources().
        auto sources = aim->Sources();
        sources.insert(sources.begin(), WeightedTransform{target, 1});
        aim->SetSources(sources);
    }
    // Comes after the loop, so the rig is built with every source list in its final state.
    parts.rigBuilder->Build();
    parts.bodyAimRig->SetWeight(1);
    parts.rightHand->SetTarget(manager->Find("Grip")->GetTransform());
    // Stops the run so that the body settles to idle within the half second that follows, and the
    // aim and grip are measured on a calm pose.
    parts.animator->SetFloat("Speed", 0);
    Frame(30);
    // Compares directions only, as DegreesBetween() normalises both vectors; how far away the
    // target is does not matter.
    EXPECT_LT(testing::DegreesBetween(parts.head->Forward(), target.Position() - parts.head->Position()),
              1.0f);
    // The fingertip end of the chain must lie on the grip point to within a thousandth of a unit.
    EXPECT_LT(glm::length(parts.rightHand->Tip()->Position() - parts.rightHand->Target()->Position()), 1e-3f);
}

TEST_F(HumanoidTemplateTest, SwitchedOnTheRagdollFallsInOnePiece) {
    manager->LoadSceneNow(0);
    FigureParts& parts = *manager->FindObjectOfType<FigureParts>();
    scene::GameObject& figure = parts.animator->GetGameObject();
    const auto joints = figure.GetComponentsInChildren<physics::CharacterJoint>(true);
    std::vector<float> lengths;
    // Records how far each joint is from the body it is connected to before anything moves, as the
    // measure for whether the ragdoll holds together.
    for (const auto* joint : joints)
        lengths.push_back(glm::length(joint->GetTransform().Position() -
                                      joint->ConnectedBody()->GetTransform().Position()));
    Frame(5);

    // What the character's death does.
    parts.animator->SetEnabled(false);
    for (auto* collider : figure.GetComponentsInChildren<physics::Collider>(true)) collider->SetEnabled(true);
    // All bodies are released before the next frame runs, so no step simulates a half-switched
    // figure; the push on the head comes after this, when its body can respond to forces.
    for (auto* body : figure.GetComponentsInChildren<physics::Rigidbody>(true)) body->SetKinematic(false);
    parts.headBody->AddForce({0, 0, 400});
    // Three seconds, time enough to fall and come to rest.
    Frame(180);

    const glm::vec3 hips = FindTransformNamed(figure.GetTransform(), "Hips")->Position();
    EXPECT_LT(hips.y, 0.5f) << "fell";
    EXPECT_GT(hips.y, 0.0f) << "on the floor, not through it";
    // The guard was placed at z = 3, so a larger value means that the push along +z carried the
    // hips forward.
    EXPECT_GT(hips.z, 3.0f) << "pushed forward";
    for (std::size_t i = 0; i < joints.size(); ++i) {
        // `lengths` was filled in the order of `joints`, so the index pairs each joint with its
        // own starting distance; up to 5 cm of give is accepted.
        const float length = glm::length(joints[i]->GetTransform().Position() -
                                         joints[i]->ConnectedBody()->GetTransform().Position());
        EXPECT_NEAR(length, lengths[i], 0.05f) << joints[i]->Name() << " came apart";
    }
}

}  // namespace
}  // namespace engine::anim
