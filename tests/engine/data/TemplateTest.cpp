// Templates: extends chains and per-instance patches, applied layer by layer to the live objects.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "tests/engine/data/DataTestSupport.h"
#include "tests/engine/data/DataTestTypes.h"

using datatest::DataProbe;
using datatest::DataTag;

namespace {

// Each test starts with a new library, loaded from the "good" fixture folder, and an empty world.
// A fatal failure in SetUp keeps the test body from running, so the tests can assume that loading
// worked. The world is declared after the library and so is destroyed first, which means built
// objects never outlive the templates they came from.
class DataTemplates : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(library.Load(datatest::FixtureDir("good"))) << library.Errors().ToString(); }

  // Looks the template up and builds it under the given parent, or as a root when there is none.
  // It uses EXPECT because gtest's ASSERT macros need a void function. An unknown id therefore
  // records a failure and returns null, and callers must check the result before they use it.
  eng::Object* Build(std::string_view id, eng::Object* parent = nullptr) {
    const eng::Template* t = library.FindTemplate(id);
    EXPECT_NE(t, nullptr) << id;
    if (!t) return nullptr;
    eng::DataErrors errors;
    eng::Object* root = t->Build(world, parent, errors);
    // The error list is local to this call, so anything in it came from this one build.
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    return root;
  }

  // Keeps the order of the children, so comparing the result checks their order as well as their
  // names.
  std::vector<std::string> ChildNames(const eng::Object& o) {
    std::vector<std::string> out;
    for (auto& c : o.Children()) out.push_back(c->Name());
    return out;
  }

  eng::DataLibrary library;
  eng::World world;
};

}  // namespace

TEST_F(DataTemplates, BaseTemplateBuildsItsTree) {
  eng::Object* crate = Build("crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Name(), "Crate");
  // Looking the layer up by name keeps the test independent of the number behind it.
  EXPECT_EQ(crate->Layer(), eng::Layers::ByName("Grindable"));
  EXPECT_EQ(ChildNames(*crate), (std::vector<std::string>{"Lid", "Base"}));
  DataProbe* probe = crate->GetComponent<DataProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->m_Count, 5);
  EXPECT_EQ(probe->m_Speed, 1.5f);  // untouched fields keep their defaults
  EXPECT_EQ(probe->m_Target.Get(), crate->FindChild("Lid"));  // absolute paths start at the template root
  // The same child is reached through two kinds of reference: m_Target gives the object itself,
  // m_Tag gives the component on it.
  EXPECT_EQ(probe->m_Tag.Get(), crate->FindChild("Lid")->GetComponent<DataTag>());
  // Fatal, because the next line indexes the list.
  ASSERT_EQ(probe->m_Steps.size(), 1u);
  EXPECT_EQ(probe->m_Steps[0].m_Model.Get(), crate->FindChild("Base"));
  // No frame has been run, so creation must already have finished when Build returns.
  EXPECT_TRUE(probe->IsCreated());
}

TEST_F(DataTemplates, ExtendingTemplateMergesComponentsFieldsAndChildren) {
  eng::Object* big = Build("big_crate");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Name(), "Crate");  // inherited from the base layer
  EXPECT_EQ(big->GetTransform().LocalScale(), glm::vec3(2));
  // The order matters here: the patched component must come before the added one, since the checks
  // below tell them apart by index.
  auto probes = big->GetComponents<DataProbe>();
  ASSERT_EQ(probes.size(), 2u);  // the first patches the base's DataProbe, the second is new
  // The same value the plain crate has, so patching other fields leaves it alone.
  EXPECT_EQ(probes[0]->m_Count, 5);
  EXPECT_EQ(probes[0]->m_Numbers, std::vector<int>{9});  // a list replaces the whole list
  EXPECT_EQ(probes[0]->m_Main.m_HitCount, 2);              // nested structs merge field by field
  EXPECT_EQ(probes[0]->m_Main.m_Reward, 4.f);
  ASSERT_EQ(probes[0]->m_Steps.size(), 1u);
  EXPECT_EQ(probes[0]->m_Steps[0].m_HitCount, 3);
  // Handle exists only once the extending layer has added it, so references have to be resolved
  // after the children are in place. In the plain crate this step pointed at Base, which is gone
  // here.
  EXPECT_EQ(probes[0]->m_Steps[0].m_Model.Get(), big->FindChild("Handle"));
  EXPECT_EQ(probes[1]->m_Count, 7);
  EXPECT_EQ(probes[1]->m_Target.Get(), big);
  EXPECT_EQ(ChildNames(*big), (std::vector<std::string>{"Lid", "Handle"}));  // Base removed, Handle added
  // Lid comes from the base. Naming it again patches that child in place, so it keeps its position
  // as first child.
  EXPECT_EQ(big->FindChild("Lid")->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(big->FindChild("Lid")->GetComponent<DataTag>()->m_Value, 7);
  EXPECT_EQ(big->FindChild("Lid")->GetComponents<DataTag>().size(), 1u);  // merged by name, not duplicated
}

TEST_F(DataTemplates, InstancesAreIndependentAndPlacedByInstantiate) {
  eng::Object& parent = world.CreateObject("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  // The position is in world space even with a parent. The parent stands at x = 10, so a world x
  // of 1 means a local x of -9. The quaternion lists w first, which makes this the identity
  // rotation.
  eng::Object* a = world.Instantiate(*library.FindTemplate("crate"), {1, 2, 3}, glm::quat(1, 0, 0, 0), &parent);
  // Without a position the instance sits at its parent's origin, hence the world position (10, 0,
  // 0) below.
  eng::Object* b = world.Instantiate(*library.FindTemplate("crate"), &parent);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Parent(), &parent);
  EXPECT_EQ(a->GetTransform().Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(b->GetTransform().Position(), glm::vec3(10, 0, 0));
  // References must resolve inside their own instance. If they were shared through the template,
  // both probes would point at the same Lid.
  EXPECT_EQ(a->GetComponent<DataProbe>()->m_Target.Get(), a->FindChild("Lid"));
  EXPECT_EQ(b->GetComponent<DataProbe>()->m_Target.Get(), b->FindChild("Lid"));
  // The child count drops at once, without a frame in between. From here on a must not be used.
  world.Destroy(*a);
  EXPECT_EQ(parent.ChildCount(), 1u);
  EXPECT_EQ(b->GetComponent<DataProbe>()->m_Target.Get(), b->FindChild("Lid"));  // the template is untouched
}

// One row of the table: the templates to add, in order, and the messages that building the last
// one must give. In the rows below a base comes before the template that extends it.
struct TemplateErrorCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> templates;  // id, text; the last one is built
  // Compared as a whole, so a missing, extra or reordered message fails the row.
  std::vector<std::string> errors;
};

// A message consists of the file of the layer at fault, a JSON pointer into that file, and the
// text. Rows that expect several messages show that Build carries on after the first error and
// collects the rest.
TEST(DataTemplateErrors, EachErrorNamesTheLayerFileAndPointer) {
  const TemplateErrorCase cases[] = {
      {"bad value in the base layer is reported in the base file",
       {{"base", R"({"components": [{"type": "DataProbe", "m_Count": "many"}]})"}, {"derived", R"({"extends": "base"})"}},
       {"templates/base.json: /components/0/m_Count: expected a whole number, found \"many\""}},
      {"bad value in the extending layer is reported in its own file",
       {{"base", R"({"components": [{"type": "DataProbe"}]})"},
        {"derived", R"({"extends": "base", "components": [{"type": "DataProbe", "m_Speed": 200}]})"}},
       {"templates/derived.json: /components/0/m_Speed: value 200 is out of range [0, 100]"}},
      {"unknown component type and field",
       {{"t", R"({"components": [{"type": "DataProb"}, {"type": "DataProbe", "m_Sped": 1}], "children": [{"name": "A", "colour": 1}]})"}},
       {"templates/t.json: /components/0/type: unknown component type 'DataProb' (did you mean 'DataProbe'?)",
        "templates/t.json: /components/1/m_Sped: unknown field 'm_Sped' of DataProbe (did you mean 'm_Speed'?)",
        "templates/t.json: /children/0/colour: unknown key 'colour' of an object node"}},
      {"a record type is not a component",
       {{"t", R"({"components": [{"type": "DataItem"}]})"}},
       {"templates/t.json: /components/0/type: 'DataItem' is not a component type"}},
      {"removing a child that was never inherited",
       {{"base", R"({"children": [{"name": "A"}]})"},
        {"derived", R"({"extends": "base", "children": [{"name": "B", "remove": true}]})"}},
       {"templates/derived.json: /children/0/remove: there is no inherited child 'B' to remove"}},
      {"a template that contains itself",
       {{"t", R"({"children": [{"name": "Again", "template": "t"}]})"}},
       {"templates/t.json: /children/0: template 't' contains an instance of itself"}},
      {"unknown layer and nested template",
       {{"t", R"({"layer": "Grindabel", "children": [{"template": "nope"}]})"}},
       {"templates/t.json: /layer: unknown layer 'Grindabel' (did you mean 'Grindable'?)",
        "templates/t.json: /children/0/template: unknown template 'nope'"}},
      {"a dangling reference inside a template",
       {{"t", R"({"components": [{"type": "DataProbe", "m_Target": "./Lid"}], "children": [{"name": "Lit"}]})"}},
       {"templates/t.json: /components/0/m_Target: no object './Lid': 't' has no child 'Lid'; children are: Lit"}},
      {"a template root has no parent to go up to",
       {{"t", R"({"components": [{"type": "DataProbe", "m_Target": "../X"}]})"}},
       {"templates/t.json: /components/0/m_Target: object path '../X' goes above 't', which has no parent"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::DataLibrary library;
    eng::DataErrors errors;
    const eng::Template* last = nullptr;
    // The texts exist only in memory, so the last argument supplies the file name that messages
    // use: id "t" is reported as "templates/t.json". After the loop, last is the template to
    // build.
    for (auto& [id, text] : c.templates)
      last = library.AddTemplate(id, text, errors, std::string("templates/") + id + ".json");
    // Adding must succeed even for the faulty rows. A wrong type such as 'DataProb' is reported
    // only by Build, and the empty list here proves that the messages below come from there.
    ASSERT_TRUE(errors.Empty()) << errors.ToString();
    ASSERT_NE(last, nullptr);
    eng::World world;
    EXPECT_EQ(last->Build(world, nullptr, errors), nullptr);
    std::vector<std::string> lines;
    for (auto& e : errors.List()) lines.push_back(e.ToString());
    EXPECT_EQ(lines, c.errors);
    EXPECT_TRUE(world.Roots().empty()) << "a failed template leaves nothing behind";
  }
}

// Load returns false when a template is at fault but still keeps what it could read, which is why
// "a" can be looked up at the end.
TEST(DataTemplateErrors, ExtendsMustNameAnExistingTemplateWithoutCycles) {
  eng::DataLibrary library;
  EXPECT_FALSE(library.Load(datatest::FixtureDir("broken_templates")));
  std::vector<std::string> lines;
  for (auto& e : library.Errors().List()) lines.push_back(e.ToString());
  // Sorting makes the result independent of the order in which the files are visited, so the
  // expected list must be kept in sorted order too.
  std::sort(lines.begin(), lines.end());
  // Each member of a cycle gets its own message, with the chain told from its own side: a -> b ->
  // a for one, b -> a -> b for the other.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "broken_templates/templates/a.json: /extends: \"extends\" makes a cycle: a -> b -> a",
                       "broken_templates/templates/b.json: /extends: \"extends\" makes a cycle: b -> a -> b",
                       "broken_templates/templates/lost.json: /extends: unknown template 'crat' (did you mean 'crate'?)",
                       "broken_templates/templates/more/crate.json: template id 'crate' is already used by "
                       "broken_templates/templates/crate.json",
                   }));
  // The cycle is cut, so building a member terminates.
  eng::World world;
  // A fresh list keeps the load errors apart from those of this build.
  eng::DataErrors errors;
  EXPECT_NE(library.FindTemplate("a")->Build(world, nullptr, errors), nullptr);
}
