/*
 * Ranks candidates by an edit distance that ignores letter case and offers the nearest one within
 * a limit that grows with the name.
 */
#include "engine/data/Suggest.h"

#include <algorithm>
#include <cctype>

namespace eng {
namespace {

// tolower is undefined for negative values other than EOF, hence the unsigned cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edit distance where a change of letter case costs nothing: "m_speed" is one step from "m_Speed".
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // One row replaces the full table, so the value up and to the left is saved before it is
    // overwritten.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t up = row[j];
      std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string SuggestName(std::string_view name, const std::vector<std::string>& candidates) {
  // A 12-letter name allows 4 edits, a 3-letter name still 2.
  std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
  std::size_t best = limit + 1;
  std::string found;
  for (auto& c : candidates) {
    std::size_t d = Distance(name, c);
    // Ties go to the alphabetically smaller name, so the candidates' order does not matter.
    if (d < best || (d == best && !found.empty() && c < found)) {
      if (d <= limit) {
        best = d;
        found = c;
      }
    }
  }
  return found;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
  std::string s = SuggestName(name, candidates);
  return s.empty() ? std::string() : " (did you mean '" + s + "'?)";
}

}  // namespace eng
