// Named material parameters, and shared materials versus a renderer's own instances.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/render/ModelData.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/TestFolder.h"

namespace {

// Checks that parameters set by name on a material read back, that names a shader lacks give a
// warning, and that renderers share a material until one asks for its own. The RendererMaterials
// fixture hands several renderers the same pointer, so a write to the shared object can be told
// from a write to an instance by comparing addresses and colours. The last tests turn to the model
// library: placeholders for missing names, and meshes prepared ahead of use and then returned
// again.
TEST(Material, ParametersTakeShaderDefaultsUntilSet) {
  eng::Material m("Circle", "Disc");
  // Read before anything is set, so the four ones come from the shader's default.
  EXPECT_EQ(m.GetColor("_FillColor"), glm::vec4(1));
  m.SetColor("_FillColor", {1, 0, 0, 1});
  m.SetVector("_Center", {3, 0, 4, 0});
  m.SetFloat("_Radius", 2.5f);
  m.SetFloat("_Thickness", 0.4f);
  EXPECT_EQ(m.GetColor("_FillColor"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(m.GetVector("_Center"), glm::vec4(3, 0, 4, 0));
  EXPECT_FLOAT_EQ(m.GetFloat("_Radius"), 2.5f);
  eng::Material planet("Planet");
  for (const char* name : {"_TexLerp", "_InactiveTex", "_ActiveTex", "_EmissionColor"}) EXPECT_TRUE(planet.HasParameter(name)) << name;
  eng::Material lit("Lit");
  EXPECT_FLOAT_EQ(lit.GetFloat("_ColorCutoff"), 1.f) << "a model shows its colours until told otherwise";
}

TEST(Material, UnknownNamesWarnOnceAndDoNoHarm) {
  eng::LogCapture log;
  eng::Material m("Lit", "Suit");
  m.SetFloat("_Glossiness", 0.5f);
  // A second set of the same unknown name, even with another value, adds no line to the log: the
  // count stays at 1.
  m.SetFloat("_Glossiness", 0.7f);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("_Glossiness", eng::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("Suit", eng::LogLevel::Warning));
  m.SetFloat("_Color", 1.f);  // a colour set as a float: named in the warning too
  EXPECT_TRUE(log.Contains("is a colour", eng::LogLevel::Warning));
  // Constructing the material is enough to bring the warning; no parameter is touched.
  eng::Material unknown("Toon", "Odd");
  EXPECT_TRUE(log.Contains("unknown shader 'Toon'", eng::LogLevel::Warning));
}

class RendererMaterials : public ::testing::Test {
 protected:
  // Slot 0 gets the shared pointer itself, not a copy, so renderers made from one pointer refer to
  // one object until OwnMaterial is called on them.
  eng::MeshRenderer& Make(const char* name, eng::MaterialPtr shared) {
    auto& r = world.CreateObject(name).AddComponent<eng::MeshRenderer>();
    r.SetSharedMaterial(0, shared);
    return r;
  }
  eng::World world;
  eng::MaterialPtr arrow = std::make_shared<eng::Material>("Lit", "Arrow");
};

TEST_F(RendererMaterials, OwnInstanceIsMadeOnceAndLeavesOthersAlone) {
  auto& a = Make("A", arrow);
  auto& b = Make("B", arrow);
  // From this call on, SharedMaterial of a returns the private instance, which is why the original
  // is checked through arrow and b.
  eng::Material& own = a.OwnMaterial();
  EXPECT_EQ(&a.OwnMaterial(), &own) << "the same instance on every access";
  own.SetColor({1, 1, 1, 0.1f});
  EXPECT_EQ(arrow->Color().w, 1.f) << "the shared material is untouched";
  EXPECT_EQ(b.SharedMaterial().get(), arrow.get());
  EXPECT_EQ(a.SharedMaterial().get(), &own) << "the renderer now draws with its instance";
  EXPECT_TRUE(a.HasOwnMaterial(0));
}

TEST_F(RendererMaterials, ChangingASharedMaterialChangesEveryUser) {
  auto& a = Make("A", arrow);
  auto& b = Make("B", arrow);
  arrow->SetColor({0, 1, 0, 1});
  EXPECT_EQ(a.SharedMaterial()->Color(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(b.SharedMaterial()->Color(), glm::vec4(0, 1, 0, 1));
  // Swapping a slot drops the instance there.
  a.OwnMaterial().SetColor({1, 0, 0, 1});
  auto gold = std::make_shared<eng::Material>("Lit", "Gold");
  a.SetSharedMaterial(0, gold);
  EXPECT_FALSE(a.HasOwnMaterial(0));
  EXPECT_EQ(a.SharedMaterial().get(), gold.get());
}

TEST_F(RendererMaterials, ASlotOutOfRangeWarnsAndGivesAScratchMaterial) {
  eng::LogCapture log;
  auto& a = Make("Worker", arrow);
  // The renderer has slot 0 alone, so index 2 is past the end. The call still returns a usable
  // reference, and the count below stays 1 instead of growing to 3.
  a.OwnMaterial(2).SetColor("_EmissionColor", {1, 1, 0, 1});
  EXPECT_TRUE(log.Contains("no material slot 2", eng::LogLevel::Warning));
  EXPECT_EQ(a.MaterialCount(), 1u);
}

TEST(ModelLibrary, MissingModelAndMaterialGiveAPlaceholderAndAWarning) {
  eng::LogCapture log;
  eng::World world;
  eng::MeshRenderer* made = nullptr;
  {
    eng::World::CreationBatch batch(world);  // as a loader does: fields first, then the hooks
    made = &world.CreateObject("Thing").AddComponent<eng::MeshRenderer>();
    made->SetModelName("NoSuchModel");
  }
  eng::MeshRenderer& r = *made;
  world.Frame(0.02f);
  eng::ModelLibrary& lib = eng::RenderSettings::Of(world).Models();
  // A missing name resolves to the library's own placeholder object, so comparing pointers is
  // enough here and for the material below.
  EXPECT_EQ(r.GetMesh(), lib.PlaceholderMesh());
  EXPECT_TRUE(log.Contains("NoSuchModel", eng::LogLevel::Warning));
  EXPECT_EQ(lib.GetMaterial("NoSuchMaterial"), lib.PlaceholderMaterial());
  EXPECT_TRUE(log.Contains("NoSuchMaterial", eng::LogLevel::Warning));
}

}  // namespace

namespace {

// A loading screen makes the models' meshes one a frame: each designer model exactly once, and a
// renderer asking for one afterwards gets the mesh already made.
TEST(ModelLibrary, PreparesEveryDesignerModelOnceAheadOfUse) {
  testing_support::TestFolder folder("models");
  std::filesystem::create_directories(folder.Path() / "records" / "Models");
  const char* ground = R"({"type": "ModelData", "m_Stacked": true, "m_Parts": [
    {"m_Shape": "cylinder", "m_Size": [4, 0.2, 4], "m_Position": [0, -0.1, 0], "m_Color": "#88cc44"},
    {"m_Shape": "cylinder", "m_Size": [2, 0.2, 2], "m_Position": [0, 0.1, 0], "m_Color": "#44aa22"}]})";
  const char* rock = R"({"type": "ModelData", "m_Parts": [{"m_Shape": "sphere", "m_Color": "#777777"}]})";
  std::ofstream(folder.Path() / "records" / "Models" / "ground.json") << ground;
  std::ofstream(folder.Path() / "records" / "Models" / "rock.json") << rock;
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(folder.Path().string())) << data.Errors().ToString();
  eng::ModelLibrary lib;
  int steps = 0;
  while (lib.PrepareNext(data)) ++steps;
  // Two records were written, and PrepareNext returned true once for each. A further call finds
  // nothing left and returns false again instead of starting over.
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(lib.PrepareNext(data));
  const auto* model = data.Find<eng::ModelData>("ground");
  ASSERT_NE(model, nullptr);
  const eng::MeshPtr first = lib.GetMesh(*model);
  EXPECT_GT(first->TriangleCount(), 4u);
  // The same pointer, not merely equal contents: a repeated request must not build the mesh again.
  EXPECT_EQ(lib.GetMesh(*model), first);
}

}  // namespace
