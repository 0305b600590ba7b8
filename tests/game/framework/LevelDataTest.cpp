/*
 * Writes template and record files into the fixture's data folder, loads them through DataLibrary
 * and checks that each LevelData field is bound. It then adds a record whose template does not
 * exist and expects the load to fail with a message naming both the file and the field.
 */
#include "game/framework/LevelData.h"

#include <fstream>

#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

class LevelDataTest : public testing_support::GameTest {
 protected:
  void Write(const std::string& relative, const std::string& text) {
    // The folders come first because ofstream does not create them. The unnamed stream closes at
    // the end of its statement, so the text is written out before a library loads it.
    auto file = dir / "data" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};

TEST_F(LevelDataTest, RecordsBindEveryFieldAndNameBadTemplatesWithTheirPath) {
  Write("templates/Level_Ice.json", R"({"name": "Level_Ice"})");
  Write("templates/MetaPlanet_Ice.json", R"({"name": "MetaPlanet_Ice"})");
  Write("records/Levels/Ice.json", R"({"type": "LevelData", "m_LevelName": "Ice", "m_LevelTemplate": "Level_Ice",
                                       "m_MetaPlanetTemplate": "MetaPlanet_Ice", "m_PlanetIcon": "planet_ice"})");
  eng::DataLibrary library;
  ASSERT_TRUE(library.Load(dir / "data")) << library.Errors().ToString();
  auto levels = library.LoadAll<LevelData>("Levels");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]->m_LevelName, "Ice");
  ASSERT_NE(levels[0]->m_LevelTemplate, nullptr);
  EXPECT_EQ(levels[0]->m_LevelTemplate->Id(), "Level_Ice");
  ASSERT_NE(levels[0]->m_MetaPlanetTemplate, nullptr);
  EXPECT_EQ(levels[0]->m_MetaPlanetTemplate->Id(), "MetaPlanet_Ice");
  EXPECT_EQ(levels[0]->m_PlanetIcon, "planet_ice");

  Write("records/Levels/Sand.json", R"({"type": "LevelData", "m_LevelName": "Sand", "m_LevelTemplate": "Level_Sand"})");
  // A new library reads the whole folder again. The Ice files are still valid, so only Sand, whose
  // Level_Sand template was never written, can fail it.
  eng::DataLibrary broken;
  EXPECT_FALSE(broken.Load(dir / "data"));
  const std::string errors = broken.Errors().ToString();
  EXPECT_NE(errors.find("Sand.json"), std::string::npos) << errors;
  EXPECT_NE(errors.find("/m_LevelTemplate"), std::string::npos) << errors;
}

}  // namespace
}  // namespace game
