// SPDX-License-Identifier: MIT
// Entry texts from arbitrary bytes: reading never fails, every entry is a range on a line of
// the text, every wrong entry says why, entries read back from their own ranges, and the
// summaries of what was read cover it as they promise.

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
