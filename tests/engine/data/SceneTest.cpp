// Scenes through the world's scene source, at once and in the background, and the scene writer
// that turns a live world back into the same file format.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/SceneLoadOperation.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/JsonScene.h"
#include "engine/data/SceneWriter.h"
#include "tests/engine/data/DataTestSupport.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/support/TestFolder.h"

using datatest::BuildScene;
using datatest::DataProbe;
using datatest::DataTag;

namespace {

// Gives each test a loaded library already installed in an empty world. The library is declared
// first and so destroyed last, after the world whose components point at its records and
// templates.
class DataScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library.Load(datatest::FixtureDir("good"))) << library.Errors().ToString();
    // Ties the library to the world: from here on LoadScene finds scenes by name and
    // DataLibrary::Of returns this library.
    library.Install(world);
  }
  eng::DataLibrary library;
  eng::World world;
};

}  // namespace

TEST_F(DataScenes, LoadByNameThroughTheLibrary) {
  EXPECT_EQ(library.SceneNames(), (std::vector<std::string>{"Everything", "Yard"}));
  EXPECT_EQ(eng::DataLibrary::Of(world), &library);
  ASSERT_TRUE(world.LoadScene("Yard"));
  EXPECT_EQ(world.SceneName(), "Yard");
  ASSERT_EQ(world.Roots().size(), 3u);
  eng::Object* box = world.Find("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetTransform().LocalPosition(), glm::vec3(3, 0, 0));
  // glm::vec3(2) sets all three components, so this expects a uniform scale of 2.
  EXPECT_EQ(box->GetTransform().LocalScale(), glm::vec3(2));
  EXPECT_EQ(box->FindChild("Lid")->GetComponent<DataTag>()->m_Value, 8);  // the instance patches the inherited child
  DataProbe* probe = box->GetComponent<DataProbe>();
  EXPECT_EQ(probe->m_Item, library.Find<datatest::DataItem>("banana"));
  // Other is inactive, but references to its components resolve all the same; only their creation
  // is held back, as checked below.
  EXPECT_EQ(probe->m_Peer.Get(), world.Find("Other")->GetComponent<DataProbe>());
  eng::Object* other = world.Find("Other");
  EXPECT_FALSE(other->ActiveSelf());
  EXPECT_FALSE(other->GetComponent<DataProbe>()->IsCreated()) << "an inactive object is not created";
  EXPECT_TRUE(probe->IsCreated());
  // The cast turns the DataTag pointer into a pointer to its ITagged base, so both sides are
  // compared as the same interface type.
  EXPECT_EQ(other->GetComponent<DataProbe>()->m_Tagged.Get(), static_cast<datatest::ITagged*>(world.Find("Ground")->GetComponent<DataTag>()));
  EXPECT_EQ(world.LoadScene("Nowhere"), false);
}

// Compares the complete error list of each text without sorting, so the order of the messages is
// part of what is tested.
TEST_F(DataScenes, SceneFileProblems) {
  struct Case {
    const char* text;
    std::vector<std::string> errors;
  };
  // For the node with many mistakes, the errors follow the order in which the reader visits the
  // keys, not the order in the text: rotation is reported before scale and components before
  // children, though both are written the other way round. Columns count from 1, so the second
  // comma of the first case is column 16. List positions count from 0, so /rotation/2 is the third
  // number. 1e400 overflows because a double ends near 1.8e308.
  const Case cases[] = {
      {"{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
       {"scenes/Test.json: line 2, column 16: malformed JSON: syntax error while parsing object key - unexpected ','; expected "
        "string literal"}},
      {R"({"objects": [{"name": "A", "name": "B", "children": [{"name": "C"}, {"name": "D", "position": [1, 2, 3], "name": "E"}]}]})",
       {"scenes/Test.json: /objects/0/name: the key 'name' appears twice in this object; only the last would count",
        "scenes/Test.json: /objects/0/children/1/name: the key 'name' appears twice in this object; only the last would count"}},
      {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
       {"scenes/Test.json: /: malformed JSON: number overflow parsing '1e400'"}},
      {R"({"objects": [], "things": 1})", {"scenes/Test.json: /things: unknown key 'things' of a scene (a scene has only \"objects\")"}},
      {R"({"objects": {}})", {"scenes/Test.json: /objects: expected a list of object nodes"}},
      {R"([1, 2])", {"scenes/Test.json: /: expected a scene {\"objects\": [...]}"}},
      {R"({"objects": [3, {"name": 4, "active": "yes", "position": [1, 2], "scale": "big", "rotation": [0, 0, "x"],
                        "children": {}, "components": [{"m_Speed": 1}, "DataProbe"], "remove": 1}]})",
       {"scenes/Test.json: /objects/0: expected an object node {\"name\": ..., \"components\": [...]}, found 3",
        "scenes/Test.json: /objects/1/name: expected a name (a string), found 4",
        "scenes/Test.json: /objects/1/active: expected true or false, found \"yes\"",
        "scenes/Test.json: /objects/1/position: expected a list of 3 numbers [x, y, z], found a list",
        "scenes/Test.json: /objects/1/rotation/2: expected a number, found \"x\"",
        "scenes/Test.json: /objects/1/scale: expected a scale (a number or [x, y, z]), found \"big\"",
        "scenes/Test.json: /objects/1/components/0: a component needs a \"type\" naming its component type",
        "scenes/Test.json: /objects/1/components/1: expected a component {\"type\": ..., fields...}, found \"DataProbe\"",
        "scenes/Test.json: /objects/1/children: expected a list of child nodes, found an object",
        "scenes/Test.json: /objects/1/remove: expected true or false, found 1"}},
      {R"({"objects": [{"name": "A", "remove": true}]})", {"scenes/Test.json: /objects/0/remove: there is no inherited child 'A' to remove"}},
      {R"({"objects": [{"name": "A", "template": "crate", "children": [{"name": "Lid", "template": "crate"}]}]})",
       {"scenes/Test.json: /objects/0/children/0/template: 'Lid' is inherited; a patch cannot change its template"}},
  };
  for (const Case& c : cases) {
    eng::World w;
    auto errors = BuildScene(w, &library, c.text);
    std::vector<std::string> lines;
    for (auto& e : errors.List()) lines.push_back(e.ToString());
    EXPECT_EQ(lines, c.errors) << c.text;
    // A single error is enough to leave the world without any object, even when other nodes in the
    // text were correct.
    EXPECT_TRUE(w.Roots().empty());
  }
}

TEST_F(DataScenes, ABadSceneFileKeepsTheCurrentScene) {
  ASSERT_TRUE(world.LoadScene("Yard"));
  auto broken = eng::JsonScene::FromText(&library, "scenes/Broken.json", "{\"objects\": [");
  broken->SetLogErrors(false);
  // Replaces the source set by Install. It ignores the requested name and returns a new recipe per
  // call with error logging left on, which the log check below relies on.
  world.SetSceneSource([&](std::string_view) -> std::unique_ptr<eng::SceneRecipe> {
    return eng::JsonScene::FromText(&library, "scenes/Broken.json", "{\"objects\": [");
  });
  // Must exist before LoadScene, since it can only see messages logged during its lifetime.
  eng::LogCapture log;
  world.LoadScene("Broken");
  // The text is 13 characters long and stops inside the list, so the parser reports the end of
  // input at column 14.
  EXPECT_TRUE(log.Contains("scenes/Broken.json: line 1, column 14: malformed JSON", eng::LogLevel::Error));
  // The old scene may only be dropped once the new one has proved readable, so both its name and
  // its objects must survive.
  EXPECT_EQ(world.SceneName(), "Yard");
  EXPECT_NE(world.Find("Box"), nullptr);
}

TEST_F(DataScenes, BackgroundLoadHoldsActivationThenBuilds) {
  world.LoadScene("Everything");
  auto op = world.LoadSceneInBackground("Yard");
  ASSERT_NE(op, nullptr);
  // Set before the first Frame, so the load cannot activate however quickly the background work
  // finishes.
  op->SetAllowActivation(false);
  // Frame advances the world while the sleep gives the background work time. The limit of 2000
  // rounds, at least two seconds of sleep, turns a stuck load into a failed check instead of a
  // hang.
  for (int i = 0; i < 2000 && op->Progress() < eng::SceneLoadOperation::kHeldProgress; ++i) {
    world.Frame(1.f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(op->Progress(), 0.9f);
  // One more frame while activation is held: the load must stay pending and the old scene must
  // remain in place.
  world.Frame(1.f / 60);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(world.SceneName(), "Everything");
  EXPECT_EQ(world.Find("Box"), nullptr);
  op->SetAllowActivation(true);
  // A single frame after the release has to be enough to swap the scenes and finish the operation.
  world.Frame(1.f / 60);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed());
  EXPECT_EQ(op->Progress(), 1.f);
  EXPECT_EQ(world.SceneName(), "Yard");
  ASSERT_NE(world.Find("Box"), nullptr);
  EXPECT_EQ(world.Find("Box")->GetComponent<DataProbe>()->m_Peer.Get(), world.Find("Other")->GetComponent<DataProbe>());
  // Root belongs to the Everything scene.
  EXPECT_EQ(world.Find("Root"), nullptr) << "the old scene is gone";
}

// Writes a world, reads the text into a second world and writes that again. Equal texts show that
// what the writer puts out survives reading.
TEST_F(DataScenes, DumpReadsBackToTheSameText) {
  ASSERT_TRUE(world.LoadScene("Everything"));
  // A component whose type cannot be written, added to show that the writer warns and leaves it
  // out instead of failing.
  world.Find("Second")->AddComponent<datatest::Unregistered>();
  // Two of the fragments looked for in this text guard number formatting. "0.1," with its comma
  // fails if a float is widened to double and printed as 0.10000000149. 9007199254740993 is 2^53 +
  // 1, which a double cannot hold, so it must stay an integer all the way.
  std::string first;
  {
    eng::LogCapture log;
    first = eng::SceneWriter::WorldText(world);
    EXPECT_TRUE(log.Contains("Unregistered", eng::LogLevel::Warning));
  }
  // Every field, references as absolute paths, records and templates as ids.
  for (const char* fragment : {"\"m_Target\": \"Root/Child\"", "\"m_Item\": \"apple\"", "\"m_Tool\": \"axe\"",
                               "\"m_Spawn\": \"big_crate\"", "\"m_Ease\": \"easeOut\"", "\"enabled\": false",
                               "\"layer\": \"Trigger\"", "\"m_Mode\": \"PING_PONG\"", "\"m_Speed\": 0.1,",
                               "\"m_Big\": 9007199254740993", "\"m_Peer\": \"Root\"", "\"m_Model\": \"Root/Crate/Base\""})
    EXPECT_NE(first.find(fragment), std::string::npos) << fragment << "\n" << first;
  EXPECT_EQ(first.find("Unregistered"), std::string::npos);

  eng::World again;
  auto errors = BuildScene(again, &library, first, "dump.json");
  ASSERT_TRUE(errors.Empty()) << errors.ToString();
  EXPECT_EQ(eng::SceneWriter::WorldText(again), first);
  DataProbe* probe = again.Find("Root")->GetComponent<DataProbe>();
  // Compared inside the second world: a reference has to lead to the new copy of the object, not
  // to the one in the first world.
  EXPECT_EQ(probe->m_Tag.Get(), again.Find("Root/Child")->GetComponent<DataTag>());
  // Uses a tolerance because the angles are floating-point results and need not come back as
  // exactly 90.
  EXPECT_NEAR(glm::length(again.Find("Root")->GetTransform().LocalEulerAngles() - glm::vec3(0, 90, 0)), 0, 1e-3);
}

TEST_F(DataScenes, WriteWorldToAFile) {
  ASSERT_TRUE(world.LoadScene("Yard"));
  ::testing_support::TestFolder folder("dump");
  auto file = folder / "dump.json";
  ASSERT_TRUE(eng::SceneWriter::WriteWorld(world, file));
  auto scene = std::make_unique<eng::JsonScene>(&library, file, "dump.json");
  // Errors are shown through the message of the Build check instead of the log.
  scene->SetLogErrors(false);
  eng::World again;
  // Prepare reads the document and Build then creates the objects, so the two must be called in
  // this order.
  ASSERT_TRUE(scene->Prepare([](float) {}));
  ASSERT_TRUE(scene->Build(again)) << scene->Errors().ToString();
  // Two worlds cannot be compared directly, so their written texts stand in for them.
  EXPECT_EQ(eng::SceneWriter::WorldText(again), eng::SceneWriter::WorldText(world));
  // Created after the successful write, so the count below covers only the failing one.
  eng::LogCapture log;
  // The parent folder does not exist, so the file cannot be created. The caller gets false and the
  // log exactly one error.
  EXPECT_FALSE(eng::SceneWriter::WriteWorld(world, "/nonexistent-folder/dump.json"));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}
