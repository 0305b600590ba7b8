// Feedback on the shipped first planet, in the game scene: the planet's music, a sale heard and
// tracked once with its "+N" row flying, the bag-full text rising above the astronaut, the marker
// at the screen's edge pointing to the spaceship, and a death in the fog heard and felt. Also a
// picture of the row, the text and the marker (build/screenshots/feedback_planet1.png).
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/data/DataLibrary.h"
#include "engine/device/RecordingDeviceHost.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/CurrencyLine.h"
#include "game/framework/FSMManager.h"
#include "game/framework/SettingsView.h"
#include "game/framework/feedback/haptics/HapticManager.h"
#include "engine/ui/Button.h"
#include "game/framework/feedback/effects/BonusFeedbacksView.h"
#include "game/framework/feedback/effects/TextEffect.h"
#include "game/framework/feedback/markers/ScreenMarker.h"
#include "game/framework/feedback/markers/ScreenMarkersManager.h"
#include "game/player/BagManager.h"
#include "game/player/camera/MainCamera.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "tests/game/framework/GameTestSupport.h"
#include "tests/game/framework/OffscreenShot.h"
#include "tests/game/framework/feedback/FeedbackTestSupport.h"

namespace game {
namespace {

using eng::audio::RecordingAudioOutput;

// Plays the shipped "Game" scene until it reaches the GAME phase, then acts on the player, stack,
// bag and settings and checks what comes out. The results are read from recorders and not from the
// managers under test: clips started on the audio output, lines of the analytics file, vibrations
// on the device host, and the places and scales of widgets. These records grow over a test, so the
// checks compare counts or look at the last entry. Effects need time, so most steps are followed
// by some frames before they are checked.
class FeedbackOnPlanetTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
    // The recording output goes in before the scene loads, so the music that starts with the
    // planet is in the record from its first event.
    sounds = &testing_support::AddRecordingAudio(world);
    InstallServices({"B_SFX_IMPLEMENTATION=true"});
    data.Install(world);
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
    wood = data.Find<CurrencyData>("Wood");
    ASSERT_TRUE(world.LoadScene("Game"));
    // The manager may not exist in the first frames, hence the null check. The limit of 900 frames
    // turns a start that never reaches GAME into a failure instead of an endless loop.
    for (int i = 0; i < 900 && (!FSMManager::Instance() || FSMManager::Instance()->CurrentPhase != GamePhase::GAME); ++i)
      Frame();
    ASSERT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::GAME);
    player = Player::Instance();
    stack = player->m_Stack.Get();
    ASSERT_TRUE(player && stack && wood);
  }
  // The world belongs to the base class and would outlive `data`, which is destroyed right after
  // this body. Shutting down here ends the scene while the records it uses still exist.
  ~FeedbackOnPlanetTest() override { world.Shutdown(); }

  // Reads the whole file again at each call, one JSON object a line. A missing file gives an empty
  // list, a line without "event" is passed over, and a malformed line throws.
  std::vector<nlohmann::json> Analytics(const std::string& _Event) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
      if (auto e = nlohmann::json::parse(line); e["event"] == _Event) out.push_back(e);
    return out;
  }
  // The rows flying in the reward view.
  std::vector<CurrencyLine*> Rows() const {
    // Without a view the result is an empty list, so a test fails on its count and not on a null
    // pointer.
    BonusFeedbacksView* view = BonusFeedbacksView::Instance();
    return view ? view->m_BonusContainerTr->GetObject().GetComponentsInChildren<CurrencyLine>(false)
                : std::vector<CurrencyLine*>{};
  }
  std::vector<TextEffect*> Texts() const { return stack->GetObject().GetComponentsInChildren<TextEffect>(false); }
  // Counts starts over the whole test, so a clip that started and has ended still counts.
  int Started(const std::string& _Clip) const {
    int n = 0;
    for (const std::string& clip : testing_support::StartedClips(*sounds)) n += clip == _Clip;
    return n;
  }

  eng::DataLibrary data;
  // Not owned: the audio system in the world holds the output, so this is valid as long as that
  // system is.
  RecordingAudioOutput* sounds = nullptr;
  // Points to a record inside `data`.
  const CurrencyData* wood = nullptr;
  Player* player = nullptr;
  PlayerStack* stack = nullptr;
};

TEST_F(FeedbackOnPlanetTest, ASaleIsHeardTrackedOnceAndItsRewardFlies) {
  EXPECT_EQ(Started("MainLoop_1"), 1) << "the first planet's music";
  // The start of the stretch of game time after which the analytics are read.
  const double start = world.GetTime().Now();
  stack->GiveCurrency(*wood, 12);
  Frames(60);
  BagManager::Instance()->OnSellEverythingButton(glm::vec3(270, 300, 0));
  EXPECT_EQ(Started("Sell"), 1);
  std::vector<CurrencyLine*> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  const eng::ui::Label* count = rows[0]->m_CountTmp.Get();
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetText().substr(0, 1), "+");
  Frame();
  // Taken one frame after the sale as the base for the climb. The row is still alive 20 frames
  // later, but not after 60 more, so from then on the list is fetched again instead of using this
  // pointer.
  const glm::vec3 from = rows[0]->GetTransform().Position();
  Frames(20);
  EXPECT_GT(rows[0]->GetTransform().Position().y, from.y + 50) << "it flies up to the corner";
  Frames(60);
  EXPECT_TRUE(Rows().empty()) << "and disappears";

  while (world.GetTime().Now() - start < 16) Frame();
  // Read once 16 s of game time have passed since `start`, which covers both the gain and the
  // sale. Reading sooner could miss events that are still being gathered.
  const auto resources = Analytics("ResourceEvent");
  // Counted over all resource events, so a sale that was tracked twice fails as surely as one that
  // was not tracked.
  int selling = 0;
  for (const auto& e : resources) {
    selling += e["itemType"] == "Selling";
    EXPECT_NE(e["itemType"], "Collect") << "12 wood in and out within one window nets to nothing";
  }
  EXPECT_EQ(selling, 1);
}

TEST_F(FeedbackOnPlanetTest, TheBagFullTextRisesAboveTheAstronautAndLeaves) {
  stack->PlayBagFullEffect();
  std::vector<TextEffect*> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  // The reference turns false when the text is destroyed, which the raw pointer in `texts` cannot
  // tell.
  eng::Ref<TextEffect> text(texts[0]);
  EXPECT_EQ(text->m_Text->GetText(), "Bag full!");
  // Read straight after the play, before any frame has moved the text.
  const float y0 = text->GetTransform().Position().y;
  Frames(40);
  ASSERT_TRUE(text);
  EXPECT_GT(text->GetTransform().Position().y, y0 + 0.5f);
  Frames(60);
  EXPECT_FALSE(text) << "gone after its duration";
}

TEST_F(FeedbackOnPlanetTest, ATextPlayedZoomedOutIsDrawnLargerAndFollowsTheZoom) {
  MainCamera* camera = MainCamera::Instance();
  ASSERT_NE(camera, nullptr);
  // The scale a text reaches half way through its life.
  auto halfWayScale = [&] {
    // back() is taken as the newest text. That matters further down, where the text played 40
    // frames earlier can still be under the stack.
    stack->PlayBagFullEffect();
    eng::Ref<TextEffect> text(Texts().back());
    Frames(40);
    // A text that has already gone gives 0, and then the ratio below cannot come near 2, so the
    // test fails without touching a destroyed object.
    return text ? text->GetTransform().LocalScale().x : 0.f;
  };
  const float near = halfWayScale();
  // Lets the first text end before the zoom changes; the test above shows one gone within 100
  // frames.
  Frames(120);
  camera->PlayZoom(0.01f, 2.f);
  Frames(5);
  ASSERT_FLOAT_EQ(camera->GetZoomFactor(), 2.f);
  // Both scales are read after the same 40 frames, so the text's own growth cancels out in the
  // ratio and the zoom of 2 is what remains.
  EXPECT_NEAR(halfWayScale() / near, 2.f, 0.02f);

  stack->PlayBagFullEffect();
  eng::Ref<TextEffect> text(Texts().back());
  Frames(20);
  const float before = text->GetTransform().LocalScale().x;
  camera->PlayZoom(0.01f, 1.f);  // zoomed back in during its life: it shrinks with the zoom
  Frames(5);
  ASSERT_TRUE(text);
  // Going from zoom 2 to 1 halves the scale. The tolerance is wider than above because five frames
  // pass between the two readings, in which the text's own scale can change a little.
  EXPECT_NEAR(text->GetTransform().LocalScale().x / before, 0.5f, 0.05f);
}

TEST_F(FeedbackOnPlanetTest, AMarkerAtTheScreensEdgePointsToTheSpaceship) {
  ScreenMarkersManager* markers = ScreenMarkersManager::Instance();
  ASSERT_NE(markers, nullptr);
  // Gives the target time to get its marker and the marker time to become fully opaque.
  Frames(30);
  ASSERT_EQ(markers->Markers().size(), 1u);
  ScreenMarker* marker = markers->MarkerAt(0);
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->GetObject().ActiveSelf()) << "the ship lies beyond the top of the screen";
  EXPECT_FLOAT_EQ(marker->Alpha(), 1.f);
  const glm::vec4 rect = markers->GetMarginRect();
  const glm::vec3 at = marker->GetTransform().Position();
  // The rect holds x, y, width and height with y growing upwards, so its top edge is y + height: a
  // rect of (40, 48, 460, 816) has its top at 864.
  EXPECT_NEAR(at.y, rect.y + rect.w, 2) << "pinned to the top margin";
}

TEST_F(FeedbackOnPlanetTest, ADeathInTheFogIsHeardAndFelt) {
  auto& host = static_cast<eng::device::RecordingDeviceHost&>(device.Host());
  player->Teleport(glm::vec3(0, 0, 27));
  // Waits for the fog to kill the player. The limit is 2400 frames, so a player who survives fails
  // the next check instead of hanging the test.
  for (int i = 0; i < 60 * 40 && player->GetState() != Player::State::DIE; ++i) Frame();
  ASSERT_EQ(player->GetState(), Player::State::DIE);
  // A vibration is requested first and played by a later update, so the check waits two frames.
  Frames(2);
  EXPECT_EQ(Started("Die"), 1);
  ASSERT_FALSE(host.Vibrations().empty());
  EXPECT_EQ(host.Vibrations().back(), eng::device::HapticImpact::Heavy);
}

TEST_F(FeedbackOnPlanetTest, TheSettingsSwitchesMuteAndResumeTheSoundAndStopTheVibrations) {
  SettingsView* settings = SettingsView::Instance();
  ASSERT_NE(settings, nullptr);
  // The voice of the first event is kept so that the volumes below are read from this same loop. A
  // loop stopped and started again under a new voice would not pass for a resumed one.
  const auto music = sounds->Events().front().voice;
  ASSERT_EQ(*sounds->ClipOf(music), "MainLoop_1");
  const float heard = sounds->VolumeOf(music);
  EXPECT_GT(heard, 0.f);
  Frames(30);                           // the view has faded in
  settings->m_SettingsButton->Click();  // opens the menu
  settings->m_SoundButton->Click();
  EXPECT_FLOAT_EQ(sounds->VolumeOf(music), 0.f) << "muted, still playing";
  settings->m_SoundButton->Click();
  EXPECT_FLOAT_EQ(sounds->VolumeOf(music), heard) << "the same loop goes on";

  auto& host = static_cast<eng::device::RecordingDeviceHost&>(device.Host());
  settings->m_VibrationButton->Click();
  EXPECT_FALSE(HapticManager::Instance()->GetCanPlayHaptic());
  // Taken after the switch is off. The gain and the hit that follow must leave it unchanged.
  const std::size_t before = host.Vibrations().size();
  stack->GiveCurrency(*wood, 3);
  player->GrindHit();
  Frames(30);
  EXPECT_EQ(host.Vibrations().size(), before);
  settings->m_VibrationButton->Click();
  player->GrindHit();
  Frames(30);
  // Exactly one more: the new hit is felt, and the requests made while the switch was off were not
  // kept for later.
  EXPECT_EQ(host.Vibrations().size(), before + 1);
}

TEST_F(FeedbackOnPlanetTest, PictureOfARewardRowTheBagFullTextAndTheShipMarker) {
  stack->GiveCurrency(*wood, 5);
  BagManager::Instance()->OnSellEverythingButton(glm::vec3(270, 250, 0));
  stack->PlayBagFullEffect();
  // The sale, the reward row and the text are started just before the shot, so they are still on
  // screen when the picture is taken.
  const testing_support::OffscreenShot shot = testing_support::ShootOffscreen(world, "feedback_planet1", 24);
  if (shot.NoContext()) GTEST_SKIP() << "no offscreen GL context here";
  ASSERT_EQ(shot.status, 0);
  ASSERT_TRUE(shot.image);
  const eng::Image& image = *shot.image;
  // Counts the pixels close to a colour in a band of rows (from the top).
  auto count = [&](glm::vec3 _Colour, int _Top, int _Bottom) {
    // A pixel counts when its colour lies within 0.12 of the wanted one in RGB space; alpha is
    // dropped. `_Top` is included and `_Bottom` is not.
    int n = 0;
    for (int y = _Top; y < _Bottom; ++y)
      for (int x = 0; x < image.width; ++x)
        if (glm::distance(glm::vec3(image.Pixel(x, y)), _Colour) < 0.12f) ++n;
    return n;
  };
  // The marker's yellow and the row's gold are about 0.136 apart, more than the 0.12 allowed, so a
  // pixel of the exact yellow does not count as gold. The bands of rows keep the search near where
  // each effect is expected.
  EXPECT_GT(count({1.0f, 0.85f, 0.29f}, 200, 360), 30) << "the marker's yellow arrow near the top, under the mission panel";
  EXPECT_GT(count({1.0f, 0.42f, 0.35f}, 200, 760), 30) << "the red bag-full text above the astronaut";
  EXPECT_GT(count({1.0f, 0.89f, 0.42f}, 200, 900), 30) << "the gold \"+N\" of the reward row";
}

}  // namespace
}  // namespace game
