// SPDX-License-Identifier: MIT
// Entry texts of both families from arbitrary bytes: reading never fails, every entry is a
// range of one family on a line of the text, every wrong entry says why without a control
// character, reading in blocks gives the same, entries read back from their own ranges, and the
// summaries of what was read cover it as they promise.

#include "core/address/Ipv6Text.h"
#include "core/summary/EntryReader.h"
#include "core/summary/Merge.h"
#include "core/summary/Summarize.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// How many addresses a prefix holds.
summary::AddressCount SizeOf(const IpPrefix &prefix)
{
    const int hostBits = widthOf(prefix.family()) - prefix.length();
    return hostBits == 128 ? summary::AddressCount::whole()
                           : summary::AddressCount(Word128{1} << hostBits);
}

// Every merged block lies inside a route, and routes are sorted and disjoint.
void RequireCovers(const summary::Summary &summary, summary::PrefixView merged)
{
    for (std::size_t i = 1; i < summary.routes.size(); ++i)
        Require(summary.routes[i - 1].last() < summary.routes[i].network());
    summary::AddressCount routed;
    for (const IpPrefix route : summary.routes)
        routed += SizeOf(route);
    summary::AddressCount covered = summary.absorbedAddresses;
    for (const IpPrefix block : merged) {
        covered += SizeOf(block);
        Require(std::any_of(summary.routes.begin(), summary.routes.end(), [&](const auto &route) {
            return route.family() == block.family() && route.network() <= block.network() &&
                   block.last() <= route.last();
        }));
    }
    Require(routed == covered);
}

// Sorted, disjoint and not adjacent: ranges that touch are one.
template <typename Word> void RequireUnion(const std::vector<summary::WordRange<Word>> &ranges)
{
    for (std::size_t i = 1; i < ranges.size(); ++i)
        Require(ranges[i - 1].last < ranges[i].first && ranges[i].first - ranges[i - 1].last > 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const auto read = summary::readEntries(text);
    Require(read.has_value());
    const auto lines = static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n') + 1);

    std::string again;
    std::uint32_t previous = 1;
    for (const summary::Entry &entry : read->entries) {
        Require(entry.range.first <= entry.range.last);
        Require(entry.range.first.family == entry.range.last.family);
        Require(entry.line >= previous && entry.line <= lines);
        previous = entry.line;
        again += canonicalText(entry.range.first) + "-" + canonicalText(entry.range.last) + "\n";
    }
    for (const summary::WrongEntry &wrong : read->wrong) {
        Require(!wrong.reason.empty() && !wrong.text.empty());
        Require(wrong.line >= 1 && wrong.line <= lines);
        // What a message quotes reaches a terminal: no control characters.
        Require(std::none_of(wrong.text.begin(), wrong.text.end(), IsControl));
        Require(std::none_of(wrong.reason.begin(), wrong.reason.end(), IsControl));
    }

    // Read in blocks, as standard input is, the text gives the same; pieces of long lines are cut
    // only between entries, so a cut line gives the same entries unless a part is refused.
    for (const std::size_t longest : {std::size_t{1} << 20, std::size_t{64}}) {
        summary::EntryStream stream(longest);
        summary::Entries pieces;
        for (std::size_t at = 0; at < text.size(); at += 13)
            stream.read(std::string_view(text).substr(at, 13), pieces);
        stream.finish(pieces);
        const bool refused =
            std::any_of(pieces.wrong.begin(), pieces.wrong.end(), [](const auto &w) {
                return w.reason.starts_with("这一行超过") && w.reason.ends_with("其余部分未读");
            });
        Require(longest < text.size() || !refused);
        if (!refused) {
            // A piece is folded on its own: white space in a quoted text may show otherwise.
            Require(longest < text.size() ? pieces.wrong.size() == read->wrong.size()
                                          : pieces.wrong == read->wrong);
            Require(pieces.entries == read->entries);
            Require(pieces.hostBitsDropped == read->hostBitsDropped);
            Require(pieces.notices.size() == read->notices.size());
        }
    }
    const auto reread = summary::readEntries(again);
    Require(reread->wrong.empty() && reread->entries.size() == read->entries.size());
    for (std::size_t i = 0; i < read->entries.size(); ++i)
        Require(reread->entries[i].range == read->entries[i].range);

    const auto ranges = summary::unionOf(read->entries);
    RequireUnion(ranges->v4);
    RequireUnion(ranges->v6);
    const summary::PrefixList merged = summary::exactMerge(*ranges);
    const auto byNetwork = [](const auto &a, const auto &b) { return a.network < b.network; };
    Require(std::is_sorted(merged.v4().begin(), merged.v4().end(), byNetwork));
    Require(std::is_sorted(merged.v6().begin(), merged.v6().end(), byNetwork));
    for (const Family family : {Family::V4, Family::V6}) {
        const summary::PrefixView part = merged.view().only(family);
        summary::AddressCount merges;
        for (const IpPrefix block : part) {
            Require(block.family() == family);
            merges += SizeOf(block);
        }
        Require(merges == summary::addressCount(*ranges, family));

        RequireCovers(summary::singleSummary(part), part);
        for (std::uint32_t k = 1; k <= 3; ++k) {
            const auto best = summary::bestSummary(part, k);
            Require(best->routes.size() <= k);
            RequireCovers(*best, part);
        }
    }
    return 0;
}
