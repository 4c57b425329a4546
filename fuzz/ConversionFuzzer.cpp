// SPDX-License-Identifier: MIT
// The three conversions on arbitrary bytes: nothing but ConversionError may come out of
// them, and what they return must agree with plain integer arithmetic.

#include "core/calc/CompatibleFunc2.h"
#include "core/calc/ConversionError.h"
#include "core/calc/UnitNewMath2.h"
#include "reference/SubnetReference.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// Feeds each fuzzer input to DecToBin8, BinToInt and IntPower and compares what they return with
// values worked out here in wider or unsigned arithmetic. The two text checks accept a
// ConversionError only where the reading done here finds no valid number. A wrong result aborts
// the process, which is how the fuzzer learns of a failure. The checks share no state, so their
// order does not matter.
void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of a plain integer text (optional sign, digits) that fits 64 bits, read the
// long way.
std::optional<__int128> integerValue(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    __int128 value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping above 2^64 keeps the 128-bit value from overflowing on long texts: it is at
        // most 10 * 2^64 + 9 when tested. The exact range, -2^63 to 2^63 - 1, is applied after the
        // sign.
        if (value > (__int128{1} << 64))
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < -(__int128{1} << 63) || value >= (__int128{1} << 63))
        return std::nullopt;
    return value;
}

void checkDecToBin8(std::string_view text)
{
    const auto integer = integerValue(text);
    std::string group;
    try {
        group = DecToBin8(text);
    } catch (const ConversionError &) {
        require(!integer); // every 64-bit integer text converts
        return;
    }
    require(group.empty() == text.empty());
    require(group.empty() ||
            (group.size() == 8 && group.find_first_not_of("01") == std::string::npos));
    // The group is the low eight bits in two's complement: -1 gives 11111111 and 256 gives
    // 00000000.
    if (integer)
        require(group == reference::bits8(static_cast<std::uint32_t>(
                             static_cast<std::uint64_t>(*integer) & 0xFF)));
}

void checkBinToInt(std::string_view text)
{
    bool digitsOnly = true;
    for (const char c : text)
        digitsOnly = digitsOnly && isDigit(c);
    std::int32_t value = 0;
    try {
        value = BinToInt(text);
    } catch (const ConversionError &) {
        require(!digitsOnly);
        return;
    }
    require(digitsOnly);
    std::uint32_t expected = 0;
    // Each digit from 0 to 9 weighs a power of two, so "12" is 2 + 1 * 2 = 4. Only the last 32
    // digits count, and an empty text gives 0.
    for (std::size_t k = 0; k < 32 && k < text.size(); ++k)
        expected += static_cast<std::uint32_t>(text[text.size() - 1 - k] - '0') << k;
    require(static_cast<std::uint32_t>(value) == expected);
}

void checkIntPower(const std::uint8_t *data, std::size_t size)
{
    if (size < 8)
        return;
    std::int32_t base = 0, exponent = 0;
    std::memcpy(&base, data, 4);
    std::memcpy(&exponent, data + 4, 4);
    const std::int64_t power = IntPower(base, exponent);
    // IntPower has already run, so large exponents are still exercised; only the comparison is
    // skipped, which bounds the loop below.
    if (exponent > 4096)
        return;
    std::uint64_t expected = 1;
    for (std::int32_t i = 0; i < exponent; ++i)
        expected *= static_cast<std::uint64_t>(static_cast<std::int64_t>(base));
    // Zero to the power zero is expected to be 0, while a negative exponent leaves 1 whatever the
    // base.
    if (base == 0 && exponent == 0)
        expected = 0;
    require(static_cast<std::uint64_t>(power) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    checkDecToBin8(text);
    checkBinToInt(text);
    checkIntPower(data, size);
    return 0;
}
