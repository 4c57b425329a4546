// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/AddressText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A plan of a parent block, as the user wrote it: the parent, the sizing options and rows in
// the user's order. Texts are kept as typed (UTF-8): a mistake stays on its row, where the
// allocation (core/plan/Vlsm.h) or the check (core/plan/PlanCheck.h) says what is wrong.

struct PlanOptions {
    bool gateway = false;  // 每个子网加一个网关地址: N + 1 usable addresses are needed
    bool p2p31 = false;    // 两台主机的链路用 /31: 1 or 2 hosts get a /31 (RFC 3021)
    int growthPercent = 0; // 预留增长 %: N grows by this much, rounded up, before the gateway

    bool operator==(const PlanOptions &) const = default;
};

inline constexpr int MaxGrowthPercent = 1000;

struct PlanRow {
    std::string name;
    std::string value;  // a number of hosts ("50") or a network in use ("192.168.1.64/28")
    std::string answer; // 我的子网: the user's own subnet, for check mode

    bool operator==(const PlanRow &) const = default;
};

struct Plan {
    std::string parent; // any form the paste reads: "192.168.1.0/24", "192.168.1.0 255.255.255.0"
    PlanOptions options;
    std::vector<PlanRow> rows;

    bool operator==(const Plan &) const = default;
};

// An aligned block of 2^(32 - prefix) addresses.
struct CidrBlock {
    std::uint32_t network = 0;
    int prefix = 32; // 0..32

    std::uint64_t size() const { return std::uint64_t{1} << (32 - prefix); }
    std::uint32_t last() const { return static_cast<std::uint32_t>(network + size() - 1); }
    bool contains(const CidrBlock &other) const
    {
        return other.network >= network && other.last() <= last();
    }
    bool overlaps(const CidrBlock &other) const
    {
        return other.network <= last() && network <= other.last();
    }

    bool operator==(const CidrBlock &) const = default;
};

// "192.168.1.0/24".
std::string formatBlock(const CidrBlock &block);
// The network of an address at a prefix length (0..32).
std::uint32_t networkAddress(std::uint32_t address, int prefix);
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
std::variant<CidrBlock, BlockError> readParent(std::string_view text);

// What a row's value holds.
struct EmptyValue {
};
struct HostsValue {
    std::uint64_t hosts = 0; // 1..MaxHosts
};
// A network in use, exactly as written: its address may not be the network's own, which the
// plan reports on the row rather than moving it.
struct FixedValue {
    std::uint32_t address = 0;
    int prefix = 32;
};
struct ValueError {
    std::string reason; // "主机数“abc”不是整数"
};
using RowValue = std::variant<EmptyValue, HostsValue, FixedValue, ValueError>;

// More than any IPv4 block holds: a larger request is refused as a typing mistake.
inline constexpr std::uint64_t MaxHosts = 4294967294;

RowValue readRowValue(std::string_view text);
