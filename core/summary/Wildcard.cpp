// SPDX-License-Identifier: MIT
#include "core/summary/Wildcard.h"

#include "core/address/AddressText.h"
#include "core/address/DottedAddress.h"

#include <bit>

namespace summary {

// Writes prefixes as ACL lines, and reads an address with a wildcard into a match whose ranges
// come from bit arithmetic. A match keeps only its lowest address and the wildcard; rangeCount()
// and range() both split the wildcard into its low run of ones and the ones above, so they agree
// on which indexes exist.
std::uint32_t wildcardOf(int prefix)
{
    // Shifting a 32-bit value by 32 is undefined, so prefix 0 is answered apart. For 26 the shift
    // is 6, and inverting leaves 63.
    return prefix <= 0 ? ~std::uint32_t{0} : ~(~std::uint32_t{0} << (32 - prefix));
}

std::string aclLine(const IpPrefix &prefix, AclForm form)
{
    const bool huawei = form == AclForm::HuaweiH3c;
    if (prefix.family() == Family::V6)
        return huawei ? "rule permit ipv6 source " + formatPrefix(prefix)
                      : "permit ipv6 " + formatPrefix(prefix) + " any";
    std::string line = huawei ? "rule permit source " : "permit ";
    const std::uint32_t network = prefix.network().v4Value();
    // Only the Cisco form shortens a /32; the other writes it with wildcard 0.0.0.0.
    if (!huawei && prefix.length() == 32) {
        line += "host ";
        appendDotted(line, network);
        return line;
    }
    appendDotted(line, network);
    line += ' ';
    appendDotted(line, wildcardOf(prefix.length()));
    return line;
}

WildcardMatch::WildcardMatch(std::uint32_t address, std::uint32_t wildcard)
    : m_lowest(address & ~wildcard), m_wildcard(wildcard)
{}

std::uint64_t WildcardMatch::count() const
{
    // 64 bits, as a wildcard of 32 ones counts 2^32.
    return std::uint64_t{1} << std::popcount(m_wildcard);
}

// The low run of one bits makes each range; every one bit above it doubles their number.
// Ranges never touch: the zero bit above the run differs between neighbours.
std::uint64_t WildcardMatch::rangeCount() const
{
    const int run = std::countr_one(m_wildcard);
    return std::uint64_t{1} << (std::popcount(m_wildcard) - run);
}

AddressRange WildcardMatch::range(std::uint64_t index) const
{
    const int run = std::countr_one(m_wildcard);
    // A run of 32 would shift by the full width, which is undefined.
    const std::uint32_t low = run == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << run) - 1;
    // The index's bits, lowest first, into the wildcard's one bits above the run.
    std::uint32_t spread = 0;
    for (std::uint32_t bits = m_wildcard & ~low; bits != 0 && index != 0; bits &= bits - 1) {
        if (index & 1U)
            spread |= bits & (~bits + 1);
        index >>= 1;
    }
    const std::uint32_t first = m_lowest | spread;
    return {IpAddress::v4(first), IpAddress::v4(first | low)};
}

std::variant<WildcardMatch, std::string> readWildcard(std::string_view text)
{
    // Both parts below are views into this string, so it must live until they are read.
    const std::string folded = foldAddressText(text);
    const auto end = folded.find_first_of("/, ");
    const std::string_view head = std::string_view(folded).substr(0, end);
    std::string_view rest = std::string_view(folded).substr(head.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '/' || rest.front() == ','))
        rest.remove_prefix(1);
    if (head.empty())
        return std::string("请输入地址和反掩码，如 10.0.0.0 0.0.0.191");
    if (rest.empty())
        return std::string("地址后缺少反掩码，如 10.0.0.0 0.0.0.191");

    // Each part is a plain dotted address as far as reading goes; a wildcard is any value.
    std::uint32_t values[2] = {};
    const std::string_view parts[2] = {head, rest};
    for (int i = 0; i < 2; ++i) {
        const char *name = i == 0 ? "地址" : "反掩码";
        const AddressReading reading = readAddressText(parts[i]);
        if (const auto *wrong = std::get_if<WrongAddress>(&reading))
            return std::string(name) + "：" + wrong->reason;
        const auto *read = std::get_if<AddressText>(&reading);
        // The head was cut at the first slash, so only the wildcard part can still carry a prefix
        // length here.
        if (read == nullptr || read->prefix)
            return std::string(name) + "应为四段点分数字，如 " +
                   (i == 0 ? "10.0.0.0" : "0.0.0.191");
        values[i] = read->address;
    }
    return WildcardMatch(values[0], values[1]);
}

} // namespace summary
