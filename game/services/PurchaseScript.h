#pragma once
// Header only: the command line's checks use it without linking the game.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/PrintableText.h"
#include "game/services/PurchaseConfirmer.h"

namespace game::services {

// A purchase script as the command line gives it: "approve,decline,fail", each payment in turn
// approved, cancelled by the player or refused by the payment. Malformed (an empty or unknown
// word): nullopt and what is wrong.
inline std::optional<std::vector<PurchaseDecision>> ParsePurchaseScript(std::string_view text, std::string& error) {
  std::vector<PurchaseDecision> decisions;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view word = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (word == "approve") decisions.push_back(PurchaseDecision::Approve);
    else if (word == "decline") decisions.push_back(PurchaseDecision::Decline);
    else if (word == "fail") decisions.push_back(PurchaseDecision::Fail);
    else {
      error = "each purchase is approve, decline or fail (found '" + eng::PrintableText(std::string(word)) + "')";
      return std::nullopt;
    }
    if (comma == std::string_view::npos) return decisions;
    start = comma + 1;
  }
}

}  // namespace game::services
