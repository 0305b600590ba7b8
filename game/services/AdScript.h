#pragma once
// Header only: the command line's checks use it without linking the game.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/PrintableText.h"
#include "game/services/AdPresenter.h"

namespace game::services {

// An advert script as the command line gives it: "watch,close,fail", each advert in turn watched
// to the end, closed early or failed. Malformed (an empty or unknown word): nullopt and what is
// wrong.
inline std::optional<std::vector<AdOutcome>> ParseAdScript(std::string_view text, std::string& error) {
  std::vector<AdOutcome> outcomes;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view word = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (word == "watch") outcomes.push_back(AdOutcome::Finished);
    else if (word == "close") outcomes.push_back(AdOutcome::ClosedEarly);
    else if (word == "fail") outcomes.push_back(AdOutcome::Failed);
    else {
      error = "each advert is watch, close or fail (found '" + eng::PrintableText(std::string(word)) + "')";
      return std::nullopt;
    }
    if (comma == std::string_view::npos) return outcomes;
    start = comma + 1;
  }
}

}  // namespace game::services
