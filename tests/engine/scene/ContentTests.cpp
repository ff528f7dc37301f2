/*
 * Writes small JSON scene and template files, loads them through the scene manager and inspects
 * the objects, components and references that come out. The good cases check field conversion,
 * template instances, overrides and id paths. The bad cases run one test body over a table of
 * broken files and compare the ContentError's file, pointer and problem text. They also check that
 * a failed load changes nothing: the active scene, its objects and the journal of component
 * callbacks stay as they were. Files must be written before the load that reads them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/ContentError.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace engine::scene::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr int kScene = 5;

// Measures the distance between the two values, so the one matcher serves vectors of two, three
// and four parts and tolerates rounding from rotations and colour conversion.
MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-4f; }

class ContentTest : public SceneFixture {
  protected:
    // Writes, registers and loads in one step. Templates that the text names must already be
    // written, because the load reads them before it returns.
    Scene& Load(const std::string& text) {
        Write("scenes/S.json", text);
        Manager().RegisterScene(kScene, "scenes/S.json");
        return Manager().LoadSceneNow(kScene);
    }

    GameObject& Named(const std::string& name) {
        GameObject* found = Manager().Find(name);
        if (!found) throw std::runtime_error("no object named " + name);
        return *found;
    }
};

TEST_F(ContentTest, EveryFieldKindAndObjectPropertyIsRead) {
    // Two fields of the scene below name this template. It has a Recorder on its root because one
    // of those fields asks for that component rather than for the object.
    Write("templates/Bullet.json",
          R"({"objects": [{"name": "Bullet", "components": [{"type": "Recorder"}]}]})");
    // The text mixes the accepted spellings on purpose: a comment inside the JSON, a scale given
    // as one number and as three, colours as hex strings and as an array, and a null inside a list
    // of references. Ids sit on objects as well as on a component, so references to both kinds are
    // covered.
    Scene& scene = Load(R"({
      // authors may leave comments
      "objects": [
        {"id": "target", "name": "Target", "tag": "Enemy", "layer": 9,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
         "components": [{"type": "Recorder", "id": "rec", "fields": {"label": "target-recorder"}}]},
        {"id": "b", "name": "B", "active": false, "transform": {"scale": [1, 2, 3]}},
        {"name": "Holder", "components": [{"type": "Everything", "enabled": false, "fields": {
          "_count": -7, "_speed": 2.5, "_flag": true, "_title": "Hello",
          "_size": [1, 2], "_offset": [1, 2, 3], "_bounds": [1, 2, 3, 4],
          "_tint": "#FF800040", "_mode": 2,
          "_target": {"ref": "target"}, "_anchor": {"ref": "rec"}, "_recorder": {"ref": "target"},
          "_spawn": {"template": "templates/Bullet.json"}, "_spawnRecorder": {"template": "templates/Bullet.json"},
          "_numbers": [3, 1, 2], "_waypoints": [{"ref": "b"}, null, {"ref": "target"}],
          "_palette": ["#00FF00", [0, 0, 1]]
        }}]}
      ]
    })");

    // Stops the test here if the count is wrong, since the indexing below relies on three roots in
    // file order.
    ASSERT_EQ(scene.RootCount(), 3u);
    GameObject& target = *scene.GetRootGameObjects()[0];
    EXPECT_EQ(target.Name(), "Target");
    EXPECT_EQ(target.Tag(), "Enemy");
    EXPECT_EQ(target.Layer(), 9);
    EXPECT_THAT(target.GetTransform().LocalPosition(), Near(glm::vec3(1, 2, 3)));
    // A yaw of 90 degrees turns the default forward, +z, to +x.
    EXPECT_THAT(target.GetTransform().Forward(), Near(glm::vec3(1, 0, 0)));
    // The single number 2 applies to all three axes.
    EXPECT_THAT(target.GetTransform().LocalScale(), Near(glm::vec3(2)));
    GameObject& b = *scene.GetRootGameObjects()[1];
    // An inactive object is still created and listed among the roots; only its own active flag is
    // off.
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_THAT(b.GetTransform().LocalScale(), Near(glm::vec3(1, 2, 3)));

    Everything& e = *scene.GetRootGameObjects()[2]->GetComponent<Everything>();
    EXPECT_FALSE(e.Enabled());
    EXPECT_EQ(e._count, -7);
    EXPECT_FLOAT_EQ(e._speed, 2.5f);
    EXPECT_TRUE(e._flag);
    EXPECT_EQ(e._title, "Hello");
    EXPECT_THAT(e._size, Near(glm::vec2(1, 2)));
    EXPECT_THAT(e._offset, Near(glm::vec3(1, 2, 3)));
    EXPECT_THAT(e._bounds, Near(glm::vec4(1, 2, 3, 4)));
    // The eight digits are read as red, green, blue and alpha pairs: FF is 1, 80 is 128/255, 00 is
    // 0 and 40 is 64/255.
    EXPECT_THAT(e._tint, Near(glm::vec4(1, 128 / 255.0f, 0, 64 / 255.0f)));
    EXPECT_EQ(e._mode, Mode::Run);
    EXPECT_EQ(e._target.Get(), &target);
    // The id "rec" belongs to a component, but this field wants a transform, so the reference
    // resolves to the transform of the object that holds the component.
    EXPECT_EQ(e._anchor.Get(), &target.GetTransform());
    // The reverse case: the id names an object, and the field receives the Recorder found on it.
    EXPECT_EQ(e._recorder.Get(), target.GetComponent<Recorder>());
    EXPECT_EQ(e._recorder->label, "target-recorder");
    // Loading the same path again must give the very object the fields already point to, so the
    // addresses can be compared.
    GameObject& bullet = Manager().LoadTemplate("templates/Bullet.json");
    EXPECT_EQ(e._spawn.Get(), &bullet);
    EXPECT_EQ(e._spawnRecorder.Get(), bullet.GetComponent<Recorder>());
    EXPECT_THAT(e._numbers, ElementsAre(3, 1, 2));
    ASSERT_EQ(e._waypoints.size(), 3u);
    EXPECT_EQ(e._waypoints[0].Get(), &b);
    // A null entry keeps its place in the list, so the reference after it stays at index 2.
    EXPECT_EQ(e._waypoints[1].Get(), nullptr);
    EXPECT_EQ(e._waypoints[2].Get(), &target);
    ASSERT_EQ(e._palette.size(), 2u);
    // Without an alpha part a colour is opaque, whether it is written as six hex digits or as
    // three numbers.
    EXPECT_THAT(e._palette[0], Near(glm::vec4(0, 1, 0, 1)));
    EXPECT_THAT(e._palette[1], Near(glm::vec4(0, 0, 1, 1)));
}

// Adds a template whose root, child and components carry the ids "brain", "gun" and "trigger".
// Overrides and reference paths in the tests address its parts by these ids, so renaming one here
// breaks them.
class TemplateContentTest : public ContentTest {
  protected:
    void SetUp() override {
        // A gun below the root; the brain refers to it inside the template.
        Write("templates/Enemy.json", R"({"objects": [{
          "name": "Enemy", "tag": "Enemy", "transform": {"position": [0, 1, 0]},
          "components": [{"type": "Everything", "id": "brain", "fields": {"_count": 1, "_target": {"ref": "gun"}}}],
          "children": [{"id": "gun", "name": "Gun", "components": [{"type": "Recorder", "id": "trigger"}]}]
        }]})");
    }
};

TEST_F(TemplateContentTest, InstancesAreSeparateCopiesWithTheirOwnInnerReferences) {
    // The first instance sets name and position directly, which changes its root. The second sets
    // neither, but reaches inner parts through overrides keyed by id: a field of the brain, the
    // gun's name and the trigger's enabled flag. The third object is built from no template and
    // points into both instances with paths such as "e1/trigger", where the part before the slash
    // is the instance's id.
    Scene& scene = Load(R"({"objects": [
      {"id": "e1", "template": "templates/Enemy.json", "name": "First", "transform": {"position": [5, 0, 0]}},
      {"id": "e2", "template": "templates/Enemy.json",
       "overrides": {"brain": {"fields": {"_count": 9}}, "gun": {"name": "Cannon"}, "trigger": {"enabled": false}}},
      {"name": "Boss", "components": [{"type": "Everything", "fields": {
        "_recorder": {"ref": "e1/trigger"}, "_target": {"ref": "e2/gun"}, "_waypoints": [{"ref": "e1"}, {"ref": "e2/brain"}]}}]}
    ]})");

    GameObject& first = *scene.GetRootGameObjects()[0];
    GameObject& second = *scene.GetRootGameObjects()[1];
    EXPECT_EQ(first.Name(), "First");
    // With no name of its own the instance keeps the template's, and likewise its position of (0,
    // 1, 0) below.
    EXPECT_EQ(second.Name(), "Enemy");
    // Giving the instance a name and a position leaves the template's other properties, such as
    // the tag, in force.
    EXPECT_EQ(first.Tag(), "Enemy");
    EXPECT_THAT(first.GetTransform().LocalPosition(), Near(glm::vec3(5, 0, 0)));
    EXPECT_THAT(second.GetTransform().LocalPosition(), Near(glm::vec3(0, 1, 0)));

    Everything& firstBrain = *first.GetComponent<Everything>();
    Everything& secondBrain = *second.GetComponent<Everything>();
    GameObject& firstGun = first.GetTransform().GetChild(0).GetGameObject();
    GameObject& secondGun = second.GetTransform().GetChild(0).GetGameObject();
    // Both brains carry the same inner reference to "gun", yet each must find the gun of its own
    // copy and not the template's or the other instance's.
    EXPECT_EQ(firstBrain._target.Get(), &firstGun);
    EXPECT_EQ(secondBrain._target.Get(), &secondGun);
    // The override of 9 on the second instance must not leak into the first, which keeps the
    // template's 1.
    EXPECT_EQ(firstBrain._count, 1);
    EXPECT_EQ(secondBrain._count, 9);
    EXPECT_EQ(firstGun.Name(), "Gun");
    EXPECT_EQ(secondGun.Name(), "Cannon");
    EXPECT_TRUE(firstGun.GetComponent<Recorder>()->Enabled());
    EXPECT_FALSE(secondGun.GetComponent<Recorder>()->Enabled());

    Everything& boss = *scene.GetRootGameObjects()[2]->GetComponent<Everything>();
    EXPECT_EQ(boss._recorder.Get(), firstGun.GetComponent<Recorder>());
    EXPECT_EQ(boss._target.Get(), &secondGun);
    // The bare instance id refers to the copy's root. The path on the next line names a component,
    // but the field holds objects, so it yields the object that owns that component.
    EXPECT_EQ(boss._waypoints[0].Get(), &first);
    EXPECT_EQ(boss._waypoints[1].Get(), &second);

    // The template itself is left as it was and never woke.
    GameObject& original = Manager().LoadTemplate("templates/Enemy.json");
    // Still 1, although one instance was given 9; overrides are applied to the copy.
    EXPECT_EQ(original.GetComponent<Everything>()->_count, 1);
    EXPECT_EQ(original.GetTransform().GetChild(0).GetGameObject().Name(), "Gun");
    EXPECT_TRUE(original.IsTemplate());
    // A template belongs to no scene, which also keeps it apart from the live objects.
    EXPECT_EQ(original.GetScene(), nullptr);
    // The first gun wakes and is enabled. The second is already called Cannon when it wakes, so
    // the override was applied before Awake, and its disabled trigger gets Awake without OnEnable.
    // A third Gun entry would mean that the template itself had woken.
    EXPECT_THAT(TakeJournal(), ElementsAre("Gun:Awake", "Gun:OnEnable", "Cannon:Awake"));
}

TEST_F(TemplateContentTest, TemplatesNestAndTheirIdsComposeIntoPaths) {
    // Overrides also work inside a template: the squad sets its leader's count to 2, and every
    // squad built from it starts with that value.
    Write("templates/Squad.json", R"({"objects": [{"name": "Squad", "children": [
      {"id": "leader", "template": "templates/Enemy.json", "overrides": {"brain": {"fields": {"_count": 2}}}}]}]})");
    // The path grows by one id per level: the squad instance, the leader inside it, then the
    // trigger inside the enemy template.
    Scene& scene = Load(R"({"objects": [
      {"id": "squad", "template": "templates/Squad.json"},
      {"name": "Watcher", "components": [{"type": "Everything", "fields": {"_recorder": {"ref": "squad/leader/trigger"}}}]}
    ]})");
    GameObject& leader = scene.GetRootGameObjects()[0]->GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(leader.GetComponent<Everything>()->_count, 2);
    EXPECT_EQ(scene.GetRootGameObjects()[1]->GetComponent<Everything>()->_recorder.Get(),
              leader.GetTransform().GetChild(0).GetGameObject().GetComponent<Recorder>());
    // Two spellings of one path must share a single loaded template, so the path is normalised
    // before the lookup.
    EXPECT_EQ(&Manager().LoadTemplate("templates/./Enemy.json"),
              &Manager().LoadTemplate("templates/Enemy.json"));
}

TEST_F(TemplateContentTest, TemplatesCannotBeDestroyedOrMovedIntoScenes) {
    GameObject& original = Manager().LoadTemplate("templates/Enemy.json");
    GameObject& live = Manager().CreateGameObject("live");
    // Templates and live objects may not mix in either direction: a template can't be destroyed,
    // can't move below a live object and can't take one as a child. The refusals must leave the
    // template intact, as the last check confirms.
    EXPECT_THROW(Manager().Destroy(original), std::invalid_argument);
    EXPECT_THROW(original.GetTransform().SetParent(&live.GetTransform()), std::invalid_argument);
    EXPECT_THROW(live.GetTransform().SetParent(&original.GetTransform()), std::invalid_argument);
    EXPECT_FALSE(original.IsDestroyed());
}

// --- bad content ---

struct BadContentCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    std::map<std::string, std::string> files;  // scenes/S.json is the one loaded
    std::string file;                          // the file the error names
    // Path of the offending value inside that file, as keys and array indices joined by slashes.
    // It's empty when the problem concerns the whole document.
    std::string pointer;
    std::string problem;  // a fragment of the problem text
};

// A valid template with one root and the id "brain", so the override cases fail because of the
// override and not the template.
const char* const kEnemyTemplate =
    R"({"objects": [{"name": "Enemy", "components": [{"type": "Everything", "id": "brain"}]}]})";

// Builds a scene whose third object carries the given fields, which must be the text of a complete
// JSON object. The two objects before it supply reference targets: one without components, and one
// with a Recorder and an Everything that each have an id.
std::string WithHolder(const std::string& fields) {
    return R"({"objects": [
      {"id": "plainObj", "name": "Plain"},
      {"id": "rec", "components": [{"type": "Recorder", "id": "recComp"}, {"type": "Everything", "id": "everythingComp"}]},
      {"components": [{"type": "Everything", "fields": )" +
           fields + "}]}]}";
}

// Has to match the position of the holder in the text above; adding an object before it would
// shift the index 2. It must also stay ahead of the table, which reads it during initialisation.
const std::string kFields = "/objects/2/components/0/fields";

// The file and pointer name the place to correct, not always the file being loaded. An error
// inside a template names the template, while a bad override names the scene that wrote it. A
// missing key points at the object lacking it, and a duplicate id at its second use, with the
// first in the text. For the cycle A to B to A, the error sits in B, where the path returns to A.
// The case without files leaves the scene file unwritten.
const BadContentCase kBadContent[] = {
    {"BadJson", {{"scenes/S.json", R"({"objects": [ })"}}, "scenes/S.json", "", "invalid JSON"},
    {"MissingFile", {}, "scenes/S.json", "", "cannot read the file"},
    {"TopIsNotAnObject",
     {{"scenes/S.json", "[]"}},
     "scenes/S.json",
     "",
     "expected an object at the top, got array"},
    {"NoObjects", {{"scenes/S.json", "{}"}}, "scenes/S.json", "", "missing \"objects\""},
    {"UnknownTopKey",
     {{"scenes/S.json", R"({"objects": [], "extra": 1})"}},
     "scenes/S.json",
     "/extra",
     "unknown key \"extra\""},
    {"UnknownObjectKey",
     {{"scenes/S.json", R"({"objects": [{"colour": "red"}]})"}},
     "scenes/S.json",
     "/objects/0/colour",
     "unknown key \"colour\""},
    {"ObjectNotAnObject",
     {{"scenes/S.json", R"({"objects": [3]})"}},
     "scenes/S.json",
     "/objects/0",
     "expected an object, got number"},
    {"ChildrenNotAnArray",
     {{"scenes/S.json", R"({"objects": [{"children": {}}]})"}},
     "scenes/S.json",
     "/objects/0/children",
     "expected an array"},
    {"LayerOutOfRange",
     {{"scenes/S.json", R"({"objects": [{"layer": 40}]})"}},
     "scenes/S.json",
     "/objects/0/layer",
     "layer must be between 0 and 31, got 40"},
    {"BadTransform",
     {{"scenes/S.json", R"({"objects": [{"transform": {"position": [1, 2]}}]})"}},
     "scenes/S.json",
     "/objects/0/transform/position",
     "expected an array of 3 numbers, got 2 items"},
    {"UnknownComponentType",
     {{"scenes/S.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})"}},
     "scenes/S.json",
     "/objects/0/components/0/type",
     "unknown component type \"Nope\""},
    {"ComponentWithoutType",
     {{"scenes/S.json", R"({"objects": [{"components": [{"fields": {}}]}]})"}},
     "scenes/S.json",
     "/objects/0/components/0",
     "missing \"type\""},
    {"UnknownField",
     {{"scenes/S.json", WithHolder(R"({"_sped": 1})")}},
     "scenes/S.json",
     kFields + "/_sped",
     "unknown field \"_sped\" of component type \"Everything\""},
    {"FloatGivenAString",
     {{"scenes/S.json", WithHolder(R"({"_speed": "fast"})")}},
     "scenes/S.json",
     kFields + "/_speed",
     "expected a number, got string"},
    {"IntGivenAFraction",
     {{"scenes/S.json", WithHolder(R"({"_count": 1.5})")}},
     "scenes/S.json",
     kFields + "/_count",
     "expected an integer, got number"},
    {"BoolGivenANumber",
     {{"scenes/S.json", WithHolder(R"({"_flag": 1})")}},
     "scenes/S.json",
     kFields + "/_flag",
     "expected true or false, got number"},
    {"BadColour",
     {{"scenes/S.json", WithHolder(R"({"_tint": "#GG0000"})")}},
     "scenes/S.json",
     kFields + "/_tint",
     "expected a colour"},
    {"BadListElement",
     {{"scenes/S.json", WithHolder(R"({"_numbers": [1, "two"]})")}},
     "scenes/S.json",
     kFields + "/_numbers/1",
     "expected an integer, got string"},
    {"DanglingReference",
     {{"scenes/S.json", WithHolder(R"({"_target": {"ref": "ghost"}})")}},
     "scenes/S.json",
     kFields + "/_target",
     "reference to unknown id \"ghost\""},
    {"DanglingReferenceInAList",
     {{"scenes/S.json", WithHolder(R"({"_waypoints": [{"ref": "rec"}, {"ref": "x"}]})")}},
     "scenes/S.json",
     kFields + "/_waypoints/1",
     "reference to unknown id \"x\""},
    {"ReferenceNotAnObject",
     {{"scenes/S.json", WithHolder(R"({"_target": "rec"})")}},
     "scenes/S.json",
     kFields + "/_target",
     "expected {\"ref\": \"<id>\"} or null"},
    {"ReferenceToAnObjectWithoutTheComponent",
     {{"scenes/S.json", WithHolder(R"({"_recorder": {"ref": "plainObj"}})")}},
     "scenes/S.json",
     kFields + "/_recorder",
     "\"plainObj\" refers to an object without a Recorder"},
    {"ReferenceToTheWrongComponent",
     {{"scenes/S.json", WithHolder(R"({"_recorder": {"ref": "everythingComp"}})")}},
     "scenes/S.json",
     kFields + "/_recorder",
     "\"everythingComp\" refers to a component of type Everything, expected Recorder"},
    {"DuplicateObjectId",
     {{"scenes/S.json", R"({"objects": [{"id": "a"}, {"id": "a"}]})"}},
     "scenes/S.json",
     "/objects/1/id",
     "duplicate id \"a\" (first at /objects/0/id)"},
    {"ComponentIdClashesWithAnObjectId",
     {{"scenes/S.json",
       R"({"objects": [{"id": "a", "children": [{"components": [{"type": "Plain", "id": "a"}]}]}]})"}},
     "scenes/S.json",
     "/objects/0/children/0/components/0/id",
     "duplicate id \"a\""},
    {"IdWithASlash",
     {{"scenes/S.json", R"({"objects": [{"id": "a/b"}]})"}},
     "scenes/S.json",
     "/objects/0/id",
     "must not contain '/'"},
    {"MissingTemplate",
     {{"scenes/S.json", R"({"objects": [{"template": "templates/Gone.json"}]})"}},
     "templates/Gone.json",
     "",
     "cannot read the file (used by scenes/S.json at /objects/0/template)"},
    {"TemplateWithTwoRoots",
     {{"scenes/S.json", R"({"objects": [{"template": "templates/Two.json"}]})"},
      {"templates/Two.json", R"({"objects": [{}, {}]})"}},
     "templates/Two.json",
     "/objects",
     "a template holds exactly one root object, found 2"},
    {"ErrorInsideATemplate",
     {{"scenes/S.json", R"({"objects": [{"template": "templates/Bad.json"}]})"},
      {"templates/Bad.json",
       R"({"objects": [{"components": [{"type": "Everything", "fields": {"_mode": "run"}}]}]})"}},
     "templates/Bad.json",
     "/objects/0/components/0/fields/_mode",
     "expected an integer, got string"},
    {"TemplateCycle",
     {{"scenes/S.json", R"({"objects": [{"template": "templates/A.json"}]})"},
      {"templates/A.json", R"({"objects": [{"children": [{"template": "templates/B.json"}]}]})"},
      {"templates/B.json", R"({"objects": [{"children": [{"template": "templates/A.json"}]}]})"}},
     "templates/B.json",
     "/objects/0/children/0/template",
     "template cycle: templates/A.json -> templates/B.json -> templates/A.json"},
    {"OverrideOfAnUnknownId",
     {{"scenes/S.json",
       R"({"objects": [{"template": "templates/Enemy.json", "overrides": {"nobody": {}}}]})"},
      {"templates/Enemy.json", kEnemyTemplate}},
     "scenes/S.json",
     "/objects/0/overrides/nobody",
     "no id \"nobody\" in template \"templates/Enemy.json\""},
    {"OverrideOfAnUnknownField",
     {{"scenes/S.json",
       R"({"objects": [{"template": "templates/Enemy.json", "overrides": {"brain": {"fields": {"_nope": 1}}}}]})"},
      {"templates/Enemy.json", kEnemyTemplate}},
     "scenes/S.json",
     "/objects/0/overrides/brain/fields/_nope",
     "unknown field \"_nope\""},
    {"OverridesOutsideAnInstance",
     {{"scenes/S.json", R"({"objects": [{"overrides": {}}]})"}},
     "scenes/S.json",
     "/objects/0/overrides",
     "unknown key \"overrides\""},
    {"TemplateFieldWithoutTheComponent",
     {{"scenes/S.json", WithHolder(R"({"_spawnRecorder": {"template": "templates/Empty.json"}})")},
      {"templates/Empty.json", R"({"objects": [{"name": "Empty"}]})"}},
     "scenes/S.json",
     kFields + "/_spawnRecorder",
     "template \"templates/Empty.json\" has no Recorder on its root"},
    {"TemplateFieldGivenAReference",
     {{"scenes/S.json", WithHolder(R"({"_spawn": {"ref": "rec"}})")}},
     "scenes/S.json",
     kFields + "/_spawn",
     "expected {\"template\": \"<file>\"} or null"},
};

class BadContentTest : public SceneFixture, public ::testing::WithParamInterface<BadContentCase> {};

TEST_P(BadContentTest, FailsNamingTheFileThePathAndTheProblem) {
    const BadContentCase& c = GetParam();
    for (const auto& [file, text] : c.files) Write(file, text);
    Manager().RegisterScene(kScene, "scenes/S.json");
    Scene* before = Manager().GetActiveScene();
    // Placed in the active scene before the load, so that unloading that scene too early would
    // show up as a lost object.
    GameObject& survivor = Manager().CreateGameObject("survivor");

    try {
        Manager().LoadSceneNow(kScene);
        // Reached only if no exception came. An exception of another type isn't caught below and
        // fails the test as well.
        FAIL() << "the load succeeded";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), c.file);
        EXPECT_EQ(error.Pointer(), c.pointer);
        // Only a fragment is compared, so the wording around it can change without touching the
        // table.
        EXPECT_THAT(error.Problem(), HasSubstr(c.problem));
        EXPECT_THAT(std::string(error.what()), HasSubstr(c.file));
        // The full message must carry the location too. With an empty pointer this check passes
        // trivially, and the comparison of Pointer() above does the work.
        EXPECT_THAT(std::string(error.what()), HasSubstr(c.pointer));
    }
    // Nothing loaded, nothing woke, nothing was unloaded.
    EXPECT_EQ(Manager().GetActiveScene(), before);
    // The count is still that of the scene active before, so no half-built scene stays behind.
    EXPECT_EQ(Manager().SceneCount(), 1u);
    EXPECT_EQ(Manager().Find("survivor"), &survivor);
    // Many of the cases contain a Recorder, which would have written an entry if any part of the
    // failed scene had woken.
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

// Labels each run with the case's name instead of its index, so a failure shows which entry broke.
INSTANTIATE_TEST_SUITE_P(Files, BadContentTest, ::testing::ValuesIn(kBadContent),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, ARequestedLoadOfBadContentFaultsItsTaskAndKeepsTheLoadedScenes) {
    Write("scenes/S.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    Manager().RegisterScene(kScene, "scenes/S.json");
    Scene* before = Manager().GetActiveScene();
    // The requested load reports through its task: the failure must not escape from Frame, and it
    // surfaces when the result is read.
    task::Task<> load = Manager().LoadScene(kScene);
    Frame();
    // Fatal on purpose, so the result is read only from a task that has already failed.
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), ContentError);
    EXPECT_EQ(Manager().GetActiveScene(), before);
}

}  // namespace
}  // namespace engine::scene::testing
