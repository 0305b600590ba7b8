#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/ui/Fader.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/world/level/Level.h"
#include "game/economy/needs/INeedCurrency.h"
#include "game/player/PlayerStack.h"
#include "game/player/PlayerUI.h"
#include "game/economy/zones/ICollectCurrency.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game::testing_support {

// A receiver with one want per kind. It credits a unit like a structure's need (the whole amount,
// when it fits) or, as an input zone does, one unit per call whatever the amount says.
class FakeNeed : public eng::Component, public INeedCurrency {
 public:
  struct Want {
    const CurrencyData* kind;
    int needed;
  };
  std::vector<Want> m_Wants;
  bool m_OneUnitPerCall = false;
  std::vector<int> m_Received;  // the amount each unit stood for, in order
  int m_Credited = 0;           // what was actually credited

  Want* Find(const CurrencyData& _Kind) {
    for (Want& w : m_Wants)
      if (w.kind == &_Kind) return &w;
    return nullptr;
  }
  const Want* Find(const CurrencyData& _Kind) const { return const_cast<FakeNeed*>(this)->Find(_Kind); }

  bool CanGiveCurrency() const override {
    for (const Want& w : m_Wants)
      if (w.needed > 0) return true;
    return false;
  }
  bool CanGiveCurrency(const CurrencyData& _Kind) const override { return GetCurrencyNeededAmount(_Kind) > 0; }
  bool CanGiveCurrency(const CurrencyData& _Kind, int _Amount) const override {
    return GetCurrencyNeededAmount(_Kind) >= _Amount;
  }
  int GetCurrencyNeededAmount(const CurrencyData& _Kind) const override {
    const Want* w = Find(_Kind);
    return w ? w->needed : 0;
  }
  void GiveCurrency(Currency& _Unit, int _Amount) override {
    m_Received.push_back(_Amount);
    if (Want* w = Find(*_Unit.m_CurrencyData)) {
      const int credit = m_OneUnitPerCall ? 1 : (_Amount <= w->needed ? _Amount : 0);
      w->needed -= credit;
      m_Credited += credit;
    }
    _Unit.Destroy();
  }
};

// A provider (a machine's output) holding a number of units of one kind, made on demand.
class FakeProvider : public eng::Component, public ICollectCurrency {
 public:
  const CurrencyData* m_Kind = nullptr;
  int m_Count = 0;
  int m_Picked = 0;

  bool HasCurrency() const override { return m_Count > 0; }
  Currency* PickCurrency() override {
    if (m_Count <= 0 || !m_Kind || !m_Kind->m_Template) return nullptr;
    eng::Object* o = GetWorld().Instantiate(*m_Kind->m_Template, GetTransform().Position(), glm::quat(1, 0, 0, 0));
    if (!o) return nullptr;
    Currency* unit = o->GetComponent<Currency>();
    unit->m_CurrencyData = m_Kind;
    --m_Count;
    ++m_Picked;
    return unit;
  }
};

// Currency kinds, a planet that lists some of them, a save store and an astronaut with a stack
// and its bars, built like the game scene builds them.
class PlayerStackTest : public SaveTest {
 protected:
  PlayerStackTest() {
    eng::DataErrors errors;
    unitTemplate = library.AddTemplate("unit", R"({"name": "Unit", "components": [{"type": "Currency"}]})", errors);
    fullText = library.AddTemplate("full_text", R"({"name": "BagFullText"})", errors);
    sellText = library.AddTemplate("sell_text", R"({"name": "SellResourceText"})", errors);
    EXPECT_TRUE(unitTemplate && fullText && sellText);
    money = Kind("Money", {.soft = true});
    ticket = Kind("RVTicket", {.hard = true});
    diamond = Kind("Diamond", {.hard = true});
    wood = Kind("Wood", {.inBag = true, .losable = true, .sellable = true, .price = 2});
    gold = Kind("Gold", {.inBag = true, .losable = true, .sellable = true, .price = 5});
    fish = Kind("Fish", {.inBag = false, .losable = false});
    planetKinds = {wood, gold, fish, diamond};
  }

  struct Flags {
    bool soft = false, hard = false, inBag = false, losable = false, sellable = false;
    int price = 0;
  };
  CurrencyData* Kind(const std::string& key, Flags flags) {
    auto data = std::make_unique<CurrencyData>();
    data->m_SaveKey = key;
    data->m_Template = unitTemplate;
    data->m_IsSoftCurrency = flags.soft;
    data->m_IsHardCurrency = flags.hard;
    data->m_IsInBag = flags.inBag;
    data->m_IsLosable = flags.losable;
    data->m_CanBeSold = flags.sellable;
    data->m_SellingPrice = flags.price;
    kinds.push_back(std::move(data));
    return kinds.back().get();
  }

  // The game scene: save store, planet, astronaut. The planet's kinds are loaded as on entering GAME.
  PlayerStack& Build(bool loadPlanet = true) {
    {
      eng::World::CreationBatch batch(world);
      SaveManager& save = Open();
      save.m_DefaultSCValue = 50;
      save.m_DefaultHCValue = 7;
      levelObject = &world.CreateObject("Level");
      level = &levelObject->AddComponent<Level>();
      level->m_LevelCurrencies = planetKinds;
      playerObject = &world.CreateObject("Player");
      playerObject->GetTransform().SetPosition({10, 0, 0});
      eng::Object& bars = world.CreateObject("PlayerUI", playerObject);
      eng::Object& life = world.CreateObject("Life", &bars);
      lifeGroup = &life.AddComponent<eng::ui::Fader>();
      lifeFill = &world.CreateObject("Fill", &life).AddComponent<eng::ui::UiImage>();
      eng::Object& bag = world.CreateObject("Bag", &bars);
      bagGroup = &bag.AddComponent<eng::ui::Fader>();
      bagText = &world.CreateObject("Counter", &bag).AddComponent<eng::ui::Label>();
      bagAlert = &world.CreateObject("Full", &bag);
      ui = &bars.AddComponent<PlayerUI>();
      ui->m_LifeCanvasGroup.Reset(lifeGroup);
      ui->m_LifeFill.Reset(lifeFill);
      ui->m_BagCanvasGroup.Reset(bagGroup);
      ui->m_BagCounterText.Reset(bagText);
      ui->m_BagFullAlertGo.Reset(bagAlert);
      ui->m_DisplayDuration = 0.1f;
      ui->m_LifeDelay = 1;
      ui->m_BagDelay = 1;
      stack = &playerObject->AddComponent<PlayerStack>();
      stack->m_MoneyData = money;
      stack->m_RVTicketData = ticket;
      stack->m_PlayerUI.Reset(ui);
      stack->m_BagFullEffect = fullText;
      stack->m_SellResourceEffect = sellText;
      stack->m_AnimDuration = 0.2f;
      stack->m_NbCurrencyGivenMax = 10;
    }
    if (loadPlanet) stack->LoadStack();
    return *stack;
  }

  // The game scene goes (storing the save on its way out) and is built again from storage.
  PlayerStack& Rebuild(bool loadPlanet = true) {
    world.Destroy(*playerObject);
    world.Destroy(*levelObject);
    Close();
    return Build(loadPlanet);
  }

  // A unit lying in the world.
  Currency& Unit(const CurrencyData* kind, glm::vec3 position = {0, 0, 0}) {
    eng::Object* o = world.Instantiate(*unitTemplate, position, glm::quat(1, 0, 0, 0));
    Currency* unit = o->GetComponent<Currency>();
    unit->m_CurrencyData = kind;
    return *unit;
  }

  // Runs frames until the routines have had `seconds` of game time.
  void RunSeconds(float seconds, float dt = 1.0f / 60) { Frames(static_cast<int>(seconds / dt) + 1, dt); }

  eng::DataLibrary library;
  const eng::Template* unitTemplate = nullptr;
  const eng::Template* fullText = nullptr;
  const eng::Template* sellText = nullptr;
  std::vector<std::unique_ptr<CurrencyData>> kinds;
  CurrencyData *money, *ticket, *diamond, *wood, *gold, *fish;
  std::vector<const CurrencyData*> planetKinds;

  eng::Object* levelObject = nullptr;
  Level* level = nullptr;
  eng::Object* playerObject = nullptr;
  PlayerStack* stack = nullptr;
  PlayerUI* ui = nullptr;
  eng::ui::Fader* lifeGroup = nullptr;
  eng::ui::UiImage* lifeFill = nullptr;
  eng::ui::Fader* bagGroup = nullptr;
  eng::ui::Label* bagText = nullptr;
  eng::Object* bagAlert = nullptr;
};

}  // namespace game::testing_support
