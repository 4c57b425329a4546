// SPDX-License-Identifier: MIT
#include "core/summary/Summarize.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace summary {
namespace {

// The best summary of the merged blocks lo..hi of one trie node, with at most k routes, for
// each k up to the node's capacity min(K, leaves). Kept only while the node's parent is
// computed, on a stack.
struct Cell {
    std::uint64_t absorbed = 0;
    std::uint32_t routes = 0;
    std::uint32_t rank = 0;         // the node's solutions in the tie order, equal ones equal
    std::uint32_t firstNetwork = 0; // where the first route starts
    std::uint32_t leftBudget = 0;   // 0: the node's own block as one route
    std::uint32_t rightBudget = 0;
};

class BestSummary
{
public:
    BestSummary(std::span<const Block> merged, std::uint32_t maxRoutes,
                const ProgressReport &progress)
        : m_merged(merged), m_maxRoutes(maxRoutes), m_progress(progress),
          m_covered(merged.size() + 1), m_choiceAt(merged.size())
    {
        for (std::size_t i = 0; i < merged.size(); ++i)
            m_covered[i + 1] = m_covered[i] + merged[i].size();
    }

    std::optional<std::vector<Block>> routes()
    {
        solve(0, m_merged.size() - 1);
        if (m_stopped || (m_progress && !m_progress(nodes(), nodes())))
            return std::nullopt;
        std::vector<Block> routes;
        collect(0, m_merged.size() - 1, m_maxRoutes, routes);
        return routes;
    }

private:
    std::uint64_t nodes() const { return 2 * std::uint64_t{m_merged.size()} - 1; }

    std::uint32_t capacity(std::size_t lo, std::size_t hi) const
    {
        return static_cast<std::uint32_t>(std::min<std::size_t>(m_maxRoutes, hi - lo + 1));
    }

    // The node of merged blocks lo..hi (lo < hi): the smallest block holding them all, and
    // the first block in its upper half.
    std::pair<Block, std::size_t> split(std::size_t lo, std::size_t hi) const
    {
        const Block node = coveringBlock(m_merged[lo].network, m_merged[hi].network);
        const std::uint32_t upperHalf = std::uint32_t{1} << (31 - node.prefix);
        const auto mid = std::partition_point(
            m_merged.begin() + static_cast<std::ptrdiff_t>(lo),
            m_merged.begin() + static_cast<std::ptrdiff_t>(hi),
            [upperHalf](const Block &block) { return (block.network & upperHalf) == 0; });
        return {node, static_cast<std::size_t>(mid - m_merged.begin())};
    }

    // Pushes the node's cells for k = 1..capacity onto m_stack.
    void solve(std::size_t lo, std::size_t hi)
    {
        if (m_stopped)
            return;
        if (lo == hi) {
            m_stack.push_back({0, 1, 0, m_merged[lo].network, 0, 0});
            count();
            return;
        }
        const auto [node, mid] = split(lo, hi);
        const std::size_t left = m_stack.size();
        solve(lo, mid - 1);
        const std::size_t right = m_stack.size();
        solve(mid, hi);
        if (m_stopped)
            return;
        const std::size_t own = m_stack.size();
        const std::uint32_t leftSize = static_cast<std::uint32_t>(right - left);
        const std::uint32_t rightSize = static_cast<std::uint32_t>(own - right);
        const std::uint32_t cap = capacity(lo, hi);
        const std::uint64_t uncovered = node.size() - (m_covered[hi + 1] - m_covered[lo]);

        for (std::uint32_t k = 1; k <= cap; ++k) {
            Cell best{uncovered, 1, 0, node.network, 0, 0};
            const std::uint32_t from = k > rightSize ? k - rightSize : 1;
            const std::uint32_t to = std::min(k - 1, leftSize);
            for (std::uint32_t i = from; i <= to; ++i) {
                const Cell &l = m_stack[left + i - 1];
                const Cell &r = m_stack[right + (k - i) - 1];
                const Cell candidate{
                    l.absorbed + r.absorbed, l.routes + r.routes, 0, l.firstNetwork, i, k - i};
                if (better(candidate, best, left, right))
                    best = candidate;
            }
            m_stack.push_back(best);
        }
        rank(own, left, right);

        m_choiceAt[mid] = m_choices.size();
        for (std::size_t at = own; at < m_stack.size(); ++at)
            m_choices.push_back(m_stack[at].leftBudget);
        std::copy(m_stack.begin() + static_cast<std::ptrdiff_t>(own), m_stack.end(),
                  m_stack.begin() + static_cast<std::ptrdiff_t>(left));
        m_stack.resize(left + cap);
        count();
    }

    // Fewer absorbed addresses, then fewer routes, then the lower routes.
    bool better(const Cell &a, const Cell &b, std::size_t left, std::size_t right) const
    {
        if (a.absorbed != b.absorbed)
            return a.absorbed < b.absorbed;
        if (a.routes != b.routes)
            return a.routes < b.routes;
        return lower(a, b, left, right);
    }

    // Whether a's routes come before b's, compared route by route in address order, a lower
    // network first and at the same network the smaller block. Both are solutions of one node
    // that differ in their first route or, when they split alike, in a child's solution: the
    // children's ranks decide. A child's solution is never a prefix of another of the same
    // child, since both cover the same blocks with disjoint routes.
    bool lower(const Cell &a, const Cell &b, std::size_t left, std::size_t right) const
    {
        if (a.leftBudget == 0 || b.leftBudget == 0) {
            if (a.leftBudget == b.leftBudget)
                return false;
            // The node's own block against routes inside it: the routes come first when they
            // start where the block does, being smaller.
            const Cell &split = a.leftBudget == 0 ? b : a;
            const Cell &whole = a.leftBudget == 0 ? a : b;
            const bool splitFirst = split.firstNetwork == whole.firstNetwork;
            return a.leftBudget == 0 ? !splitFirst : splitFirst;
        }
        const std::uint32_t aLeft = m_stack[left + a.leftBudget - 1].rank;
        const std::uint32_t bLeft = m_stack[left + b.leftBudget - 1].rank;
        if (aLeft != bLeft)
            return aLeft < bLeft;
        return m_stack[right + a.rightBudget - 1].rank < m_stack[right + b.rightBudget - 1].rank;
    }

    // Ranks the node's cells, at m_stack[own..], in the order of `lower`.
    void rank(std::size_t own, std::size_t left, std::size_t right)
    {
        const auto cells = static_cast<std::uint32_t>(m_stack.size() - own);
        m_order.resize(cells);
        std::iota(m_order.begin(), m_order.end(), std::uint32_t{0});
        const auto cellAt = [&](std::uint32_t k) -> Cell & { return m_stack[own + k]; };
        std::sort(m_order.begin(), m_order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return lower(cellAt(a), cellAt(b), left, right);
        });
        std::uint32_t rank = 0;
        for (std::size_t at = 0; at < m_order.size(); ++at) {
            if (at > 0 && lower(cellAt(m_order[at - 1]), cellAt(m_order[at]), left, right))
                ++rank;
            cellAt(m_order[at]).rank = rank;
        }
    }

    void collect(std::size_t lo, std::size_t hi, std::uint32_t budget,
                 std::vector<Block> &out) const
    {
        if (lo == hi) {
            out.push_back(m_merged[lo]);
            return;
        }
        const auto [node, mid] = split(lo, hi);
        const std::uint32_t k = std::min(budget, capacity(lo, hi));
        const std::uint32_t leftBudget = m_choices[m_choiceAt[mid] + k - 1];
        if (leftBudget == 0) {
            out.push_back(node);
            return;
        }
        collect(lo, mid - 1, leftBudget, out);
        collect(mid, hi, k - leftBudget, out);
    }

    void count()
    {
        if (++m_done % 65536 == 0 && m_progress && !m_progress(m_done, nodes()))
            m_stopped = true;
    }

    std::span<const Block> m_merged;
    std::uint32_t m_maxRoutes = 1;
    const ProgressReport &m_progress;
    std::vector<std::uint64_t> m_covered; // addresses in merged[0..i)
    std::vector<Cell> m_stack;
    std::vector<std::uint32_t> m_choices; // leftBudget per node and k
    std::vector<std::size_t> m_choiceAt;  // a node's first choice, by the index of its split
    std::vector<std::uint32_t> m_order;   // scratch of rank()
    std::uint64_t m_done = 0;
    bool m_stopped = false;
};

} // namespace

Summary withAbsorbed(std::vector<Block> routes, std::span<const Block> merged)
{
    Summary summary;
    auto block = merged.begin();
    for (const Block &route : routes) {
        // 64-bit so that the address after 255.255.255.255 does not wrap to 0.
        std::uint64_t next = route.network;
        const std::uint64_t end = std::uint64_t{route.last()} + 1;
        for (; block != merged.end() && block->network < end; ++block) {
            if (block->network > next)
                appendBlocks({static_cast<std::uint32_t>(next), block->network - 1},
                             summary.absorbed);
            next = std::uint64_t{block->last()} + 1;
        }
        if (next < end)
            appendBlocks({static_cast<std::uint32_t>(next), route.last()}, summary.absorbed);
    }
    for (const Block &absorbed : summary.absorbed)
        summary.absorbedAddresses += absorbed.size();
    summary.routes = std::move(routes);
    return summary;
}

Summary singleSummary(std::span<const Block> merged)
{
    if (merged.empty())
        return {};
    return withAbsorbed({coveringBlock(merged.front().network, merged.back().last())}, merged);
}

std::optional<Summary> bestSummary(std::span<const Block> merged, std::uint32_t maxRoutes,
                                   const ProgressReport &progress)
{
    if (merged.size() <= std::max(maxRoutes, 1U))
        return Summary{{merged.begin(), merged.end()}, {}, 0};
    auto routes = BestSummary(merged, std::max(maxRoutes, 1U), progress).routes();
    if (!routes)
        return std::nullopt;
    return withAbsorbed(std::move(*routes), merged);
}

} // namespace summary
