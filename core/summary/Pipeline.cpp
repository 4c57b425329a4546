// SPDX-License-Identifier: MIT
#include "core/summary/Pipeline.h"

#include "core/summary/Merge.h"

#include <algorithm>

namespace summary {
namespace {

// Runs a summary from its entries, or from a merge made before, to the lines written out. Entries
// are read, united and merged into prefixes; each family then gets the summaries the request asks
// for, and the chosen list goes to the request's writer. Every stage reports through one per mille
// scale, and a stage that is told to stop ends the run with std::nullopt.
constexpr std::uint64_t PerMille = 1000;

// A stage's own progress as the part from..to of the run's.
ProgressReport Stage(const ProgressReport &progress, std::uint64_t from, std::uint64_t to)
{
    // An empty report stays empty, so unionOf's own test for one still skips the calls. The report
    // returned below refers to `progress` and must not outlive it.
    if (!progress)
        return {};
    // In floating point: a stage's units (pairs of budgets) times a thousand may not fit.
    return [&progress, from, to](std::uint64_t done, std::uint64_t total) {
        // A stage with no units counts as finished. In the stage 500 to 800, 1 unit of 4 reports
        // 500 + 0.25 * 300 = 575.
        const double part =
            total == 0 ? 1
                       : static_cast<double>(std::min(done, total)) / static_cast<double>(total);
        return progress(from + static_cast<std::uint64_t>(part * static_cast<double>(to - from)),
                        PerMille);
    };
}

void WriteLines(PrefixView prefixes, const PipelineRequest &request)
{
    // One buffer serves all lines: what the writer does not erase stays in front of the next line.
    std::string text;
    for (const IpPrefix prefix : prefixes) {
        if (request.lines == Lines::Acl)
            text += aclLine(prefix, request.aclForm);
        else
            appendPrefix(text, prefix);
        text += '\n';
        request.write(text, false);
    }
    // Called even when there are no prefixes, so the writer can flush what it kept.
    request.write(text, true);
}

// The IPv4 blocks of one summary and the IPv6 blocks of the other.
PrefixView Joined(const PrefixList &v4, const PrefixList &v6)
{
    return {v4.v4(), v6.v6()};
}

} // namespace

std::optional<PipelineResult> runPipeline(const PipelineInput &input,
                                          const PipelineRequest &request,
                                          const ProgressReport &progress)
{
    PipelineResult result;
    PrefixView merged;
    std::uint64_t bestFrom = 0;
    if (const auto *read = std::get_if<EntrySource>(&input)) {
        std::optional<RangeList> ranges = (*read)(Stage(progress, 0, 500));
        if (ranges)
            ranges = unionOf(std::move(*ranges), Stage(progress, 500, 800));
        if (!ranges)
            return std::nullopt;
        for (const Family family : {Family::V4, Family::V6})
            result.inputAddresses[family] = addressCount(*ranges, family);
        result.merged = exactMerge(*ranges);
        // A view into result.merged, which must stay unchanged until the lines are written.
        merged = result.merged;
        bestFrom = 800;
    } else {
        merged = std::get<PrefixView>(input);
    }
    const PerFamily<PrefixView> parts{merged.only(Family::V4), merged.only(Family::V6)};
    // The families share the best summary's part of the progress by their blocks.
    const std::uint64_t middle = bestFrom + (PerMille - bestFrom) * parts.v4.size() /
                                                std::max<std::size_t>(merged.size(), 1);
    // With 300 IPv4 and 100 IPv6 blocks after a read, middle is 800 + 200 * 300 / 400 = 950.
    const PerFamily<std::pair<std::uint64_t, std::uint64_t>> stages{{bestFrom, middle},
                                                                    {middle, PerMille}};
    for (const Family family : {Family::V4, Family::V6}) {
        if (request.single)
            result.single[family] = singleSummary(parts[family]);
        if (!request.maxRoutes)
            continue;
        const auto [from, to] = stages[family];
        std::optional<Summary> best =
            bestSummary(parts[family], *request.maxRoutes, Stage(progress, from, to));
        if (!best)
            return std::nullopt;
        result.best[family] = std::move(*best);
    }
    // The last chance to stop: from here on lines may be written.
    if (progress && !progress(PerMille, PerMille))
        return std::nullopt;

    // Lines::None never calls request.write, which may then be empty.
    switch (request.lines) {
    case Lines::None:
        break;
    case Lines::Routes:
        if (request.maxRoutes)
            WriteLines(Joined(result.best.v4.routes, result.best.v6.routes), request);
        else
            WriteLines(merged, request);
        break;
    case Lines::Absorbed:
        WriteLines(Joined(result.best.v4.absorbed, result.best.v6.absorbed), request);
        break;
    case Lines::Acl:
        WriteLines(merged, request);
        break;
    }
    return result;
}

} // namespace summary
