/*
 * Runs the player's stack against real receivers, frame by frame, and checks the timing, the size
 * and the sum of what it hands over. A test builds the scene, fills the stack, makes a receiver
 * and calls GiveCurrency on it; that call starts a payment which the following frames carry on.
 * MakeNeed supplies a need, Watch drives the frames and records the changes of its paid count, and
 * Chunks keeps just their sizes. The world, the stack and the currency kinds come from the base
 * fixture and are shared by the helpers and tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/zones/CurrencyZone_Dropable.h"
#include "tests/game/player/PlayerStackTestSupport.h"

namespace game {
namespace {

// The astronaut's stack paying real receivers: the pace and size of the chunks, and that nothing is
// paid that is not carried or not wanted.
class NeedPaymentTest : public testing_support::PlayerStackTest {
 protected:
  NeedCurrency& MakeNeed(const std::string& name, const CurrencyData* kind, int count) {
    NeedCurrency* need;
    {
      // The list is filled while the batch is open, so the need already has its kind and count
      // when its creation completes at the closing brace.
      eng::World::CreationBatch batch(world);
      eng::Object& object = world.CreateObject(name);
      object.GetTransform().SetPosition({0, 0, -3});
      need = &object.AddComponent<NeedCurrency>();
      need->m_Needs.push_back({.m_Data = kind, .m_Count = count});
    }
    need->SetEnabled(true);
    return *need;
  }

  // The paid amount each time it changed, with the time it changed.
  struct Step {
    double time;
    int chunk;
  };
  // Reads the first need before each frame, so a step carries the time at which the change was
  // noticed, and a payment made by the very last frame is not recorded. Whatever was paid before
  // the call is the starting count, not a step.
  std::vector<Step> Watch(const NeedCurrency& need, float seconds, float dt = 0.01f) {
    std::vector<Step> steps;
    int last = need.GetNeeds()[0].GetGivenCount();
    // Multiplying the index avoids the rounding drift of a summed time.
    for (int i = 0; i * dt < seconds; ++i) {
      const int now = need.GetNeeds()[0].GetGivenCount();
      if (now != last) steps.push_back({world.GetTime().Now(), now - last});
      last = now;
      Frame(dt);
    }
    return steps;
  }
  static std::vector<int> Chunks(const std::vector<Step>& steps) {
    std::vector<int> chunks;
    for (const Step& s : steps) chunks.push_back(s.chunk);
    return chunks;
  }
};

TEST_F(NeedPaymentTest, ANeedIsPaidInChunksOfATenthThenSingleUnitsEveryFiftiethOfASecond) {
  struct Case {
    int carried;
    std::vector<int> chunks;
  };
  // With 100 asked a chunk is 10. From 37 carried, three chunks leave 7, too few for a fourth, so
  // seven single units follow.
  const Case cases[] = {
      {100, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
      {37, {10, 10, 10, 1, 1, 1, 1, 1, 1, 1}},
      {5, {1, 1, 1, 1, 1}},  // less than a chunk carried: single units
  };
  int n = 0;
  for (const Case& c : cases) {
    Build();
    stack->GiveCurrency(*fish, c.carried);
    NeedCurrency& need = MakeNeed("Hut_" + std::to_string(n++), fish, 100);
    stack->GiveCurrency(need);
    const int first = need.GetNeeds()[0].GetGivenCount();  // the first chunk goes at once
    std::vector<Step> steps = Watch(need, 1.0f);
    std::vector<int> chunks = Chunks(steps);
    // The first payment happened inside GiveCurrency, before Watch took its starting count, so it
    // is put back in front.
    chunks.insert(chunks.begin(), first);
    EXPECT_EQ(chunks, c.chunks) << c.carried << " carried";
    for (std::size_t i = 1; i < steps.size(); ++i) {
      // Changes are seen only at 0.01 s frames, so a gap may run one frame over 0.05 s; the small
      // remainders absorb rounding.
      EXPECT_GE(steps[i].time - steps[i - 1].time, 0.05 - 1e-6) << c.carried << " carried, chunk " << i;
      EXPECT_LE(steps[i].time - steps[i - 1].time, 0.05 + 0.011) << c.carried << " carried, chunk " << i;
    }
    EXPECT_EQ(stack->GetCurrencyCount(*fish), 0);
    EXPECT_EQ(need.GetNeeds()[0].GetGivenCount(), c.carried);
    // The next case calls Build again, so this one's player and level are removed first.
    world.Destroy(*playerObject);
    world.Destroy(*levelObject);
    Close();
  }
}

TEST_F(NeedPaymentTest, TheLastChunkNeverExceedsWhatTheNeedStillAsks) {
  Build();
  stack->GiveCurrency(*fish, 50);
  NeedCurrency& need = MakeNeed("Well", fish, 23);  // chunks of 2, then what is left
  stack->GiveCurrency(need);
  Watch(need, 1.5f);
  EXPECT_TRUE(need.IsValidated());
  // Eleven chunks of 2 make 22, so the twelfth must shrink to 1. A full one would give 24 and
  // leave 26 carried.
  EXPECT_EQ(need.GetNeeds()[0].GetGivenCount(), 23);
  EXPECT_EQ(stack->GetCurrencyCount(*fish), 27);
}

TEST_F(NeedPaymentTest, TwoReceiversPaidAtOnceShareWhatIsCarriedAndLoseNothing) {
  Build();
  stack->GiveCurrency(*fish, 40);
  NeedCurrency& left = MakeNeed("Left", fish, 30);
  // Together they ask for 60 against 40 carried, so the stack runs out before both are filled.
  NeedCurrency& right = MakeNeed("Right", fish, 30);
  stack->GiveCurrency(left);
  stack->GiveCurrency(right);
  for (int i = 0; i < 200; ++i) {
    Frame(0.01f);
    ASSERT_GE(stack->GetCurrencyCount(*fish), 0);
    // Holds after each frame: a unit leaves the stack and counts as given in the same frame, never
    // in between.
    ASSERT_EQ(stack->GetCurrencyCount(*fish) + left.GetNeeds()[0].GetGivenCount() + right.GetNeeds()[0].GetGivenCount(), 40);
  }
  EXPECT_EQ(stack->GetCurrencyCount(*fish), 0);
}

TEST_F(NeedPaymentTest, AnInputZoneCostsOneCarriedUnitPerPlacedUnit) {
  Build();
  stack->m_NbCurrencyGivenMax = 2;  // six free places would make chunks of 3
  stack->GiveCurrency(*wood, 20);
  CurrencyZone_Dropable* zone;
  {
    eng::World::CreationBatch batch(world);
    eng::Object& object = world.CreateObject("Furnace");
    zone = &object.AddComponent<CurrencyZone_Dropable>();
    zone->m_SaveKey = "Input";
    zone->m_CurrencyType = wood;
    for (int i = 0; i < 6; ++i) zone->m_SpotTrs.emplace_back(&world.CreateObject("Place" + std::to_string(i), &object));
  }
  stack->GiveCurrency(*zone);
  for (int i = 0; i < 300; ++i) Frame(0.01f);
  // Six places take 6 of the 20 units and leave 14; the rest of the 3 seconds must not take more.
  EXPECT_EQ(zone->GetCurrencyAmount(*wood), 6);
  EXPECT_EQ(zone->GetSavedCount(), 6);
  EXPECT_EQ(stack->GetCurrencyCount(*wood), 14);
}

}  // namespace
}  // namespace game
