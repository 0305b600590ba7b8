#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

// Small list helpers shared by the game: exchanging two entries and the in-place shuffle used to
// pick random candidates. Bad input is logged and leaves the list as it was.
class ExtensionMethodsList {
 public:
  // Exchanges two entries. False (after logging) for an absent list or an index outside it.
  template <class T>
  static bool Swap(std::vector<T>* _List, int _FirstIndex, int _SecondIndex) {
    if (!_List) {
      LogError("Can't swap indexes, the list is null");
      return false;
    }
    const int count = static_cast<int>(_List->size());
    if (_FirstIndex < 0 || _SecondIndex < 0 || _FirstIndex >= count || _SecondIndex >= count) {
      const int worst = BadIndex(_FirstIndex, _SecondIndex, count);
      LogError("Can't swap indexes, the list is out of range : " + std::to_string(worst) + " > " + std::to_string(count));
      return false;
    }
    using std::swap;
    swap((*_List)[static_cast<std::size_t>(_FirstIndex)], (*_List)[static_cast<std::size_t>(_SecondIndex)]);
    return true;
  }

  // For each index i in order, exchanges entry i with an entry drawn uniformly from the whole list.
  // This simple walk does not give every order the same chance; callers only need variety.
  template <class T>
  static void Shuffle(std::vector<T>* _List, eng::Random& _Random) {
    if (!_List) {
      LogError("Can't shuffle, the list is null");
      return;
    }
    const int count = static_cast<int>(_List->size());
    for (int i = 0; i < count; ++i) Swap(_List, i, _Random.Range(0, count));
  }

 private:
  static void LogError(const std::string& _Text);
  // The index named in the out-of-range message: a negative one, else the larger.
  static int BadIndex(int _First, int _Second, int _Count);
};

}  // namespace game
