#pragma once
// Stand-in for the warning kinds until the warning mechanism is merged.
#include <cstdint>
namespace tolva {
enum class Warning : uint8_t { hiPrefix, forwardCondition, bank, bankWrap };
}
