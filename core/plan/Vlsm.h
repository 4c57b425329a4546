// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/AddressCount.h"
#include "core/plan/Plan.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Allocation of a plan (VLSM): every request gets a block, the largest first, equal sizes in
// the rows' order, each at the lowest aligned address inside the parent that overlaps no
// fixed row and no block placed before it. Nothing is placed outside the parent: a request
// that finds no room is marked as not fitting and the others are still placed. Fixed rows
// stay where they are written; one outside the parent, overlapping an earlier fixed row or
// not at a network address is an error on its row.
//
// The same for both families: an IPv6 request asks for /64s or a length instead of hosts.
//
// O(n log n) in the rows: free space is kept as aligned blocks in one heap per size.

enum class RowState : std::uint8_t {
    Empty,      // no value yet: nothing to place
    Placed,     // a request with its block
    Fixed,      // a network in use, where the user put it
    DoesNotFit, // 放不下: `reason` says why
    Error,      // the row itself is wrong: `reason` says why
};

struct RowResult {
    RowState state = RowState::Empty;
    std::int16_t length = -1; // the length the request asks for; -1 when no block holds it
    std::uint64_t hosts = 0;  // as requested (requests only): hosts, or IPv6 /64s
    std::uint64_t needed = 0; // after growth and gateway: usable addresses, or IPv6 /64s
    IpPrefix block{IpAddress::v4(0), 32}; // Placed and Fixed
    std::string reason;                   // DoesNotFit and Error, Chinese

    bool hasBlock() const { return state == RowState::Placed || state == RowState::Fixed; }
    bool isRequest() const { return state == RowState::Placed || state == RowState::DoesNotFit; }
};

// The addresses of an IPv4 block as the result columns show them.
std::uint32_t maskOf(const IpPrefix &block);
std::uint32_t firstUsable(const IpPrefix &block);
std::uint32_t lastUsable(const IpPrefix &block);
std::uint32_t broadcastOf(const IpPrefix &block);

struct PlanSummary {
    AddressCount total;               // addresses in the parent
    AddressCount used;                // in placed blocks and fixed rows
    std::size_t placed = 0;           // rows with a block (requests placed and fixed rows)
    std::size_t doesNotFit = 0;       // requests that found no room
    std::size_t errors = 0;           // rows that are wrong themselves
    AddressCount requested;           // addresses all requests' blocks and fixed rows need
    std::optional<int> holdingPrefix; // of the smallest block that holds them all, if any

    // used / total in percent.
    double usedPercent() const;
};

struct PlanResult {
    std::optional<IpPrefix> parent; // none: `parentError` says why, and no row is placed
    std::string parentError;
    Family family = Family::V4;  // the parent's, as the rows were read
    std::vector<RowResult> rows; // one per row of the plan, in its order
    std::vector<IpPrefix> free;  // the fewest blocks covering what is left, in address order
    PlanSummary summary;

    // Rows that do not fit or are wrong (exit status 2 on the command line).
    bool hasProblems() const;
};

PlanResult allocatePlan(const Plan &plan);

// Row indices in address order: rows with a block by address (ties in the rows' order), then
// the others in the rows' order.
std::vector<std::size_t> rowsByAddress(const PlanResult &result);
