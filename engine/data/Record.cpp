#include "engine/data/Record.h"

namespace eng {
Record::~Record() = default;
}  // namespace eng
