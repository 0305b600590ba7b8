#pragma once

namespace eng {
class DataErrors;
class DataLibrary;
}  // namespace eng

namespace game {

// The shop's data against the store catalogue (data/store/catalogue.json): every pack's product
// and every subscription option must be sold there, and a subscription needs options. A pack the
// store cannot sell would keep the whole shop inactive.
class ShopCheck {
 public:
  static constexpr const char* c_Folder = "Shop";
  static bool Check(const eng::DataLibrary& _Library, eng::DataErrors& _Errors);
};

}  // namespace game
