// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

namespace summary {

// How a long operation reports how far it has come and learns whether to go on. It calls
// `report(done, total)` from the thread it runs on, every few tens of thousands of units (in
// units the operation chooses: bytes read, ranges sorted, trie nodes) and once at the end;
// when the call returns false the operation stops at once and returns std::nullopt. An empty
// function means "never stop, nobody is watching".
using ProgressReport = std::function<bool(std::uint64_t done, std::uint64_t total)>;

} // namespace summary
