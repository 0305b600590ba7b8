#pragma once
#include <functional>
#include <string>

#include "engine/data/DataError.h"

namespace eng {

class DataLibrary;

// The one check of a data folder, run by the data checker and by the game before it starts:
// every record and template as loaded, every template and scene built in a scratch world (every
// object, field and reference, discarded before any component hook runs), then the whole-data
// checks the game adds (a planet's level as a whole, for one). Both callers report the same
// lines, so the game never starts on data the checker rejects, and the checker rejects nothing
// the game would run.
class DataCheck {
 public:
  using WholeCheck = std::function<void(const DataLibrary&, DataErrors&)>;

  // Every problem of the loaded library, in a stable order.
  static DataErrors Run(const DataLibrary& library);

  // Adds a check of the data as a whole; run after the per-file checks, in the order added.
  static void Add(std::string name, WholeCheck check);

  // Adds a check from a static initialiser: `static DataCheck::Registration r("levels", Fn);`.
  struct Registration {
    Registration(std::string name, WholeCheck check) { Add(std::move(name), std::move(check)); }
  };
};

}  // namespace eng
