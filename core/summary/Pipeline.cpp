// SPDX-License-Identifier: MIT
#include "core/summary/Pipeline.h"

#include "core/summary/Merge.h"

#include <algorithm>

namespace summary {
namespace {

constexpr std::uint64_t PerMille = 1000;

// A stage's own progress as the part from..to of the run's.
ProgressReport Stage(const ProgressReport &progress, std::uint64_t from, std::uint64_t to)
{
    if (!progress)
        return {};
    // In floating point: a stage's units (pairs of budgets) times a thousand may not fit.
    return [&progress, from, to](std::uint64_t done, std::uint64_t total) {
        const double part =
            total == 0 ? 1
                       : static_cast<double>(std::min(done, total)) / static_cast<double>(total);
        return progress(from + static_cast<std::uint64_t>(part * static_cast<double>(to - from)),
                        PerMille);
    };
}

void WriteLines(std::span<const Block> blocks, const PipelineRequest &request)
{
    std::string text;
    for (const Block &block : blocks) {
        if (request.lines == Lines::Acl)
            text += aclLine(block, request.aclForm);
        else
            appendBlock(text, block);
        text += '\n';
        request.write(text, false);
    }
    request.write(text, true);
}

} // namespace

std::optional<PipelineResult> runPipeline(const PipelineInput &input,
                                          const PipelineRequest &request,
                                          const ProgressReport &progress)
{
    PipelineResult result;
    std::span<const Block> merged;
    std::uint64_t bestFrom = 0;
    if (const auto *read = std::get_if<EntrySource>(&input)) {
        std::optional<std::vector<Range>> ranges = (*read)(Stage(progress, 0, 500));
        if (ranges)
            ranges = unionOf(std::move(*ranges), Stage(progress, 500, 800));
        if (!ranges)
            return std::nullopt;
        result.inputAddresses = addressCount(*ranges);
        result.merged = exactMerge(*ranges);
        merged = result.merged;
        bestFrom = 800;
    } else {
        merged = std::get<std::span<const Block>>(input);
    }
    if (request.single)
        result.single = singleSummary(merged);
    if (request.maxRoutes) {
        std::optional<Summary> best =
            bestSummary(merged, *request.maxRoutes, Stage(progress, bestFrom, PerMille));
        if (!best)
            return std::nullopt;
        result.best = std::move(*best);
    }
    if (progress && !progress(PerMille, PerMille))
        return std::nullopt;

    switch (request.lines) {
    case Lines::None:
        break;
    case Lines::Routes:
        WriteLines(request.maxRoutes ? std::span<const Block>(result.best.routes) : merged,
                   request);
        break;
    case Lines::Absorbed:
        WriteLines(result.best.absorbed, request);
        break;
    case Lines::Acl:
        WriteLines(merged, request);
        break;
    }
    return result;
}

} // namespace summary
