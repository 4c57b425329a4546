// SPDX-License-Identifier: MIT
#include "cli/Ipv6Split.h"

#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/TextTable.h"
#include "core/address/Ipv6Text.h"

#include <array>
#include <ostream>

namespace {

// Lists each subnet of an IPv6 network at a longer or equal prefix length, one row apiece, as CSV
// or as a padded table. splitIpv6 has both arguments read before it writes, so a UsageError leaves
// `out` untouched. It works out the last subnet and the column widths up front, since rows are
// streamed and can't be measured afterwards. It then walks from the first subnet to the last,
// gathering text and sending it in chunks.
constexpr std::array<std::string_view, 5> Names{"序号", "子网", "第一个地址", "最后一个地址",
                                                "地址数"};

// The rows go out in chunks of this many bytes: memory stays the same at any count.
constexpr std::size_t ChunkBytes = std::size_t{1} << 18;

IpPrefix readNetwork(std::string_view text)
{
    const Ipv6Reading reading = readIpv6Text(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        throw UsageError("NETWORK " + quotedArgument(text) + "：" + wrong->reason);
    const auto &read = std::get<Ipv6Text>(reading);
    if (!read.prefix)
        throw UsageError("NETWORK " + quotedArgument(text) + " 缺少前缀长度，如 2001:db8::/48");
    const IpPrefix network(read.address, *read.prefix);
    // Host bits are refused rather than cut: 2001:db8::1/48 has the network 2001:db8::, which
    // differs from the address read, so the message offers 2001:db8::/48.
    if (network.network() != read.address)
        throw UsageError("NETWORK " + quotedArgument(text) + " 不是网络地址，应为 " +
                         prefixText(network));
    return network;
}

int readLength(std::string_view text, const IpPrefix &network)
{
    // "/64" and "64" mean the same; the messages below still quote the argument as it was typed.
    const std::string_view digits = text.starts_with('/') ? text.substr(1) : text;
    int length = 0;
    // Leading zeros count towards the three digits: "064" is 64, "0064" is refused.
    bool valid = !digits.empty() && digits.size() <= 3;
    for (const char c : digits) {
        valid = valid && c >= '0' && c <= '9';
        length = length * 10 + (c - '0');
    }
    if (!valid || length > 128)
        throw UsageError("PREFIX " + quotedArgument(text) + " 不是 0..128 的前缀长度");
    // An equal length passes: a /48 split at 48 is one row, the network itself.
    if (length < network.length())
        throw UsageError("PREFIX " + quotedArgument(text) + " 比网络 " + prefixText(network) +
                         " 的 /" + std::to_string(network.length()) + " 短");
    return length;
}

} // namespace

int splitIpv6(std::string_view networkArgument, std::string_view prefixArgument, bool csv,
              std::ostream &out)
{
    const IpPrefix network = readNetwork(networkArgument);
    const int length = readLength(prefixArgument, network);
    // Every row has the same count, so it is made once, and as text because a /64 already holds
    // 2^64 addresses, one more than std::uint64_t can store.
    const std::string count = powerOfTwoText(128 - length);
    // The network's last address cut to the new length is the last subnet: 2001:db8::/48 at 64
    // ends with 2001:db8:0:ffff::.
    const IpAddress lastNetwork = IpPrefix(network.last(), length).network();

    // The widest cells of a table are those of the last row, whose groups are the highest.
    std::vector<std::size_t> widths;
    if (!csv) {
        const IpPrefix last(lastNetwork, length);
        // This is the number of subnets, one more than the last index, but just as wide: 2^16 =
        // 65536 and 65535 both have five digits, and a single subnet gives "1" for index 0.
        const std::string lastIndex = powerOfTwoText(length - network.length());
        const std::array<std::size_t, 5> widest{lastIndex.size(), prefixText(last).size(),
                                                canonicalText(last.first()).size(),
                                                canonicalText(last.last()).size(), count.size()};
        // Cells are plain ASCII, so their size is their width; the Chinese headings need
        // displayWidth.
        for (std::size_t column = 0; column < Names.size(); ++column)
            widths.push_back(std::max(displayWidth(Names[column]), widest[column]));
    }

    std::string text;
    if (csv) {
        for (std::size_t column = 0; column < Names.size(); ++column)
            text += std::string(Names[column]) + (column + 1 < Names.size() ? "," : "\r\n");
    } else {
        appendTableLine(text, {Names.begin(), Names.end()}, widths);
    }
    // 2^64 rows are more than any terminal or file will take: the index never wraps in use.
    std::uint64_t index = 0;
    // A failed stream ends the loop, so a closed pipe does not leave it computing rows nobody
    // reads.
    for (IpAddress at = network.network(); out; at = nextNetwork(at, length), ++index) {
        const IpPrefix subnet(at, length);
        std::vector<std::string> cells{std::to_string(index), prefixText(subnet),
                                       canonicalText(subnet.first()), canonicalText(subnet.last()),
                                       count};
        if (csv) {
            for (std::size_t column = 0; column < cells.size(); ++column)
                text += cells[column] + (column + 1 < cells.size() ? "," : "\r\n");
        } else {
            appendTableLine(text, cells, widths);
        }
        // The last row flushes whatever is left, which for a short list is the heading and all
        // rows at once.
        if (text.size() >= ChunkBytes || at == lastNetwork) {
            out << text;
            text.clear();
        }
        // Leaving before the loop's step means nextNetwork is never asked for what follows the
        // last subnet; for ::/0 there is no such address.
        if (at == lastNetwork)
            break;
    }
    return exit_status::Ok;
}
