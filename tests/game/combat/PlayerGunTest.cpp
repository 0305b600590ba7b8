// The astronaut's gun: he shoots the nearest registered attacker within his range at his fire rate,
// with bullets from his template that carry his fire power, and each shot is heard; blocked, he holds
// his fire as he is held from harm.
#include "game/player/Player.h"

#include "engine/audio/RecordingAudioOutput.h"
#include "game/combat/Bullet.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "tests/game/combat/CombatTestSupport.h"
#include "tests/game/framework/feedback/FeedbackTestSupport.h"

namespace game {
namespace {

class PlayerGunTest : public testing_support::CombatTest {
 protected:
  // As in the game: an audio output, the effects switched on remotely, and the sound table's shot row.
  void SetUp() override {
    sounds = &testing_support::AddRecordingAudio(world);
    InstallServices({"B_SFX_IMPLEMENTATION=true"});
    CombatTest::SetUp();
    eng::World::CreationBatch batch(world);
    world.CreateObject("SoundManager").AddComponent<SoundManager>().m_Sounds = {testing_support::SoundRow("LaserShot", 0.5f)};
  }
  int Heard(const char* _Clip) const {
    int n = 0;
    for (const auto& e : sounds->Events()) n += e.kind == eng::audio::RecordingAudioOutput::EventKind::Start && e.clip == _Clip;
    return n;
  }
  eng::audio::RecordingAudioOutput* sounds = nullptr;
};

TEST_F(PlayerGunTest, ShootsTheNearestAttackerInRangeAtItsFireRateAndEachShotIsHeard) {
  StartGame();
  player->m_FirePower = 3;
  testing_support::TargetDummy& near = Dummy({0, 0, 4}, 1);
  testing_support::TargetDummy& far = Dummy({0, 0, -5}, 1);
  player->RegisterAttacker(far);
  player->RegisterAttacker(near);
  Seconds(2);
  // 0.4 s between shots over 2 s; the last may still be in flight.
  EXPECT_GE(near.hits, 4);
  EXPECT_LE(near.hits, 6);
  EXPECT_FLOAT_EQ(near.damage, 3.f * static_cast<float>(near.hits));
  EXPECT_EQ(near.lastAttacker, player);
  EXPECT_EQ(far.hits, 0) << "only the nearest is shot";
  const int shots = Heard("LaserShot");
  EXPECT_GE(shots, near.hits);
  EXPECT_LE(shots, near.hits + 1);

  // Beyond the gun's range (6) nobody is shot, and nothing is heard.
  near.GetTransform().SetPosition({0, 0, 8});
  far.GetTransform().SetPosition({0, 0, -8});
  Seconds(0.5f);
  sounds->ClearEvents();
  const int hits = near.hits;
  Seconds(1);
  EXPECT_EQ(near.hits, hits);
  EXPECT_EQ(Heard("LaserShot"), 0);
  EXPECT_TRUE(world.FindAll<Bullet>(false).empty());
}

TEST_F(PlayerGunTest, WhileBlockedHeNeitherShootsNorIsHurtAndFightsOnOnceFreed) {
  StartGame();
  testing_support::TargetDummy& guard = Dummy({0, 0, 4}, 1);
  player->RegisterAttacker(guard);
  player->SetBlocked(true, true);
  Seconds(1.5f);
  player->TakeDamage(&guard, 4);
  EXPECT_EQ(guard.hits, 0);
  EXPECT_EQ(Heard("LaserShot"), 0);
  EXPECT_FLOAT_EQ(player->GetLife(), 10);

  player->SetBlocked(false, true);
  Seconds(1.5f);
  EXPECT_GE(guard.hits, 2);
  EXPECT_GE(Heard("LaserShot"), guard.hits);
  player->TakeDamage(&guard, 4);
  EXPECT_FLOAT_EQ(player->GetLife(), 6);
}

}  // namespace
}  // namespace game
