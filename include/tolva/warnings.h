#pragma once
// The kinds of warning the assembler gives about code that assembles but may
// not do what its writer meant, with the names that "--no-warn" takes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolva {

enum class Warning : uint8_t { hiPrefix, forwardCondition, bank, bankWrap };

/// The names of the kinds, indexed by the enumeration's value.
inline constexpr std::array<std::string_view, 4> warningNames = {"hi-prefix", "forward-condition", "bank",
                                                                 "bank-wrap"};

/// The kind of that name, or nothing.
constexpr std::optional<Warning> find_warning(std::string_view name) {
    const auto* found = std::find(warningNames.begin(), warningNames.end(), name);
    if (found == warningNames.end()) return std::nullopt;
    return static_cast<Warning>(found - warningNames.begin());
}

/// A set of warning kinds, such as the ones turned off.
class WarningSet {
  public:
    void add(Warning kind) { bits = static_cast<uint8_t>(bits | bit_of(kind)); }
    bool contains(Warning kind) const { return (bits & bit_of(kind)) != 0; }

  private:
    static constexpr uint8_t bit_of(Warning kind) { return static_cast<uint8_t>(1u << static_cast<unsigned>(kind)); }
    uint8_t bits = 0;
};
static_assert(warningNames.size() <= 8, "WarningSet keeps one bit a kind in a byte");

}  // namespace tolva
