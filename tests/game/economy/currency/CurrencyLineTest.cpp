/*
 * Checks that a currency row writes its count and colour to the labels it is linked to, be it
 * both, one or neither, and leaves an unlinked label alone.
 */
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/economy/currency/CurrencyLine.h"

namespace game {
namespace {

TEST(CurrencyLineTest, WritesToWhicheverLabelsExist) {
  struct Case {
    bool plain, rich;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    // A fresh world for each case keeps text and colour from carrying over.
    eng::World world;
    eng::Object& row = world.CreateObject("Row");
    auto& line = row.AddComponent<CurrencyLine>();
    auto& icon = world.CreateObject("Icon", &row).AddComponent<eng::ui::UiImage>();
    auto& plain = world.CreateObject("Count", &row).AddComponent<eng::ui::Label>();
    auto& rich = world.CreateObject("CountRich", &row).AddComponent<eng::ui::Label>();
    line.m_Icon.Reset(&icon);
    // Both labels exist in every case and only the links differ, so a write to an unlinked label
    // would show.
    if (c.plain) line.m_CountText.Reset(&plain);
    if (c.rich) line.m_CountTmp.Reset(&rich);

    line.SetIcon("Wood");
    EXPECT_EQ(icon.GetSprite(), "Wood");
    line.SetCount(1234);
    // A number is shortened, 1234 to "1.2K", while a string is shown as given.
    EXPECT_EQ(plain.GetText(), c.plain ? "1.2K" : "");
    EXPECT_EQ(rich.GetText(), c.rich ? "1.2K" : "");
    line.SetCount(std::string("3/5"));
    EXPECT_EQ(plain.GetText(), c.plain ? "3/5" : "");
    EXPECT_EQ(rich.GetText(), c.rich ? "3/5" : "");
    const glm::vec4 red(1, 0, 0, 1);
    line.SetColor(red);
    EXPECT_EQ(plain.m_Color == red, c.plain);
    EXPECT_EQ(rich.m_Color == red, c.rich);
  }
}

}  // namespace
}  // namespace game
