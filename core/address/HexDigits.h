// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Hexadecimal digits as IPv6 texts, MAC addresses and ip6.arpa names write them: lower case.

inline constexpr char HexDigits[] = "0123456789abcdef";

// The value of a digit in either case, or nothing.
inline std::optional<unsigned> hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

// The low `digits` digits of `value`, leading zeros included.
inline void appendHex(std::string &out, std::uint64_t value, int digits)
{
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += HexDigits[value >> shift & 0xFU];
}
