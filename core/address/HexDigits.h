// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// Hexadecimal digits as IPv6 texts, MAC addresses and ip6.arpa names write them: lower case.

inline constexpr char HexDigits[] = "0123456789abcdef";

// The value of each byte as a digit in either case; 16 for any byte that is not a digit. A
// look-up, where comparisons would branch a different way for digits and letters.
inline constexpr std::array<std::uint8_t, 256> HexValues = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(16);
    for (std::uint8_t k = 0; k < 16; ++k) {
        values[static_cast<unsigned char>(HexDigits[k])] = k;
        values[static_cast<unsigned char>("0123456789ABCDEF"[k])] = k;
    }
    return values;
}();

// The value of a digit in either case, or nothing.
inline std::optional<unsigned> hexDigitValue(char c)
{
    const unsigned value = HexValues[static_cast<unsigned char>(c)];
    return value < 16 ? std::optional(value) : std::nullopt;
}

// The low `digits` digits of `value`, leading zeros included.
inline void appendHex(std::string &out, std::uint64_t value, int digits)
{
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += HexDigits[value >> shift & 0xFU];
}
