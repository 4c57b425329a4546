// SPDX-License-Identifier: MIT
#include "core/plan/Plan.h"

#include "core/address/DottedAddress.h"

#include <algorithm>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view Spaces = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(Spaces);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Spaces) + 1 - first);
}

} // namespace

std::uint32_t networkAddress(std::uint32_t address, int prefix)
{
    return prefix == 0 ? 0 : address & ~std::uint32_t{0} << (32 - prefix);
}

std::string rowLabel(std::size_t index)
{
    return "第 " + std::to_string(index + 1) + " 行";
}

std::string quotedText(std::string_view text)
{
    constexpr std::size_t Longest = 24;
    if (text.size() <= Longest)
        return "“" + std::string(text) + "”";
    std::size_t cut = Longest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "“" + std::string(text.substr(0, cut)) + "…”";
}

std::string formatBlock(const CidrBlock &block)
{
    std::string text = dottedAddress(block.network);
    text += '/';
    text += std::to_string(block.prefix);
    return text;
}

AddressReading readNetworkText(std::string_view text)
{
    std::uint32_t address = 0;
    std::size_t at = 0;
    // Digits up to `limit`, at most three, then `end`.
    const auto number = [&](std::uint32_t limit, char end) -> std::optional<std::uint32_t> {
        std::uint32_t value = 0;
        const std::size_t start = at;
        while (at < text.size() && at - start < 3 && isDigit(text[at]))
            value = value * 10 + static_cast<std::uint32_t>(text[at++] - '0');
        const bool ends = end == '\0' ? at == text.size() : at < text.size() && text[at] == end;
        if (at == start || value > limit || !ends)
            return std::nullopt;
        ++at;
        return value;
    };
    for (int octet = 0; octet < 4; ++octet) {
        const auto value = number(255, octet < 3 ? '.' : '/');
        if (!value)
            return readAddressText(text);
        address = address << 8 | *value;
    }
    const auto prefix = number(32, '\0');
    if (!prefix || *prefix == 0)
        return readAddressText(text);
    return AddressText{address, static_cast<int>(*prefix)};
}

std::variant<CidrBlock, BlockError> readParent(std::string_view text)
{
    const AddressReading reading = readNetworkText(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return BlockError{"父网络 " + quotedText(trimmed(text)) + "：" + wrong->reason};
    const auto *address = std::get_if<AddressText>(&reading);
    if (!address)
        return BlockError{"父网络 " + quotedText(trimmed(text)) +
                          " 不是网络地址，应写成 a.b.c.d/p"};
    if (!address->prefix)
        return BlockError{"父网络 " + quotedText(trimmed(text)) +
                          " 缺少掩码位数，应写成 a.b.c.d/p"};
    const CidrBlock block{networkAddress(address->address, *address->prefix), *address->prefix};
    if (block.network != address->address)
        return BlockError{"父网络 " + formatAddressText(*address) + " 不是网络地址，应为 " +
                          formatBlock(block)};
    return block;
}

RowValue readRowValue(std::string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return EmptyValue{};
    if (std::all_of(text.begin(), text.end(), isDigit)) {
        std::uint64_t hosts = 0;
        for (const char c : text) {
            hosts = hosts * 10 + static_cast<std::uint64_t>(c - '0');
            if (hosts > MaxHosts)
                return ValueError{"主机数" + quotedText(text) + "超出 1.." +
                                  std::to_string(MaxHosts)};
        }
        if (hosts == 0)
            return ValueError{"主机数为 0，至少为 1"};
        return HostsValue{hosts};
    }
    if (text.size() > 1 && text.front() == '-' &&
        std::all_of(text.begin() + 1, text.end(), isDigit))
        return ValueError{"主机数" + quotedText(text) + "不能为负"};
    const AddressReading reading = readNetworkText(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return ValueError{"网络" + quotedText(text) + "：" + wrong->reason};
    if (const auto *address = std::get_if<AddressText>(&reading)) {
        if (!address->prefix)
            return ValueError{"网络" + quotedText(text) + "缺少掩码位数，应写成 a.b.c.d/p"};
        return FixedValue{address->address, *address->prefix};
    }
    return ValueError{"主机数" + quotedText(text) + "不是整数"};
}
