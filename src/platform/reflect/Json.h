#pragma once

#include <nlohmann/json.hpp>

namespace esc {
using Json = nlohmann::json;
}
