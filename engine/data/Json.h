#pragma once
// The light declaration of the JSON value type, for headers. Sources that read or build JSON
// include <nlohmann/json.hpp> themselves.
#include <nlohmann/json_fwd.hpp>

namespace eng {
using Json = nlohmann::json;
}
