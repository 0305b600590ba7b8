/*
 * Converts product types to their names and back, with ProductTypeName as the single source of the
 * spelling.
 */
#include "game/services/Store.h"

namespace game::services {

const char* ProductTypeName(ProductType type) {
  switch (type) {
    case ProductType::CONSUMABLE: return "CONSUMABLE";
    case ProductType::NON_CONSUMABLE: return "NON_CONSUMABLE";
    case ProductType::SUBSCRIPTION: return "SUBSCRIPTION";
    case ProductType::UNKNOWN_MANAGED: return "UNKNOWN_MANAGED";
  }
  return "?";
}

std::optional<ProductType> ProductTypeFromName(std::string_view name) {
  // A new type must be added to this list too, or its name gives nullopt. Matching is exact and
  // case-sensitive.
  for (ProductType t : {ProductType::CONSUMABLE, ProductType::NON_CONSUMABLE, ProductType::SUBSCRIPTION,
                        ProductType::UNKNOWN_MANAGED})
    if (name == ProductTypeName(t)) return t;
  return std::nullopt;
}

}  // namespace game::services
