#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Finds the candidate closest to a misspelt name, for "did you mean" in data errors. Returns an
// empty string when nothing is close enough to be a plausible typo.
std::string SuggestName(std::string_view name, const std::vector<std::string>& candidates);
// " (did you mean 'X'?)" or an empty string.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace eng
