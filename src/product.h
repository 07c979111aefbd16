#pragma once
// The product's name and the texts of its banner and copyright line.

#include <string_view>

namespace tolva {

inline constexpr std::string_view productName = "Tolva";
inline constexpr std::string_view bannerFamily = " Assembler for i8048/49/50";
inline constexpr std::string_view bannerVersion = " [1.30].";
inline constexpr std::string_view copyrightLine = "Copyright (c) 2026 The Tolva developers";

}  // namespace tolva
