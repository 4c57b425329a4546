// SPDX-License-Identifier: MIT
#include "cli/SplitArguments.h"

#include "cli/Arguments.h"
#include "core/address/Ipv6Text.h"

#include <string>

// Turns the two arguments of `split` into an IPv6 network and a subnet length, or throws a
// UsageError quoting the text. The network comes first: readSplitLength takes its upper limit from
// the network's family and its lower one from the network's length. Host bits are refused, not
// cut: 2001:db8::1/48 is answered with 2001:db8::/48.
IpPrefix readIpv6Network(std::string_view text)
{
    const Ipv6Reading reading = readIpv6Text(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        throw UsageError("NETWORK " + quotedArgument(text) + "：" + wrong->reason);
    const auto &read = std::get<Ipv6Text>(reading);
    if (!read.prefix)
        throw UsageError("NETWORK " + quotedArgument(text) + " 缺少前缀长度，如 2001:db8::/48");
    const IpPrefix network(read.address, *read.prefix);
    if (network.network() != read.address)
        throw UsageError("NETWORK " + quotedArgument(text) + " 不是网络地址，应为 " +
                         prefixText(network));
    return network;
}

int readSplitLength(std::string_view text, const IpPrefix &network)
{
    const bool v4 = network.family() == Family::V4;
    const std::string_view digits = text.starts_with('/') ? text.substr(1) : text;
    int length = 0;
    // Three characters are enough for 128; leading zeros count, so "024" is 24 and "0024" is
    // refused.
    bool valid = !digits.empty() && digits.size() <= 3;
    for (const char c : digits) {
        valid = valid && c >= '0' && c <= '9';
        length = length * 10 + (c - '0');
    }
    // An IPv4 subnet of /0 would be no split at all; an IPv6 /0 split at /0 is the whole space.
    if (!valid || length < (v4 ? 1 : 0) || length > widthOf(network.family()))
        throw UsageError("PREFIX " + quotedArgument(text) +
                         (v4 ? " 不是 1..32 的掩码位数" : " 不是 0..128 的前缀长度"));
    // Equal lengths pass: a /24 split at 24 is one subnet.
    if (length < network.length())
        throw UsageError("PREFIX " + quotedArgument(text) + " 比网络 " + prefixText(network) +
                         " 的 /" + std::to_string(network.length()) + " 短");
    return length;
}
