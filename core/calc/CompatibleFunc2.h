// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Small numeric helpers the calculator runs on. Integers are two's complement and wrap
// (computed in unsigned arithmetic, so wrapping is defined).

// std::from_chars reads a leading "-" but not a "+": the text without one leading "+", so
// that "+5" reads as 5 while "+-5" and "++5" stay invalid.
std::string_view withoutPlusSign(std::string_view text);

// Decimal text of a signed 32-bit integer: optional sign, then one or more digits, nothing else.
std::optional<std::int32_t> tryStrToInt(std::string_view text);

// As tryStrToInt, but raises ConversionError "'<text>' is not a valid integer value".
std::int32_t strToInt(std::string_view text);

// Reads a digit text with weights 1, 2, 4, ... from its last character on; digits above 1
// are not refused, characters before the last 32 add nothing and the sum wraps at 32 bits.
// Empty text gives 0; a character that is not a decimal digit raises ConversionError.
std::int32_t BinToInt(std::string_view text);

// base to the power exponent in 64-bit arithmetic that wraps. 0^0 is 0; an exponent of
// 0 or less otherwise gives 1.
std::int64_t IntPower(std::int32_t base, std::int32_t exponent);
