// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/AddressText.h"
#include "core/address/IpAddress.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A plan of a parent block, as the user wrote it: the parent, the sizing options and rows in
// the user's order. Texts are kept as typed (UTF-8): a mistake stays on its row, where the
// allocation (core/plan/Vlsm.h) or the check (core/plan/PlanCheck.h) says what is wrong.
//
// The parent's family decides what a row asks for. Under an IPv4 parent a number is hosts;
// under an IPv6 parent it is a number of /64 subnets, and "/LEN" asks for one block of that
// length. Either way a network ("192.168.1.64/28", "2001:db8:0:100::/56") is a fixed row.

struct PlanOptions {
    bool gateway = false;  // 每个子网加一个网关地址: N + 1 usable addresses are needed
    bool p2p31 = false;    // 两台主机的链路用 /31: 1 or 2 hosts get a /31 (RFC 3021)
    int growthPercent = 0; // 预留增长 %: N grows by this much, rounded up, before the gateway
    bool nibble = false;   // IPv6: requested lengths rounded down to a multiple of 4

    bool operator==(const PlanOptions &) const = default;
};

inline constexpr int MaxGrowthPercent = 1000;

struct PlanRow {
    std::string name;
    std::string value;  // what the row asks for ("50", "/56") or a network in use
    std::string answer; // 我的子网: the user's own subnet, for check mode

    bool operator==(const PlanRow &) const = default;
};

struct Plan {
    std::string parent; // any form the paste reads: "192.168.1.0/24", "192.168.1.0 255.255.255.0"
    PlanOptions options;
    std::vector<PlanRow> rows;

    bool operator==(const Plan &) const = default;
};

// The network of a prefix as the plan shows it: "192.168.1.0/24", "2001:db8::/48".
std::string formatBlock(const IpPrefix &block);
// The text without white space at either end.
std::string_view trimmedText(std::string_view text);
// How messages name row `index` (from 0): "第 3 行".
std::string rowLabel(std::size_t index);
// How messages quote the user's text: “abc”, cut between characters when it is long.
std::string quotedText(std::string_view text);

// readAddressText, with a quick path for the plain "a.b.c.d/p" that nearly every row holds:
// a plan of 65,536 rows is read again on every edit.
AddressReading readNetworkText(std::string_view text);

// The parent as a network: a prefix is required, and the address must be the network's own
// ("192.168.1.5/24 不是网络地址，应为 192.168.1.0/24"). Refusals are Chinese, UTF-8.
struct BlockError {
    std::string reason;
};
std::variant<IpPrefix, BlockError> readParent(std::string_view text);
// The family the parent is written in, also when it is wrong: a text with two colons or more is
// meant as IPv6. The rows are read for this family.
Family parentFamily(std::string_view text);

// What a row's value holds.
struct EmptyValue {
};
// IPv4: hosts, 1..MaxHosts. IPv6: a number of /64 subnets, 1..MaxSubnets.
struct HostsValue {
    std::uint64_t hosts = 0;
};
// IPv6 "/LEN": one block of that length.
struct LengthValue {
    int length = 64;
};
// A network in use, exactly as written: its address may not be the network's own, which the
// plan reports on the row rather than moving it.
struct FixedValue {
    IpAddress address;
    int prefix = 32;
};
struct ValueError {
    std::string reason; // "主机数“abc”不是整数"
};
using RowValue = std::variant<EmptyValue, HostsValue, LengthValue, FixedValue, ValueError>;

// More than any IPv4 block holds: a larger request is refused as a typing mistake.
inline constexpr std::uint64_t MaxHosts = 4294967294;
// The /64s of the whole IPv6 space but one: what a 64-bit count holds.
inline constexpr std::uint64_t MaxSubnets = ~std::uint64_t{0};

RowValue readRowValue(std::string_view text, Family family = Family::V4);
