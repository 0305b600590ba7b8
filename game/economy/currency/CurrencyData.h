#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/data/Record.h"

namespace eng {
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// One currency kind as the designers describe it (wood, metal, the soft currency...): its save
// key, icon, unit template, flags and prices. Records of data/records/Currencies; amounts owned by
// the player are plain integers per kind, kept by the carried stack and the save store.
class CurrencyData : public eng::Record {
 public:
  // Identity of the kind: the carried amount is saved under it. Compared by value by a few rules
  // ("Diamond", "Wood", "Gold" for chests, "Metal" for the no-metal switch).
  std::string m_SaveKey;
  // The sprite name of the kind's icon (also what rich texts insert for the kind).
  std::string m_Icon;
  // The unit shown in the world: a template whose root carries a Currency.
  const eng::Template* m_Template = nullptr;
  bool m_IsSoftCurrency = false;  // money; kept in the player file
  bool m_IsHardCurrency = false;  // premium; kept in the player file
  bool m_IsInBag = false;         // takes room in the bag
  bool m_IsLosable = false;       // can be cleared from the carried stack (selling)
  bool m_CanBeSold = false;       // offered at the selling desk
  int m_SellingPrice = 0;         // soft currency paid per unit sold
  bool m_HasChest = false;        // a rewarded chest of this kind may be offered
  int m_ChestReward = 0;          // chest base amount for kinds without a remote amount
  glm::vec4 m_WorkerSuitColor{1};
  glm::vec4 m_WorkerTopColor{1};
  glm::vec4 m_WorkerEmissiveColor{0, 0, 0, 1};
  int m_MinToolLevel = 0;                          // lowest grind level that may harvest the kind
  const eng::Template* m_FishingTemplate = nullptr;  // hung on the fishing rod; may be absent

  static void BindFields(eng::Fields<CurrencyData>& f);

  // The amount a chest of this kind gives: the base (remote value for Diamond, Wood and Gold, the
  // record's own amount otherwise) times the saved chest multiplier, rounded half to even and kept
  // within [0, INT32_MAX].
  int GetChestReward() const;
  // The base amount before the multiplier.
  int GetChestBaseAmount() const;
  // The rounding rule of GetChestReward for a given base and multiplier.
  static int ComputeChestReward(int _Base, double _Multiplier);

  // A planet resource: neither soft nor hard, kept in the level file and lost with the planet.
  bool IsPlanetResource() const { return !m_IsSoftCurrency && !m_IsHardCurrency; }
};

}  // namespace game
