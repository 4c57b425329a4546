// SPDX-License-Identifier: MIT
#pragma once

#include "core/summary/Block.h"
#include "core/summary/Progress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the networks to summarize from text as users paste it: one entry per line, or
// entries separated by white space or commas. An entry is any of
//
//     10.1.192.0/24    10.1.192.0 255.255.255.0    10.1.192.7    10.0.0.5-10.0.0.12
//
// a CIDR (prefix 0..32), an address followed by a contiguous mask (after "/", "," or white
// space; after white space or a comma the mask needs at least one one-bit), a plain address
// (a /32), or a range first-last. "10.0.0.1 10.0.0.2" are two addresses, as 10.0.0.2 is no
// mask, but "10.0.0.1 255.255.255.255" is 10.0.0.1/32: write such neighbours on lines of their
// own. White space may stand around "/" and "-". Full-width forms, the ideographic full stops "。"
// and "｡" and the ideographic space read as their ASCII characters, as the address paste reads
// them.
//
// A CIDR whose address has host bits set ("10.1.1.7/24", as an interface is configured) is
// taken as its network (10.1.1.0/24), as routers and iprange read it.
//
// A wrong entry is kept with its line number, its text and the reason in Chinese, and left
// out of the entries; nothing is dropped silently.
namespace summary {

struct Entry {
    Range range;
    std::uint32_t line = 0; // 1-based

    bool operator==(const Entry &) const = default;
};

struct WrongEntry {
    std::uint32_t line = 0; // 1-based
    std::string text;       // the entry, full-width forms read as ASCII, shortened when long
    std::string reason;     // Chinese, UTF-8

    bool operator==(const WrongEntry &) const = default;
};

struct Entries {
    std::vector<Entry> entries; // in the order of the text
    std::vector<WrongEntry> wrong;
};

// All entries of `text` (UTF-8, any bytes). Progress counts bytes of the text.
std::optional<Entries> readEntries(std::string_view text, const ProgressReport &progress = {});

} // namespace summary
