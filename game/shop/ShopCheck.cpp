/*
 * Compares the shop's packs with the store catalogue and reports each product id the catalogue
 * does not list. The packs come from the data library and the catalogue from a JSON file beside
 * them. Findings go into the shared error list under the record's file and field. The registration
 * at the end runs the same check as part of the data checks.
 */
#include "game/shop/ShopCheck.h"

#include <algorithm>

#include "engine/data/DataCheck.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "game/services/LocalStore.h"
#include "game/shop/IAPData.h"
#include "game/shop/IAPData_Subscription.h"

namespace game {

bool ShopCheck::Check(const eng::DataLibrary& _Library, eng::DataErrors& _Errors) {
  // _Errors may already hold other checks' findings, so success means that the count did not grow
  // here, not that the list is empty.
  const std::size_t before = _Errors.Count();
  const auto packs = _Library.LoadAll<IAPData>(c_Folder);
  // Without packs the check passes before the catalogue is touched, so data without a shop needs
  // no catalogue file.
  if (packs.empty()) return true;
  const auto catalogueFile = _Library.Dir() / "store" / "catalogue.json";
  std::vector<services::SimulatedProduct> catalogue;
  try {
    catalogue = services::LocalStore::ReadCatalogue(catalogueFile);
  } catch (const std::exception& e) {
    // An unreadable catalogue is reported once and ends the check; going on with an empty list
    // would report every pack as unsold.
    _Errors.Add(_Library.DisplayPath(catalogueFile), "", e.what());
    return false;
  }
  const auto sold = [&](const std::string& _Id) {
    return std::any_of(catalogue.begin(), catalogue.end(), [&](auto& p) { return p.id == _Id; });
  };
  for (const IAPData* pack : packs) {
    const std::string file = _Library.RecordFile(pack->Id());
    // A subscription is sold through its options, so its own m_BundleID is not looked up. The path
    // counts from 0: the second option is "/m_SubData/1/m_BundleId".
    if (const auto* sub = dynamic_cast<const IAPData_Subscription*>(pack)) {
      if (sub->m_SubData.empty()) _Errors.Add(file, "/m_SubData", "a subscription without options cannot be bought");
      for (std::size_t i = 0; i < sub->m_SubData.size(); ++i)
        if (!sold(sub->m_SubData[i].m_BundleId))
          _Errors.Add(file, "/m_SubData/" + std::to_string(i) + "/m_BundleId",
                      "the store catalogue has no product \"" + sub->m_SubData[i].m_BundleId + "\"");
    } else if (!sold(pack->m_BundleID)) {
      _Errors.Add(file, "/m_BundleID", "the store catalogue has no product \"" + pack->m_BundleID + "\"");
    }
  }
  return _Errors.Count() == before;
}

namespace {
const eng::DataCheck::Registration s_CheckShop("shop", [](const eng::DataLibrary& _Library, eng::DataErrors& _Errors) {
  ShopCheck::Check(_Library, _Errors);
});
}  // namespace

}  // namespace game
