// The game scene's views drawn off screen on a 540 x 960 screen: each one shows where its layout
// puts it, and the pictures are kept (build/screenshots/views_*.png) for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/DebugView.h"
#include "game/framework/MainMenuView.h"
#include "game/framework/RatePopUpView.h"
#include "game/framework/SettingsView.h"
#include "game/framework/SurveyPopup.h"
#include "game/framework/WaitingView.h"
#include "game/shop/ui/IAPPopUpView.h"
#include "game/shop/ui/PurchaseSheet.h"
#include "game/shop/ui/ShopView.h"
#include "tests/game/framework/GameTestSupport.h"
#include "tests/game/framework/OffscreenShot.h"

namespace game {
namespace {

// Walks a table of views, giving each row it runs a world of its own with the "Game" scene loaded,
// calling the row's show function, rendering off screen and comparing one pixel with the colour
// the row expects. The data library is loaded once and installed into each of those worlds, so it
// has to outlive them. Within a row the order matters: data, input and UI come before the scene,
// and the scene before the view is shown. A row checks a single point, so the rest of the picture
// is left to the eye.
struct Shot {
  const char* name;
  std::function<void()> show;
  glm::ivec2 probe;  // a pixel (from the top left) that the view's panel or button covers
  glm::vec3 color;   // what it shows there
};

class ViewsOffscreen : public testing_support::GameTest {};

TEST_F(ViewsOffscreen, EachViewDrawsItsLayout) {
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
  // The show functions run later, inside the loop, so Instance() is called once that row's world
  // and scene exist and not while this table is built.
  const Shot shots[] = {
      {"settings", [] { SettingsView::Instance()->Show(); }, {470, 40}, {1, 1, 1}},
      {"settings_open",
       [] {
         SettingsView::Instance()->Show();
         SettingsView::Instance()->OnSettingsButton();
       },
       {465, 140}, {0.89f, 0.95f, 0.99f}},
      {"main_menu",
       [] {
         MainMenuView& menu = *MainMenuView::Instance();
         menu.Show(1);
         menu.SetPlanetName("Aurora");
         menu.EnableSaveGoal(true, 2);
       },
       {100, 300}, {1, 1, 1}},
      {"rate", [] { RatePopUpView::Instance()->Show(); }, {100, 480}, {1, 1, 1}},
      {"survey", [] { SurveyPopup::Instance()->Show(); }, {100, 480}, {1, 1, 1}},
      {"waiting", [] { WaitingView::Instance()->Show(); }, {140, 480}, {1, 1, 1}},
      {"debug", [] { DebugView::Instance()->Show(); }, {40, 760}, {1, 1, 1}},
      {"shop", [] { ShopView::Instance()->Show(); }, {488, 34}, {1, 1, 1}},
      {"starter_popup", [] { IAPPopUpView::Instance()->DisplayStarterPackPopUp(); }, {60, 480}, {1, 1, 1}},
      {"purchase_sheet",
       [] {
         // The product is filled in by hand, so the sheet has a price to show without asking a
         // store. The callback takes an argument of whatever type it is given and ignores it.
         services::StoreProduct product;
         product.Sku = "outpost.money1";
         product.PriceString = "$0.99";
         PurchaseSheet::Instance()->Present(product, "A handful of coins", [](auto) {});
       },
       {40, 860}, {0.957f, 0.965f, 0.98f}},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    if (std::string(shot.name) == "debug" && !DebugView::c_Reachable) continue;  // never shown in release builds
    eng::World world(1);
    // Declared after the world, so it is destroyed before it at the end of the row.
    SceneWorld::Scope scope(world);
    data.Install(world);
    // The returned systems are not used here; the calls are made for their effect on the world
    // before the scene loads.
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    ASSERT_TRUE(world.LoadScene("Game"));
    shot.show();
    const testing_support::OffscreenShot picture =
        testing_support::ShootOffscreen(world, std::string("views_") + shot.name, 40);
    // GTEST_SKIP returns from the whole test, so the first row without a context ends the loop and
    // the later rows are not tried.
    if (picture.NoContext()) GTEST_SKIP() << "no offscreen GL context here";
    ASSERT_EQ(picture.status, 0);
    ASSERT_TRUE(picture.image);
    // Points into `picture`, so it is valid until the end of this row.
    const eng::Image* image = &*picture.image;
    const glm::vec4 p = image->Pixel(shot.probe.x, shot.probe.y);
    // The tolerance of 0.06 is about 15 steps of 255: a white probe passes from 0.94 up. Alpha is
    // not compared.
    EXPECT_NEAR(p.x, shot.color.x, 0.06f);
    EXPECT_NEAR(p.y, shot.color.y, 0.06f);
    EXPECT_NEAR(p.z, shot.color.z, 0.06f);
    world.Shutdown();
  }
}

}  // namespace
}  // namespace game
