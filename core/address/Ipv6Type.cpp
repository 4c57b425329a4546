// SPDX-License-Identifier: MIT
#include "core/address/Ipv6Type.h"

#include "core/address/DottedAddress.h"
#include "core/address/HexDigits.h"

#include <array>

namespace {

// Finds which special block an IPv6 address belongs to and describes the result as Chinese text.
// classifyIpv6 walks a fixed table of blocks, stops at the first match and extracts the values
// embedded in that kind of address. The two text functions work from the resulting Ipv6Type alone,
// so they rely on kind, block and the optional values having been set together. The table is built
// on first use and then shared unchanged.
struct SpecialBlock {
    Ipv6Kind kind;
    // Shown to the user and also compared in classifyIpv6, so it must name the same block as
    // prefix.
    const char *text;
    IpPrefix prefix;
};

// Most specific first: the first block that holds an address decides its kind.
const std::array<SpecialBlock, 13> &specialBlocks()
{
    // Order matters where blocks nest: 2000::/3 covers the documentation, Teredo and 6to4 blocks
    // and so stands last, and fd00::/8 must precede fc00::/7 or no address would get a global ID.
    static const std::array<SpecialBlock, 13> blocks{{
        {Ipv6Kind::Unspecified, "::/128", IpPrefix(IpAddress::v6(0, 0), 128)},
        {Ipv6Kind::Loopback, "::1/128", IpPrefix(IpAddress::v6(0, 1), 128)},
        {Ipv6Kind::Ipv4Mapped, "::ffff:0:0/96", IpPrefix(IpAddress::v6(0, 0xFFFF'0000'0000), 96)},
        {Ipv6Kind::Nat64, "64:ff9b::/96", IpPrefix(IpAddress::v6(0x0064'FF9B'0000'0000, 0), 96)},
        {Ipv6Kind::Documentation, "2001:db8::/32",
         IpPrefix(IpAddress::v6(0x2001'0DB8'0000'0000, 0), 32)},
        {Ipv6Kind::Teredo, "2001::/32", IpPrefix(IpAddress::v6(0x2001'0000'0000'0000, 0), 32)},
        {Ipv6Kind::SixToFour, "2002::/16", IpPrefix(IpAddress::v6(0x2002'0000'0000'0000, 0), 16)},
        {Ipv6Kind::Documentation, "3fff::/20",
         IpPrefix(IpAddress::v6(0x3FFF'0000'0000'0000, 0), 20)},
        {Ipv6Kind::UniqueLocal, "fd00::/8", IpPrefix(IpAddress::v6(0xFD00'0000'0000'0000, 0), 8)},
        {Ipv6Kind::UniqueLocal, "fc00::/7", IpPrefix(IpAddress::v6(0xFC00'0000'0000'0000, 0), 7)},
        {Ipv6Kind::LinkLocal, "fe80::/10", IpPrefix(IpAddress::v6(0xFE80'0000'0000'0000, 0), 10)},
        {Ipv6Kind::Multicast, "ff00::/8", IpPrefix(IpAddress::v6(0xFF00'0000'0000'0000, 0), 8)},
        {Ipv6Kind::GlobalUnicast, "2000::/3", IpPrefix(IpAddress::v6(0x2000'0000'0000'0000, 0), 3)},
    }};
    return blocks;
}

std::string multicastFlagsText(int flags)
{
    std::string text = "标志 " + std::to_string(flags);
    // With the lowest bit clear the address is described as permanent and the other flag bits are
    // left out of the words, though the number printed before them still shows their value.
    if ((flags & 0x1) == 0)
        return text + " 永久分配";
    text += " 临时分配";
    if ((flags & 0x2) != 0)
        text += "，基于单播前缀";
    if ((flags & 0x4) != 0)
        text += "，内嵌 RP 地址";
    return text;
}

std::string multicastScopeText(int scope)
{
    switch (scope) {
    case 0x1:
        return "接口本地范围";
    case 0x2:
        return "链路本地范围";
    case 0x3:
        return "领域本地范围";
    case 0x4:
        return "管理本地范围";
    case 0x5:
        return "站点本地范围";
    case 0x8:
        return "组织本地范围";
    case 0xE:
        return "全局范围";
    case 0x0:
    case 0xF:
        return "保留范围 " + std::to_string(scope);
    default:
        return "未分配范围 " + std::to_string(scope);
    }
}

} // namespace

Ipv6Type classifyIpv6(IpAddress address)
{
    Ipv6Type type;
    // Together with the default kind Reserved this is the result when no block matches, as for
    // 4000::1. An IPv4 address ends here too, since no IPv6 prefix contains it.
    type.block = "::/0";
    for (const SpecialBlock &block : specialBlocks()) {
        if (block.prefix.contains(address)) {
            type.kind = block.kind;
            type.block = block.text;
            break;
        }
    }
    switch (type.kind) {
    case Ipv6Kind::Ipv4Mapped:
    case Ipv6Kind::Nat64:
        type.ipv4 = address.v4Value();
        break;
    case Ipv6Kind::SixToFour:
        // The IPv4 address follows the 16 bits of 2002. For 2002:c000:201:: the shift leaves
        // 0x2002C0000201, and the cast drops the 2002 to give 192.0.2.1.
        type.ipv4 = static_cast<std::uint32_t>(address.high >> 16);
        break;
    case Ipv6Kind::UniqueLocal:
        // Both ULA rows share one kind, so the block text tells them apart. The shift removes the
        // 16 bits below the global ID and the mask removes the leading fd.
        if (type.block == "fd00::/8")
            type.globalId = address.high >> 16 & 0xFF'FFFF'FFFF;
        break;
    case Ipv6Kind::Multicast:
        // Flags and scope are the third and fourth hexadecimal digits of the address: ff12:: has
        // flags 1 and scope 2.
        type.multicastFlags = static_cast<int>(address.high >> 52 & 0xF);
        type.multicastScope = static_cast<int>(address.high >> 48 & 0xF);
        break;
    default:
        break;
    }
    return type;
}

std::string ipv6TypeText(const Ipv6Type &type)
{
    const std::string block = " (" + type.block + ")";
    switch (type.kind) {
    case Ipv6Kind::Unspecified:
        return "未指定地址" + block;
    case Ipv6Kind::Loopback:
        return "环回地址" + block;
    case Ipv6Kind::Ipv4Mapped:
        // The fallback to 0 covers an Ipv6Type built elsewhere without an IPv4 value; classifyIpv6
        // sets one for this kind.
        return "IPv4 映射地址" + block + "，IPv4 地址 " + dottedAddress(type.ipv4.value_or(0));
    case Ipv6Kind::Nat64:
        return "NAT64 地址" + block + "，内含 IPv4 地址 " + dottedAddress(type.ipv4.value_or(0));
    case Ipv6Kind::SixToFour:
        return "6to4 地址" + block + "，IPv4 地址 " + dottedAddress(type.ipv4.value_or(0));
    case Ipv6Kind::Teredo:
        return "Teredo 地址" + block;
    case Ipv6Kind::Documentation:
        return "文档地址" + block;
    case Ipv6Kind::UniqueLocal:
        if (type.globalId) {
            std::string text = "唯一本地地址 ULA" + block + "，全局 ID ";
            // Ten digits keep the leading zeros of the 40-bit ID: fd00:0:1:: shows 0000000001.
            appendHex(text, *type.globalId, 10);
            return text;
        }
        return "唯一本地地址 ULA" + block + "，fc00::/8 尚未定义";
    case Ipv6Kind::LinkLocal:
        return "链路本地地址" + block;
    case Ipv6Kind::Multicast:
        return "组播地址" + block + "，" + multicastFlagsText(type.multicastFlags) + "，" +
               multicastScopeText(type.multicastScope);
    case Ipv6Kind::GlobalUnicast:
        return "全局单播地址" + block;
    case Ipv6Kind::Reserved:
        break;
    }
    // Reached for Reserved, whose text leaves out the block because "::/0" would say nothing about
    // the address.
    return "保留地址";
}

std::string ipv6ScopeText(const Ipv6Type &type)
{
    switch (type.kind) {
    case Ipv6Kind::Unspecified:
        return "无";
    case Ipv6Kind::Loopback:
        return "本机";
    case Ipv6Kind::LinkLocal:
        return "链路本地范围";
    case Ipv6Kind::Multicast:
        return multicastScopeText(type.multicastScope);
    // Unique local addresses fall in here as well and are reported with global scope, as are
    // reserved ones.
    default:
        return "全局范围";
    }
}
