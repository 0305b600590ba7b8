// Models, palettes and materials as designer records, read through the data library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/render/MaterialData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelData.h"
#include "engine/render/PaletteData.h"

namespace {

// The repository's own data folder, so editing the demo palette or the Demo scene can change the
// outcome of the test that loads it.
const std::string kDemo = std::string(OUTPOST_SOURCE_DIR) + "/data";

TEST(ModelData, DemoFolderLoadsAndItsSceneBuildsHeadless) {
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(kDemo)) << data.Errors().ToString();
  const auto* palette = data.Find<eng::PaletteData>("demo_palette");
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->Resolve("roof"), eng::PaletteData::ParseHex("#ff6f61"));
  EXPECT_EQ(palette->Resolve("#000000"), glm::vec4(0, 0, 0, 1));
  // An unknown name gives an empty result here, not a substitute colour; the magenta checked in
  // the last test shows up in the output of ModelData::Primitives.
  EXPECT_FALSE(palette->Resolve("mauve"));

  // No GL context or RenderSystem is created in this test, so the meshes and materials below must
  // be available without any drawing.
  eng::World world;
  data.Install(world);
  ASSERT_TRUE(world.LoadScene("Demo"));
  world.Frame(0.02f);
  eng::Object* dome = world.Find("Dome");
  ASSERT_NE(dome, nullptr);
  auto* r = dome->GetComponent<eng::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(r->GetMesh());
  EXPECT_EQ(r->GetMesh()->Name(), "dome");
  EXPECT_GT(r->GetMesh()->TriangleCount(), 100u);
  // Every tree shares one mesh and one material: they draw as one instanced batch.
  auto* a = world.Find("Pine1")->GetComponent<eng::MeshRenderer>();
  auto* b = world.Find("Pine2")->GetComponent<eng::MeshRenderer>();
  EXPECT_EQ(a->GetMesh(), b->GetMesh());
  EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
  // The template's animator was patched per instance.
  EXPECT_EQ(world.Find("Miner")->GetComponent<eng::Animator>()->CurrentStateName(), "Swing");
}

TEST(ModelData, BadShapeIsADataErrorNamingFileAndField) {
  const auto dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "render-fixtures" / "bad";
  // Clearing the folder keeps files left by an earlier run from adding errors of their own.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "records" / "Models");
  std::ofstream(dir / "records" / "Models" / "blob.json")
      << R"({"type": "ModelData", "m_Parts": [{"m_Shape": "pyramid", "m_Size": [1, 1, 1]}]})";
  eng::DataLibrary data;
  EXPECT_FALSE(data.Load(dir));
  const std::string text = data.Errors().ToString();
  EXPECT_NE(text.find("blob.json"), std::string::npos) << text;
  // The path leads into the record: m_Parts, then index 0 for the first part, then the field that
  // holds the bad value.
  EXPECT_NE(text.find("m_Parts/0/m_Shape"), std::string::npos) << text;
  EXPECT_NE(text.find("pyramid"), std::string::npos) << text;
}

TEST(ModelData, UnknownColourWarnsAndShowsMagenta) {
  // The capture must exist before Primitives is called, since that call is what logs the warning.
  eng::LogCapture log;
  eng::ModelData model;
  eng::ModelPart part;
  part.m_Color = "mauve";
  model.m_Parts.push_back(part);
  auto prims = model.Primitives();
  // Fatal on purpose: prims[0] below would be out of range if the part had been dropped because of
  // its colour.
  ASSERT_EQ(prims.size(), 1u);
  EXPECT_EQ(prims[0].color, glm::vec4(1, 0, 1, 1));
  EXPECT_TRUE(log.Contains("mauve", eng::LogLevel::Warning));
}

}  // namespace
