// Views: created hidden, fades on unscaled time, reversals, the show/hide notifications, and the
// touch arbitration of UIBinding between views on numbered layers.
#include "game/framework/View.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fader.h"
#include "engine/ui/HitTester.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/FSMManager.h"
#include "game/framework/UIBinding.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

template <int N>
class TestView : public View<TestView<N>> {};
using ViewA = TestView<0>;
using ViewB = TestView<1>;
using ViewC = TestView<2>;
using ViewD = TestView<3>;

class ViewTest : public testing_support::GameTest {
 protected:
  ViewTest() {
    eng::RenderSettings::Of(world).SetScreenSize({540, 960});
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
  }

  // A view on its own overlay canvas with one image at `pos` (pixels of the 540 x 960 screen).
  template <class V>
  V& MakeView(const char* name, eng::Object* parent, int layer, glm::vec2 pos, glm::vec2 size, float fade = 0) {
    eng::Object& o = world.CreateObject(name, parent);
    o.AddComponent<eng::ui::Canvas>();
    o.AddComponent<eng::ui::UiRect>();
    o.AddComponent<eng::ui::HitTester>();
    o.AddComponent<eng::ui::Fader>();
    V& view = o.AddComponent<V>();
    view.m_LayerIndex = layer;
    view.m_FadeInDuration = view.m_FadeOutDuration = fade;
    eng::Object& image = world.CreateObject("Image", &o);
    auto& rect = image.AddComponent<eng::ui::UiRect>();
    rect.SetAnchor({0, 0});
    rect.m_AnchoredPosition = pos;
    rect.m_Size = size;
    image.AddComponent<eng::ui::UiImage>();
    return view;
  }

  static float Alpha(eng::Component& view) { return view.GetObject().GetComponent<eng::ui::Fader>()->m_Alpha; }
  static bool Interactable(eng::Component& view) { return view.GetObject().GetComponent<eng::ui::Fader>()->m_Interactable; }
};

TEST_F(ViewTest, AViewIsCreatedHidden) {
  ViewA& view = MakeView<ViewA>("A", nullptr, 0, {100, 100}, {50, 50});
  EXPECT_FALSE(view.IsVisible());
  EXPECT_FALSE(view.GetObject().ActiveSelf());
  EXPECT_FALSE(view.GetObject().GetComponent<eng::ui::Canvas>()->Enabled());
  EXPECT_EQ(Alpha(view), 0.f);
  EXPECT_FALSE(Interactable(view));
}

// Fades take the same number of real frames whatever the game's time scale; a duration of zero
// ends on the next frame. The alpha never leaves [0, 1].
TEST_F(ViewTest, FadesRunOnUnscaledTime) {
  struct Case {
    float timeScale;
    float duration;
    int framesToEnd;  // real frames of 1/60 s after Show until the fade has ended (or one fewer)
  };
  const Case cases[] = {{1, 0.3f, 19}, {0, 0.3f, 19}, {0.1f, 0.3f, 19}, {0, 0.5f, 31}, {0, 0, 1}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " duration " << c.duration);
    world.GetTime().SetScale(c.timeScale);
    eng::Object& root = world.CreateObject("Root" + std::to_string(n++));
    ViewA& view = MakeView<ViewA>("A", &root, 0, {100, 100}, {50, 50}, c.duration);
    Frame();
    view.Show();
    EXPECT_TRUE(view.IsVisible());
    EXPECT_TRUE(view.GetObject().GetComponent<eng::ui::Canvas>()->Enabled());
    EXPECT_FALSE(Interactable(view)) << "no touches while fading";
    float last = Alpha(view);
    int frames = 0;
    while (view.IsTransitioning() && frames < 1000) {
      Frame();
      ++frames;
      EXPECT_GE(Alpha(view), last);
      EXPECT_LE(Alpha(view), 1.f);
      last = Alpha(view);
    }
    EXPECT_GE(frames, c.framesToEnd - 1);
    EXPECT_LE(frames, c.framesToEnd);
    EXPECT_EQ(Alpha(view), 1.f);
    EXPECT_TRUE(Interactable(view));
    world.Destroy(root);
    Frame();
  }
}

TEST_F(ViewTest, HidingDuringAFadeInReversesFromFullAndDeactivatesAtTheEnd) {
  ViewA& view = MakeView<ViewA>("A", nullptr, 0, {100, 100}, {50, 50}, 0.3f);
  view.m_FadeOutDuration = 0.6f;
  int shows = 0, hides = 0, finished = 0;
  ViewA::OnShow.Connect(view, [&] { ++shows; });
  ViewA::OnHide.Connect(view, [&] { ++hides; });
  ViewA::OnTransitionFinished.Connect(view, [&] { ++finished; });
  Frame();
  view.Show();
  Frames(5);
  ASSERT_LT(Alpha(view), 0.5f);
  view.Hide();
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(view.IsVisible());
  EXPECT_NEAR(Alpha(view), 1.f, 0.05f) << "a fade-out starts from 1";
  Frames(18);
  EXPECT_NEAR(Alpha(view), 0.5f, 0.05f) << "half way through the fade-out's own duration";
  EXPECT_TRUE(view.GetObject().ActiveSelf());
  Frames(19);
  EXPECT_EQ(Alpha(view), 0.f);
  EXPECT_FALSE(view.GetObject().ActiveSelf());
  EXPECT_FALSE(view.GetObject().GetComponent<eng::ui::Canvas>()->Enabled());
  EXPECT_EQ(finished, 1) << "the stopped fade-in never finished";
  // Show on a visible view and Hide on a hidden one announce nothing.
  view.Hide();
  view.Show();
  view.Show();
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(hides, 1);
}

// Views on layers 0, 1, 1 (ignored for movements) and -1; which hit testers take touches and
// whether a touch belongs to the interface.
TEST_F(ViewTest, TouchesGoToTheTopmostVisibleLayer) {
  eng::Object* ui = nullptr;
  {
    eng::World::CreationBatch batch(world);
    ui = &world.CreateObject("UI");
    MakeView<ViewA>("A", ui, 0, {270, 480}, {540, 960});  // the whole screen
    MakeView<ViewB>("B", ui, 1, {100, 100}, {100, 100});
    MakeView<ViewC>("C", ui, 1, {300, 100}, {100, 100}).m_IsIgnoredForMovements = true;
    MakeView<ViewD>("D", ui, -1, {450, 800}, {100, 100});
    ui->AddComponent<UIBinding>();
  }
  UIBinding& binding = *UIBinding::Instance();
  ASSERT_EQ(binding.GetViews().size(), 3u) << "layer -1 takes no part";
  EXPECT_EQ(binding.GetViews().front()->GetLayerIndex(), 0);
  auto tester = [&](const char* name) { return world.Find(std::string("UI/") + name)->GetComponent<eng::ui::HitTester>()->Enabled(); };

  // Nothing visible: nothing changes and no touch belongs to the interface.
  world.Find("UI/D")->GetComponent<eng::ui::HitTester>()->SetEnabled(false);
  binding.RefreshRaycasters();
  EXPECT_TRUE(tester("A") && tester("B") && tester("C"));
  EXPECT_FALSE(binding.CanMovePlayerFromUIPos({270, 480}));

  ViewA::Instance()->Show();
  Frames(2);
  EXPECT_TRUE(binding.CanMovePlayerFromUIPos({270, 480}));
  EXPECT_TRUE(tester("A"));

  ViewB::Instance()->Show();
  ViewC::Instance()->Show();
  ViewD::Instance()->Show();
  Frames(2);
  struct Case {
    glm::vec2 at;
    bool interface;
  };
  const Case cases[] = {
      {{100, 100}, true},   // B, top layer
      {{300, 100}, false},  // C is top but ignored for movements
      {{270, 600}, false},  // only A, a lower layer
      {{450, 800}, false},  // only D, outside the arbitration
  };
  for (const Case& c : cases) EXPECT_EQ(binding.CanMovePlayerFromUIPos(c.at), c.interface) << c.at.x << "," << c.at.y;
  EXPECT_FALSE(tester("A"));
  EXPECT_TRUE(tester("B"));
  EXPECT_TRUE(tester("C"));
  EXPECT_FALSE(tester("D")) << "layer -1 keeps the state set in the scene";

  ViewB::Instance()->Hide();
  ViewC::Instance()->Hide();
  Frames(2);
  EXPECT_TRUE(tester("A")) << "layer 0 is the top again";
  EXPECT_TRUE(binding.CanMovePlayerFromUIPos({100, 100}));
}

}  // namespace
}  // namespace game
