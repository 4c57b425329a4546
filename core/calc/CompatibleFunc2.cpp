// SPDX-License-Identifier: MIT
#include "core/calc/CompatibleFunc2.h"

#include "core/calc/ConversionError.h"

#include <charconv>

namespace {

// Length in bytes of the UTF-8 character that starts with `lead`, so that an error message
// quotes a whole character rather than a broken byte.
std::size_t Utf8CharLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::string_view withoutPlusSign(std::string_view text)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

std::optional<std::int32_t> tryStrToInt(std::string_view text)
{
    text = withoutPlusSign(text);
    std::int32_t value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

std::int32_t strToInt(std::string_view text)
{
    if (const auto value = tryStrToInt(text))
        return *value;
    throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
}

std::int32_t BinToInt(std::string_view text)
{
    // Every character must be a one-character integer text, the leading ones included, even
    // though only the last 32 carry weight.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8CharLength(static_cast<unsigned char>(text[i]));
        strToInt(text.substr(i, length));
        i += length;
    }

    std::uint32_t sum = 0;
    std::int32_t k = 0;
    for (auto it = text.rbegin(); it != text.rend() && k < 32; ++it, ++k) {
        const auto digit = static_cast<std::uint32_t>(*it - '0');
        const auto weight = static_cast<std::uint32_t>(static_cast<std::uint64_t>(IntPower(2, k)));
        sum += digit * weight;
    }
    return static_cast<std::int32_t>(sum);
}

std::int64_t IntPower(std::int32_t base, std::int32_t exponent)
{
    if (base == 0 && exponent == 0)
        return 0;
    // Square-and-multiply modulo 2^64 gives the same bits as multiplying `exponent` times.
    std::uint64_t result = 1;
    auto factor = static_cast<std::uint64_t>(static_cast<std::int64_t>(base));
    for (auto e = static_cast<std::uint32_t>(exponent > 0 ? exponent : 0); e != 0; e >>= 1) {
        if (e & 1U)
            result *= factor;
        factor *= factor;
    }
    return static_cast<std::int64_t>(result);
}
