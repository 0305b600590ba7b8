// Object references by path: resolved once the whole document exists, relative to the object that
// carries the field or absolute from the scene (or the template root), with the target's type checked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "engine/data/JsonScene.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Template.h"
#include "tests/engine/data/DataTestSupport.h"
#include "tests/engine/data/DataTestTypes.h"

using datatest::BuildScene;
using datatest::DataProbe;
using datatest::DataTag;
using datatest::DataWatcher;

namespace {

// Gives each test its own library and world. Members are destroyed in reverse order, so the world,
// whose components hold pointers to records and templates, goes before the library that supplied
// them. Keep library declared first.
class DataReferences : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a half-loaded
  // library.
  void SetUp() override { ASSERT_TRUE(library.Load(datatest::FixtureDir("good"))) << library.Errors().ToString(); }
  eng::DataLibrary library;
  eng::World world;
};

}  // namespace

// A path starting with "." or ".." is walked from the object that carries the field; a path
// starting with a name is walked from the scene. The same target is reached in several ways to
// show that both forms meet.
TEST_F(DataReferences, PathsResolveRelativeAndAbsolute) {
  auto errors = BuildScene(world, &library, R"({"objects": [
    {"name": "A", "components": [{"type": "DataProbe", "m_Target": "B/C", "m_Peer": ".",
                                  "m_Targets": ["./Kid", "../B", "../A/Kid/..", "B", "./Kid/."]}],
     "children": [{"name": "Kid", "components": [{"type": "DataProbe", "m_Target": "../../B", "m_Peer": "..", "m_Tag": "../../B/C",
                                                  "m_Tagged": "B/C"}]}]},
    {"name": "B", "children": [{"name": "C", "components": [{"type": "DataTag", "m_Value": 4}]}]}
  ]})");
  ASSERT_TRUE(errors.Empty()) << errors.ToString();
  eng::Object* a = world.Find("A");
  eng::Object* kid = world.Find("A/Kid");
  eng::Object* c = world.Find("B/C");
  // The pointers are dereferenced below, so a missing object has to end the test here.
  ASSERT_TRUE(a && kid && c);
  DataProbe* pa = a->GetComponent<DataProbe>();
  EXPECT_EQ(pa->m_Target.Get(), c);
  // "." is A itself. The field wants a DataProbe, not an object, so the result is the probe on A,
  // which is the very component holding the reference.
  EXPECT_EQ(pa->m_Peer.Get(), pa);
  ASSERT_EQ(pa->m_Targets.size(), 5u);
  EXPECT_EQ(pa->m_Targets[0].Get(), kid);
  EXPECT_EQ(pa->m_Targets[1].Get(), world.Find("B")) << "above a root, the next name is another root";
  // "../A/Kid/.." goes from A up to the scene, down to A, down to Kid and back up to A, so ".."
  // also works in the middle and at the end of a path.
  EXPECT_EQ(pa->m_Targets[2].Get(), a);
  EXPECT_EQ(pa->m_Targets[3].Get(), world.Find("B"));
  // A closing "." stays where the path already is, so "./Kid/." equals "./Kid".
  EXPECT_EQ(pa->m_Targets[4].Get(), kid);
  DataProbe* pk = kid->GetComponent<DataProbe>();
  // "../../B" starts at Kid: the first step up reaches A, the second reaches the scene, and B is
  // then looked up among the roots.
  EXPECT_EQ(pk->m_Target.Get(), world.Find("B"));
  EXPECT_EQ(pk->m_Peer.Get(), pa);
  EXPECT_EQ(pk->m_Tag.Get(), c->GetComponent<DataTag>());
  EXPECT_EQ(pk->m_Tagged.Get(), static_cast<datatest::ITagged*>(c->GetComponent<DataTag>()));  // an interface
}

// Puts one bad value at a time into the same small scene and expects exactly one error with its
// full text, so any change to the wording of a message has to be made here as well.
TEST_F(DataReferences, BadPathsAreErrorsNamingThePathAndTheType) {
  struct Case {
    const char* field;
    const char* path;
    std::string message;
  };
  // The messages depend on the scene text built in the loop: roots A and B, with C and two objects
  // named Twin below B. From A, ".." lands on the scene, which is not an object, while "../.."
  // tries to climb past it; the two get different messages. A "did you mean" hint is expected only
  // where a close id exists: "aple" gets one, "pear" does not.
  const Case cases[] = {
      {"m_Target", "Nobody", "no object 'Nobody': the scene has no root object 'Nobody'; roots are: A, B"},
      {"m_Target", "B/D", "no object 'B/D': 'B' has no child 'D'; children are: C, Twin, Twin"},
      {"m_Target", "./X", "no object './X': 'A' has no child 'X'; it has no children"},
      {"m_Target", "../..", "object path '../..' goes above the scene"},
      {"m_Target", "..", "object path '..' names the scene, not an object"},
      {"m_Target", "../Z", "no object '../Z': the scene has no root object 'Z'"},
      {"m_Peer", "B/C", "object path 'B/C' leads to 'B/C', which has no DataProbe"},
      {"m_Tagged", "A", "object path 'A' leads to 'A', which has no ITagged"},
      {"m_Item", "pear", "unknown record 'pear': no file pear.json below good/records"},
      {"m_Item", "aple", "unknown record 'aple': no file aple.json below good/records (did you mean 'apple'?)"},
      {"m_Tool", "apple", "record 'apple' is a DataItem, not a DataTool"},
      {"m_Spawn", "crates", "unknown template 'crates' (did you mean 'crate'?)"},
      {"m_Target", "B/Twin", "object path 'B/Twin' is ambiguous: 'B' has 2 children named 'Twin'"},
  };
  for (const Case& c : cases) {
    // A fresh world for each case, so the check for empty roots at the end speaks for this case
    // alone.
    eng::World w;
    // Splices field and path into the JSON: m_Target and Nobody give "m_Target": "Nobody" inside
    // the probe of A. The leading std::string is needed, because two character pointers cannot be
    // added. Neither value is escaped, so cases must not contain quotes or backslashes.
    std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", ")") + c.field + "\": \"" +
                       c.path + R"("}]}, {"name": "B", "children": [{"name": "C", "components": [{"type": "DataTag"}]},)" +
                       R"({"name": "Twin"}, {"name": "Twin"}]}]})";
    auto errors = BuildScene(w, &library, text);
    // Guards the List()[0] below. Being fatal, it also ends the test at the first case with a
    // wrong count, so later cases are not tried.
    ASSERT_EQ(errors.Count(), 1u) << c.field << " = " << c.path << "\n" << errors.ToString();
    // The probe is the first component of the first object, hence /objects/0/components/0/ before
    // the field name.
    EXPECT_EQ(errors.List()[0].ToString(), "scenes/Test.json: /objects/0/components/0/" + std::string(c.field) + ": " + c.message);
    EXPECT_TRUE(w.Roots().empty());
  }
}

// A template field can ask for a component on the template's root object; a component further down
// does not count, and the check is made on what the reference resolved to.
TEST_F(DataReferences, TemplateFieldsCanNeedAComponentOnTheRoot) {
  // Two descriptions of the same member are built by hand, so they differ only in the component
  // they demand.
  eng::MemberField<DataProbe, const eng::Template*> needsProbe("m_Spawn", &DataProbe::m_Spawn);
  // The string is the wording used in the message, not a type name: "tag" below turns up as "has
  // no tag on its root object".
  needsProbe.RootNeeds<DataProbe>("probe");
  eng::MemberField<DataProbe, const eng::Template*> needsTag("m_Spawn", &DataProbe::m_Spawn);
  needsTag.RootNeeds<DataTag>("tag");
  struct Case {
    const eng::FieldInfo* field;
    const char* id;
    const char* message;  // empty: no error
  };
  const Case cases[] = {
      {&needsProbe, "crate", ""},
      {&needsProbe, "big_crate", ""},
      {&needsTag, "crate", "probe.json: /m_Spawn: the template 'crate' has no tag on its root object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    DataProbe probe;
    // Declared outside the inner block so that the errors can still be read once the context has
    // gone.
    eng::DataErrors errors;
    {
      eng::ReadContext ctx(errors, &library);
      // Supplies the "probe.json" part of the expected message; the field scope below supplies
      // "/m_Spawn".
      eng::ReadContext::DocumentScope doc(ctx, "probe.json");
      {
        eng::ReadContext::Scope scope(ctx, c.field->Name());
        c.field->Read(&probe, eng::Json(c.id), ctx);
      }
      // References are bound here, after the field has been read and its scope closed. The message
      // must still name /m_Spawn, so the position has to be remembered from the time of reading.
      ctx.ResolveAll();
    }
    // Holds for the failing case too: an unmet need is reported, but the field still points at the
    // template.
    ASSERT_NE(probe.m_Spawn, nullptr);
    // Tests for the empty string, which marks a case that expects no error.
    if (*c.message == 0) {
      EXPECT_TRUE(errors.Empty()) << errors.ToString();
    } else {
      ASSERT_EQ(errors.Count(), 1u) << errors.ToString();
      EXPECT_EQ(errors.List()[0].ToString(), c.message);
    }
  }
}

TEST_F(DataReferences, ScenePatchesResolveFromTheSceneAndTemplateLayersFromTheirRoot) {
  // The name Lid is used twice on purpose: once as a root of the scene and once as a child
  // inherited from crate. Only the starting point of the path decides which one is meant, so a
  // mix-up of the two layers would bind the wrong object.
  ASSERT_TRUE(BuildScene(world, &library, R"({"objects": [
    {"name": "Lid", "components": [{"type": "DataTag"}]},
    {"name": "Box", "template": "crate", "components": [{"type": "DataProbe", "m_Peer": "Other/Inner", "m_Tag": "Lid"}]},
    {"name": "Other", "children": [{"name": "Inner", "components": [{"type": "DataProbe"}]}]}
  ]})").Empty());
  DataProbe* box = world.Find("Box")->GetComponent<DataProbe>();
  EXPECT_EQ(box->m_Target.Get(), world.Find("Box/Lid"));  // written in crate.json: from the template root
  EXPECT_EQ(box->m_Tag.Get(), world.Find("Lid")->GetComponent<DataTag>());  // written in the scene: from the scene
  EXPECT_EQ(box->m_Peer.Get(), world.Find("Other/Inner")->GetComponent<DataProbe>());
}

TEST_F(DataReferences, LaterLayersReplaceReferencesOfEarlierOnes) {
  // crate.json points m_Steps[0].m_Model at "Base"; the instance replaces the list and removes Base,
  // so the template's reference must neither resolve nor be reported.
  auto errors = BuildScene(world, &library, R"({"objects": [
    {"name": "Box", "template": "crate",
     "components": [{"type": "DataProbe", "m_Steps": [{"m_HitCount": 2}, {"m_Model": "./Lid"}], "m_Target": null}],
     "children": [{"name": "Base", "remove": true}]}
  ]})");
  ASSERT_TRUE(errors.Empty()) << errors.ToString();
  DataProbe* box = world.Find("Box")->GetComponent<DataProbe>();
  // A list in a later layer replaces the earlier list as a whole; its elements are not merged one
  // by one.
  ASSERT_EQ(box->m_Steps.size(), 2u);
  // The first new step sets only m_HitCount. An empty m_Model shows that nothing of the template's
  // first step, which pointed at Base, has leaked into it.
  EXPECT_FALSE(box->m_Steps[0].m_Model);
  EXPECT_EQ(box->m_Steps[1].m_Model.Get(), world.Find("Box/Lid"));
  EXPECT_FALSE(box->m_Target) << "null clears the template's reference";
  EXPECT_EQ(world.Find("Box/Base"), nullptr);
}

TEST_F(DataReferences, CreationHooksRunAfterEveryObjectExistsWithFieldsAndReferences) {
  // The log is reached through a static function and outlives a single test, so entries left by
  // earlier tests must be dropped before counting.
  DataWatcher::Log().clear();
  // The watcher comes first in the file and points at objects created after it.
  auto errors = BuildScene(world, &library, R"({"objects": [
    {"name": "First", "components": [{"type": "DataWatcher", "m_Sibling": "Second", "m_Later": "Third"}]},
    {"name": "Second", "components": [{"type": "DataTag", "m_Value": 42}]},
    {"name": "Third", "children": [{"name": "X"}, {"name": "Y"}]}
  ]})");
  ASSERT_TRUE(errors.Empty()) << errors.ToString();
  // One watcher in the scene, so one entry: its hook ran, and ran only once.
  ASSERT_EQ(DataWatcher::Log().size(), 1u);
  EXPECT_TRUE(DataWatcher::Log()[0].siblingResolved);
  // 42 is the value written in the scene, so the fields of Second had been read before the hook of
  // First ran.
  EXPECT_EQ(DataWatcher::Log()[0].siblingValue, 42);
  EXPECT_TRUE(DataWatcher::Log()[0].laterResolved);
  // X and Y: the children of a later root must exist as well, not just the root itself.
  EXPECT_EQ(DataWatcher::Log()[0].laterChildren, 2u);
}

TEST_F(DataReferences, ABrokenSceneRunsNoHookAndLeavesNothing) {
  DataWatcher::Log().clear();
  auto errors = BuildScene(world, &library, R"({"objects": [
    {"name": "First", "components": [{"type": "DataWatcher", "m_Sibling": "Second"}]},
    {"name": "Second", "components": [{"type": "DataTag", "m_Value": "x"}]},
    {"name": "Third", "components": [{"type": "DataProbe", "m_Target": "Fourth"}]}
  ]})");
  // One error is a value of the wrong kind ("x" for m_Value), the other a path to an object that
  // does not exist (Fourth). Seeing both means that a failed field does not stop references from
  // being resolved.
  EXPECT_EQ(errors.Count(), 2u) << errors.ToString();  // every error, not just the first
  // First is correct in itself, yet its hook must stay silent because other objects in the scene
  // failed.
  EXPECT_TRUE(DataWatcher::Log().empty());
  EXPECT_TRUE(world.Roots().empty());
  // The counts would also show objects or components that are still alive but no longer reachable
  // from a root.
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_EQ(world.ComponentCount(), 0u);
}

TEST_F(DataReferences, CheckingBindsEverythingButRunsNoHook) {
  DataWatcher::Log().clear();
  const char* good = R"({"objects": [{"name": "A", "components": [{"type": "DataWatcher", "m_Sibling": "B"}]},
                                     {"name": "B", "components": [{"type": "DataTag"}]}]})";
  auto scene = eng::JsonScene::FromText(&library, "scenes/Test.json", good);
  // Prepare comes before Check. It takes a progress callback, which has nothing to do here.
  ASSERT_TRUE(scene->Prepare([](float) {}));
  EXPECT_TRUE(scene->Check(world));
  auto bad = eng::JsonScene::FromText(&library, "scenes/Test.json", R"({"objects": [{"name": "A",
      "components": [{"type": "DataWatcher", "m_Sibling": "Nobody"}]}]})");
  // The failure is expected, so it is kept out of the log and read through Errors() instead.
  bad->SetLogErrors(false);
  // Preparing succeeds because the JSON is well formed; the missing object only comes to light
  // when Check binds the references.
  ASSERT_TRUE(bad->Prepare([](float) {}));
  EXPECT_FALSE(bad->Check(world));
  EXPECT_EQ(bad->Errors().Count(), 1u);
  eng::DataErrors errors;
  // Templates can be checked on their own, with errors going into a list passed in by the caller.
  EXPECT_TRUE(library.FindTemplate("big_crate")->Check(world, errors)) << errors.ToString();
  EXPECT_TRUE(DataWatcher::Log().empty());
  // All three checks used this one world, so it must be empty after the successful ones as well as
  // the failed one.
  EXPECT_TRUE(world.Roots().empty());
  EXPECT_EQ(world.ComponentCount(), 0u);
}
