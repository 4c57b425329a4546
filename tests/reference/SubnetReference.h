// SPDX-License-Identifier: MIT
#pragma once

// An independent model of what the window must show, computed the plain way on one 32-bit
// integer (masks and shifts, no digit texts), for checking the calculator against.

#include <array>
#include <cstdint>
#include <string>

namespace reference {

struct Expected {
    std::string classText;
    std::array<std::string, 4> address, mask, network, broadcast; // binary groups
    std::string prefixCaption, hostBits, subnetBits, maxSubnets, maxHosts;
    std::string maskDotted, networkDotted, broadcastDotted, first, last;
};

inline std::string bits8(std::uint32_t octet)
{
    std::string text(8, '0');
    for (int i = 0; i < 8; ++i)
        if (octet & (0x80U >> i))
            text[static_cast<std::size_t>(i)] = '1';
    return text;
}

inline std::array<std::string, 4> groups(std::uint32_t value)
{
    return {bits8(value >> 24), bits8((value >> 16) & 0xFF), bits8((value >> 8) & 0xFF),
            bits8(value & 0xFF)};
}

inline std::string dotted(std::uint32_t value)
{
    return std::to_string(value >> 24) + "." + std::to_string((value >> 16) & 0xFF) + "." +
           std::to_string((value >> 8) & 0xFF) + "." + std::to_string(value & 0xFF);
}

// Classful network bits and class text of a first octet; a value above 255, which can be
// typed, is class D/E.
inline int networkBitsOf(std::uint32_t first)
{
    return first < 127 ? 8 : first < 192 ? 16 : 24;
}

inline std::string classTextOf(std::uint32_t first)
{
    if (first < 127)
        return "地址类：A类";
    if (first == 127)
        return "地址类：本地回测地址";
    if (first < 192)
        return "地址类：B类";
    if (first < 224)
        return "地址类：C类";
    return "地址类：DE两类地址我们用不上";
}

// `classValue` is the value the class was last taken from: normally the first octet, but
// the octet group shows only the low byte of a typed value such as 999.
inline Expected compute(std::uint32_t address, int prefix, std::uint32_t classValue)
{
    Expected e;
    const std::uint32_t first = classValue;
    const std::uint32_t mask = ~0U << (32 - prefix); // prefix is 1..32
    const std::uint32_t network = address & mask;
    const std::uint32_t broadcast = network | ~mask;
    const int hostBits = 32 - prefix;
    const int subnetBits = prefix - networkBitsOf(first);

    e.classText = classTextOf(first);
    e.address = groups(address);
    e.mask = groups(mask);
    e.network = groups(network);
    e.broadcast = groups(broadcast);
    e.prefixCaption = "子网掩码位数: " + std::to_string(prefix);
    if (subnetBits < 0) {
        e.hostBits = e.subnetBits = e.maxSubnets = e.maxHosts = "无效";
    } else {
        e.hostBits = std::to_string(hostBits);
        e.subnetBits = std::to_string(subnetBits);
        e.maxSubnets = std::to_string(subnetBits == 0 ? 1 : (std::int64_t{1} << subnetBits) - 2);
        e.maxHosts = std::to_string(hostBits == 0   ? 1
                                    : hostBits == 1 ? 2
                                                    : (std::int64_t{1} << hostBits) - 2);
    }
    e.maskDotted = dotted(mask);
    e.networkDotted = dotted(network);
    e.broadcastDotted = dotted(broadcast);
    // Usable hosts: strictly inside the block up to /30; both /31 addresses; the /32 itself.
    e.first = dotted(prefix <= 30 ? network + 1 : network);
    e.last = dotted(prefix <= 30 ? broadcast - 1 : broadcast);
    return e;
}

inline Expected compute(std::uint32_t address, int prefix)
{
    return compute(address, prefix, address >> 24);
}

// The expected text of each display field, by the field's name.
template <typename Visit> void forEachField(const Expected &e, Visit visit)
{
    visit("Label4", e.classText);
    const char *names[4][4] = {{"ip1", "ip2", "ip3", "ip4"},
                               {"yanma1", "yanma2", "yanma3", "yanma4"},
                               {"ziwang1", "ziwang2", "ziwang3", "ziwang4"},
                               {"guangbo1", "guangbo2", "guangbo3", "guangbo4"}};
    const std::array<std::string, 4> *values[4] = {&e.address, &e.mask, &e.network, &e.broadcast};
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 4; ++k)
            visit(names[g][k], (*values[g])[static_cast<std::size_t>(k)]);
    visit("Label11", e.prefixCaption);
    visit("zhujiwei", e.hostBits);
    visit("ziwangwei", e.subnetBits);
    visit("zuidaziwangshu", e.maxSubnets);
    visit("zuidazhujishu", e.maxHosts);
    visit("Label17", e.maskDotted);
    visit("Label5", e.networkDotted);
    visit("Label6", e.broadcastDotted);
    visit("fangwei1", e.first);
    visit("fangwei2", e.last);
}

} // namespace reference
