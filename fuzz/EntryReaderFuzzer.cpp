// SPDX-License-Identifier: MIT
// Entry texts from arbitrary bytes: reading never fails, every entry is a range on a line of
// the text, every wrong entry says why without a control character, reading in blocks gives
// the same, entries read back from their own ranges, and the summaries of what was read cover it
// as they promise.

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

std::string Dotted(std::uint32_t a)
{
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
}

// Every merged block lies inside a route, and routes are sorted and disjoint.
void RequireCovers(const summary::Summary &summary, std::span<const summary::Block> merged)
{
    for (std::size_t i = 1; i < summary.routes.size(); ++i)
        Require(summary.routes[i - 1].last() < summary.routes[i].network);
    std::uint64_t routed = 0;
    for (const summary::Block &route : summary.routes)
        routed += route.size();
    std::uint64_t covered = 0;
    for (const summary::Block &block : merged) {
        covered += block.size();
        Require(std::any_of(summary.routes.begin(), summary.routes.end(), [&](const auto &route) {
            return route.network <= block.network && block.last() <= route.last();
        }));
    }
    Require(routed - covered == summary.absorbedAddresses);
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
        Require(entry.line >= previous && entry.line <= lines);
        previous = entry.line;
        again += Dotted(entry.range.first) + "-" + Dotted(entry.range.last) + "\n";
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
    for (std::size_t i = 1; i < ranges->size(); ++i)
        Require(std::uint64_t{(*ranges)[i - 1].last} + 1 < (*ranges)[i].first);
    const std::vector<summary::Block> merged = summary::exactMerge(*ranges);
    std::uint64_t merges = 0;
    for (const summary::Block &block : merged)
        merges += block.size();
    Require(merges == summary::addressCount(*ranges));

    RequireCovers(summary::singleSummary(merged), merged);
    for (std::uint32_t k = 1; k <= 3; ++k) {
        const auto best = summary::bestSummary(merged, k);
        Require(best->routes.size() <= k);
        RequireCovers(*best, merged);
    }
    return 0;
}
