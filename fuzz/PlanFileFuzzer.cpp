// SPDX-License-Identifier: MIT
// Plan files from arbitrary bytes: reading never fails, a refusal says why, every plan read
// saves and reads back equal, and its allocation keeps every block inside the parent and
// apart from the others.

#include "core/plan/PlanCheck.h"
#include "core/plan/PlanFile.h"
#include "core/plan/Vlsm.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void RequireSoundAllocation(const Plan &plan)
{
    const PlanResult result = allocatePlan(plan);
    Require(result.rows.size() == plan.rows.size());
    if (!result.parent)
        return;
    std::vector<IpPrefix> blocks = result.free;
    for (const RowResult &row : result.rows) {
        if (row.hasBlock()) {
            Require(result.parent->contains(row.block));
            blocks.push_back(row.block);
        } else if (row.state == RowState::DoesNotFit || row.state == RowState::Error) {
            Require(!row.reason.empty());
        }
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const IpPrefix &a, const IpPrefix &b) { return a.network() < b.network(); });
    AddressCount covered;
    const int width = widthOf(result.family);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        Require(i == 0 || blocks[i - 1].last() < blocks[i].network());
        covered += AddressCount::powerOfTwo(width - blocks[i].length());
    }
    // Placed, fixed and free together are the parent, no more, no less.
    Require(covered == AddressCount::powerOfTwo(width - result.parent->length()));
    const PlanCheck check = checkPlan(plan);
    Require(check.rows.size() == plan.rows.size() && check.right <= check.checked);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto read = readPlanFile(bytes);
    if (const auto *error = std::get_if<PlanFileError>(&read)) {
        Require(!error->message.empty());
        return 0;
    }
    const Plan &plan = std::get<Plan>(read);
    const auto written = writePlanFile(plan);
    Require(std::holds_alternative<std::string>(written));
    const auto again = readPlanFile(std::get<std::string>(written));
    Require(std::holds_alternative<Plan>(again) && std::get<Plan>(again) == plan);
    RequireSoundAllocation(plan);
    return 0;
}
