// SPDX-License-Identifier: MIT
#include "core/address/Ipv6Report.h"

#include "core/address/Eui64.h"
#include "core/address/Ipv6Type.h"
#include "core/address/ReverseDns.h"

namespace {

// Turns a parsed IPv6 address, a prefix length and an optional MAC text into an array of display
// strings. ipv6Report derives the network and the address type once, then fills the slots through
// a small setter, using helpers for the binary picture and for joining zone names. The label
// table, the report array and both accessors are indexed by the numeric value of Ipv6Field, so a
// field that is added or moved there needs its label at the same position here.
constexpr const char *Labels[Ipv6FieldCount] = {
    "规范形式", "完整形式",        "区域",       "网络", "第一个地址",   "最后一个地址",
    "地址数",   "/64 子网数",      "类型",       "范围", "反向解析名称", "反向区域",
    "二进制",   "EUI-64 接口标识", "SLAAC 地址",
};

// Groups of 16 bits apart, the second four on a line of their own; "|" where the network
// bits end (" | " between groups, so that no group looks longer than 16 bits).
std::string binaryText(IpAddress address, int prefix)
{
    std::string text;
    text.reserve(150);
    for (int bit = 0; bit < 128; ++bit) {
        if (bit != 0 && bit % 16 == 0)
            text += bit == 64 ? '\n' : ' ';
        // The group separator is already written at this point, so a boundary at bit 32 reads " |
        // " while one at bit 20 splits its group with a bare "|". Prefix 0 puts "| " before the
        // first bit.
        if (bit == prefix)
            text += bit % 16 == 0 ? "| " : "|";
        text += address.bit(bit) ? '1' : '0';
    }
    // The loop ends at bit 127 and so cannot reach a boundary at 128.
    if (prefix == 128)
        text += " |";
    return text;
}

std::string joined(const std::vector<std::string> &texts, const char *separator)
{
    std::string text;
    for (const std::string &piece : texts)
        text += (text.empty() ? "" : separator) + piece;
    return text;
}

} // namespace

const char *ipv6FieldLabel(Ipv6Field field)
{
    return Labels[static_cast<int>(field)];
}

const Ipv6Report::value_type &field(const Ipv6Report &report, Ipv6Field which)
{
    return report[static_cast<std::size_t>(which)];
}

Ipv6Report ipv6Report(const Ipv6Text &address, int prefix, std::string_view macText)
{
    const IpPrefix network(address.address, prefix);
    // The address itself is classified, not its network: ::1 at /64 is loopback, though its
    // network address is ::.
    const Ipv6Type type = classifyIpv6(address.address);
    Ipv6Report report;
    auto set = [&report](Ipv6Field which, std::string text) {
        report[static_cast<std::size_t>(which)] = std::move(text);
    };
    set(Ipv6Field::Canonical, canonicalText(address.address));
    set(Ipv6Field::Full, fullText(address.address));
    set(Ipv6Field::Zone, address.zone.empty() ? "无" : address.zone);
    set(Ipv6Field::Network, prefixText(network));
    set(Ipv6Field::First, canonicalText(network.first()));
    set(Ipv6Field::Last, canonicalText(network.last()));
    set(Ipv6Field::Addresses, addressCountText(network));
    set(Ipv6Field::Slash64s, subnetCountText(network, 64).value_or("不足一个 /64"));
    set(Ipv6Field::Type, ipv6TypeText(type));
    set(Ipv6Field::Scope, ipv6ScopeText(type));
    set(Ipv6Field::ReverseName, reverseName(address.address));
    set(Ipv6Field::ReverseZones, joined(reverseZones(network), " "));
    set(Ipv6Field::Binary, binaryText(address.address, prefix));
    // With blank MAC text both fields keep the empty strings the array was created with. A MAC
    // that cannot be read fills only the identifier field, with the reason, and leaves the SLAAC
    // field empty.
    if (macText.find_first_not_of(" \t") != std::string_view::npos) {
        const auto mac = readMacAddress(macText);
        if (const auto *wrong = std::get_if<WrongAddress>(&mac)) {
            set(Ipv6Field::InterfaceId, wrong->reason);
        } else {
            const std::uint64_t bits = std::get<std::uint64_t>(mac);
            set(Ipv6Field::InterfaceId, interfaceIdText(modifiedEui64(bits)));
            set(Ipv6Field::Slaac,
                prefix == 64 ? canonicalText(slaacAddress(network, bits)) : "SLAAC 需要 /64 前缀");
        }
    }
    return report;
}
