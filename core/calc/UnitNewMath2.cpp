// SPDX-License-Identifier: MIT
#include "core/calc/UnitNewMath2.h"

#include "core/calc/CompatibleFunc2.h"
#include "core/calc/ConversionError.h"

#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsIntegerText(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

[[noreturn]] void Fail(std::string_view text, const char *reason)
{
    throw ConversionError("'" + std::string(text) + "' " + reason);
}

// The text's value truncated toward zero. Integer text is read exactly; anything else goes
// through a double, which must be finite and inside the 64-bit range before it is cast.
std::int64_t TruncatedValue(std::string_view original)
{
    const std::string_view text = withoutPlusSign(Trimmed(original));
    const char *end = text.data() + text.size();

    if (IsIntegerText(text)) {
        std::int64_t value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec == std::errc{} && ptr == end)
            return value;
        Fail(original, "is out of the 64-bit integer range");
    }

    double real = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), end, real);
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(real))
        Fail(original, "is not a valid floating point value");
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!(real >= -limit && real < limit))
        Fail(original, "is out of the 64-bit integer range");
    return static_cast<std::int64_t>(real);
}

} // namespace

std::string DecToBin8(std::string_view text)
{
    if (text.empty())
        return {};
    const auto low32 = static_cast<std::uint32_t>(static_cast<std::uint64_t>(TruncatedValue(text)));
    // The 32-digit rendering, most significant bit first; the group is its last eight digits.
    return std::bitset<32>(low32).to_string().substr(24, 8);
}
