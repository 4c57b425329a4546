// SPDX-License-Identifier: MIT
#pragma once

#include "core/summary/Block.h"
#include "core/summary/PrefixList.h"
#include "core/summary/Progress.h"
#include "core/summary/Summarize.h"
#include "core/summary/Wildcard.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The route summary from entries to what is shown: entries → exact merge → best within K →
// absorbed blocks → lines of CIDRs or ACL rules. The summary window's worker and the
// `summarize` and `acl` commands all run it, each with a reader of entries of its own.
namespace summary {

// Reads every entry, reporting its progress in units of its own; std::nullopt when the report
// said stop.
using EntrySource = std::function<std::optional<RangeList>(const ProgressReport &)>;

// Entries to read, or the exact merge made before from the same entries (another K for the
// same text), IPv4 first.
using PipelineInput = std::variant<EntrySource, PrefixView>;

// What is written as lines at the end, a block a line: the IPv4 blocks in address order, then
// the IPv6 ones.
enum class Lines {
    None,
    Routes,   // the best summary's routes with maxRoutes, else the exact merge
    Absorbed, // the best summary's absorbed blocks; the exact merge absorbs none
    Acl,      // an ACL rule for each block of the exact merge
};

struct PipelineRequest {
    std::optional<std::uint32_t> maxRoutes; // also the best summary within K (>= 1) routes a family
    bool single = false;                    // also the single summary
    Lines lines = Lines::None;
    AclForm aclForm = AclForm::HuaweiH3c;
    // Takes the lines: each is appended to `text` and then `write(text, false)` is called; at
    // the end `write(text, true)`. It writes out what it likes and erases that from `text`.
    std::function<void(std::string &text, bool last)> write;
};

struct PipelineResult {
    PrefixList merged; // the exact merge, IPv4 first, when the entries were read
    PerFamily<AddressCount> inputAddresses; // how many addresses the entries hold, when read
    PerFamily<Summary> single;
    PerFamily<Summary> best;
};

// Progress counts per mille of the run: reading to 500, the union to 800, the best summary to
// 1000 (all of it when the run starts from the merge). Stops with std::nullopt when the report
// says so, before any line is written.
std::optional<PipelineResult> runPipeline(const PipelineInput &input,
                                          const PipelineRequest &request,
                                          const ProgressReport &progress = {});

} // namespace summary
