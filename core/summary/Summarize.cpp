// SPDX-License-Identifier: MIT
#include "core/summary/Summarize.h"

#include "core/summary/Block.h"

#include <algorithm>
#include <tuple>

namespace summary {
namespace {

// A solution's place in the order of best: its absorbed addresses, then its routes, in a key
// that two disjoint parts' keys add into; for equal keys an order, the route-by-route order of
// the children's solutions it joins. IPv4 packs the key into 64 bits (absorbed < 2^32 and
// routes < 2^31, so the sum carries nothing from one into the other); IPv6 counts need 128.
template <typename Word> struct Keys {
    struct Key {
        Word128 absorbed = 0;
        std::uint64_t routes = 0;

        Key operator+(const Key &other) const
        {
            return {absorbed + other.absorbed, routes + other.routes};
        }
        bool operator<(const Key &other) const
        {
            return absorbed != other.absorbed ? absorbed < other.absorbed : routes < other.routes;
        }
        bool operator>(const Key &other) const { return other < *this; }
    };
    static Key make(Word128 absorbed, std::uint32_t routes) { return {absorbed, routes}; }
    static std::uint64_t routes(const Key &key) { return key.routes; }
};

template <> struct Keys<std::uint32_t> {
    using Key = std::uint64_t;
    static constexpr std::uint64_t RouteBits = 32;
    static Key make(std::uint64_t absorbed, std::uint32_t routes)
    {
        return absorbed << RouteBits | routes;
    }
    static std::uint64_t routes(Key key) { return key & ((std::uint64_t{1} << RouteBits) - 1); }
};

// A node's best solutions for the budgets lo .. lo + width - 1, in m_key/m_rank/m_first from
// `at`. A leaf keeps nothing there: its one solution is itself, for any budget.
template <typename Word> struct Table {
    std::size_t at = 0;
    std::uint32_t lo = 1;
    std::uint32_t width = 1;
    std::uint32_t ranks = 1; // distinct solutions
    bool leaf = false;
    Word network = 0; // a leaf's
};

template <typename Word> class BestSummary
{
    using Block = WordBlock<Word>;
    using Key = typename Keys<Word>::Key;
    using Count = CountOf<Word>;

public:
    BestSummary(std::span<const Block> merged, std::uint32_t maxRoutes,
                const ProgressReport &progress)
        : m_merged(merged), m_maxRoutes(maxRoutes), m_progress(progress),
          m_covered(merged.size() + 1), m_choiceAt(merged.size())
    {
        for (std::size_t i = 0; i < merged.size(); ++i)
            m_covered[i + 1] = m_covered[i] + Count{merged[i].sizeLessOne()} + 1;
    }

    std::optional<std::vector<Block>> routes()
    {
        const std::size_t last = m_merged.size() - 1;
        const auto [pairs, choices] = work(0, last);
        m_total = pairs;
        m_choices.reserve(choices);
        solve(0, last);
        if (m_stopped || (m_progress && !m_progress(m_total, m_total)))
            return std::nullopt;
        std::vector<Block> routes;
        collect(0, last, m_maxRoutes, routes);
        return routes;
    }

private:
    // The budgets a node of `leaves` merged blocks is ever asked for: at most its leaves (more
    // routes give nothing more), and at least what the rest of the blocks cannot take of K.
    std::pair<std::uint32_t, std::uint32_t> window(std::size_t leaves) const
    {
        const std::uint64_t rest = m_merged.size() - leaves;
        const std::uint64_t lo = m_maxRoutes > rest ? m_maxRoutes - rest : 1;
        const std::uint64_t hi = std::min<std::uint64_t>(m_maxRoutes, leaves);
        return {static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(hi - lo + 1)};
    }

    // The node of merged blocks lo..hi (lo < hi): the smallest block holding them all, and
    // the first block in its upper half.
    std::pair<Block, std::size_t> split(std::size_t lo, std::size_t hi) const
    {
        const Block node = coveringBlock(m_merged[lo].network, m_merged[hi].network);
        const Word upperHalf = static_cast<Word>(Word{1} << (WordBits<Word> - 1 - node.length));
        const auto mid = std::partition_point(
            m_merged.begin() + static_cast<std::ptrdiff_t>(lo),
            m_merged.begin() + static_cast<std::ptrdiff_t>(hi),
            [upperHalf](const Block &block) { return (block.network & upperHalf) == 0; });
        return {node, static_cast<std::size_t>(mid - m_merged.begin())};
    }

    // The pairs of budgets the merges try, as progress counts them, and the budgets of all
    // nodes, which the choices take.
    std::pair<std::uint64_t, std::size_t> work(std::size_t lo, std::size_t hi) const
    {
        if (lo == hi)
            return {0, 0};
        const std::size_t mid = split(lo, hi).second;
        const auto [leftPairs, leftChoices] = work(lo, mid - 1);
        const auto [rightPairs, rightChoices] = work(mid, hi);
        return {std::uint64_t{window(mid - lo).second} * window(hi + 1 - mid).second + leftPairs +
                    rightPairs,
                window(hi + 1 - lo).second + leftChoices + rightChoices};
    }

    Table<Word> solve(std::size_t lo, std::size_t hi)
    {
        if (lo == hi)
            return {m_key.size(), 1, 1, 1, true, m_merged[lo].network};
        const auto [node, mid] = split(lo, hi);
        const Table<Word> left = solve(lo, mid - 1);
        if (m_stopped)
            return {};
        const Table<Word> right = solve(mid, hi);
        if (m_stopped)
            return {};
        const std::size_t base = left.leaf ? right.at : left.at;
        const auto [klo, width] = window(hi + 1 - lo);
        // Less one on both sides: the whole space's count does not fit its word.
        const Count uncovered = Count{node.sizeLessOne()} - (m_covered[hi + 1] - m_covered[lo] - 1);

        // Each budget's best starts as the node's own block, one route; a split into a left
        // and a right solution replaces it when it is better.
        m_bestKey.assign(width, Keys<Word>::make(uncovered, 1));
        m_bestOrder.assign(width, 0);
        load(left, right.ranks, m_aKey, m_aOrder);
        load(right, 1, m_bKey, m_bOrder);
        const std::uint64_t khi = std::uint64_t{klo} + width - 1;
        for (std::uint32_t i = 0; i < left.width; ++i) {
            const std::uint64_t budget = std::uint64_t{left.lo} + i;
            const std::uint64_t from =
                std::max<std::uint64_t>(right.lo, klo > budget ? klo - budget : 0);
            const std::uint64_t to = std::min<std::uint64_t>(
                std::uint64_t{right.lo} + right.width - 1, khi >= budget ? khi - budget : 0);
            if (from <= to)
                join(m_aKey[i], m_aOrder[i], from - right.lo, budget + from - klo, to - from + 1);
            if (count(right.width))
                return {};
        }

        // Which solutions of the children each best joins, its first route, and the node's
        // own order of its solutions for its parent.
        budgetsByRank(left, m_leftBudget);
        budgetsByRank(right, m_rightBudget);
        m_choiceAt[mid] = m_choices.size();
        m_sort.clear();
        for (std::uint32_t k = 0; k < width; ++k) {
            const std::uint64_t order = m_bestOrder[k];
            Word first = node.network;
            std::uint32_t group = 1; // the node's own block
            if (Keys<Word>::routes(m_bestKey[k]) == 1) {
                m_choices.push_back({0, 0});
            } else {
                const auto leftRank = static_cast<std::uint32_t>(order / right.ranks);
                const auto rightRank = static_cast<std::uint32_t>(order % right.ranks);
                const std::uint32_t leftBudget = m_leftBudget[leftRank];
                m_choices.push_back({leftBudget, m_rightBudget[rightRank]});
                first = left.leaf ? left.network : m_first[left.at + leftBudget - left.lo];
                // Routes inside the block that start where it does come before it, being
                // smaller; routes that start later come after it.
                group = first == node.network ? 0 : 2;
            }
            m_sort.push_back({group, order, k, first});
        }
        std::sort(m_sort.begin(), m_sort.end());
        m_key.resize(base + width);
        m_rank.resize(base + width);
        m_first.resize(base + width);
        std::uint32_t rank = 0;
        for (std::size_t at = 0; at < m_sort.size(); ++at) {
            const auto [group, order, k, first] = m_sort[at];
            if (at > 0 && std::tie(group, order) !=
                              std::tie(std::get<0>(m_sort[at - 1]), std::get<1>(m_sort[at - 1])))
                ++rank;
            m_key[base + k] = m_bestKey[k];
            m_rank[base + k] = rank;
            m_first[base + k] = first;
        }
        return {base, klo, width, rank + 1, false, 0};
    }

    // One left solution joined with `count` right ones, from the right's `right` on, into the
    // node's budgets from `at` on. The hot loop: the keys alone decide but for equal keys.
    void join(Key key, std::uint64_t order, std::size_t right, std::size_t at, std::size_t count)
    {
        const Key *rightKey = m_bKey.data() + right;
        const std::uint64_t *rightOrder = m_bOrder.data() + right;
        Key *bestKey = m_bestKey.data() + at;
        std::uint64_t *bestOrder = m_bestOrder.data() + at;
        for (std::size_t j = 0; j < count; ++j) {
            const Key candidate = key + rightKey[j];
            if (candidate > bestKey[j])
                continue;
            const std::uint64_t candidateOrder = order + rightOrder[j];
            if (candidate < bestKey[j] || candidateOrder < bestOrder[j]) {
                bestKey[j] = candidate;
                bestOrder[j] = candidateOrder;
            }
        }
    }

    // A child's solutions as keys and orders to add: `scale` times its rank as the order, so
    // that a left rank outweighs any right rank.
    void load(const Table<Word> &table, std::uint32_t scale, std::vector<Key> &key,
              std::vector<std::uint64_t> &order) const
    {
        key.resize(table.width);
        order.resize(table.width);
        if (table.leaf) {
            key[0] = Keys<Word>::make(0, 1);
            order[0] = 0;
            return;
        }
        for (std::uint32_t i = 0; i < table.width; ++i) {
            key[i] = m_key[table.at + i];
            order[i] = std::uint64_t{m_rank[table.at + i]} * scale;
        }
    }

    // A budget for each of a child's distinct solutions.
    void budgetsByRank(const Table<Word> &table, std::vector<std::uint32_t> &out) const
    {
        out.resize(table.ranks);
        if (table.leaf) {
            out[0] = 1;
            return;
        }
        for (std::uint32_t i = 0; i < table.width; ++i)
            out[m_rank[table.at + i]] = table.lo + i;
    }

    void collect(std::size_t lo, std::size_t hi, std::uint32_t budget,
                 std::vector<Block> &out) const
    {
        if (lo == hi) {
            out.push_back(m_merged[lo]);
            return;
        }
        const auto [node, mid] = split(lo, hi);
        const std::uint32_t klo = window(hi + 1 - lo).first;
        const auto [leftBudget, rightBudget] = m_choices[m_choiceAt[mid] + budget - klo];
        if (leftBudget == 0) {
            out.push_back(node);
            return;
        }
        collect(lo, mid - 1, leftBudget, out);
        collect(mid, hi, rightBudget, out);
    }

    // Whether to stop, after `pairs` more pairs of budgets.
    bool count(std::uint64_t pairs)
    {
        m_done += pairs;
        if (m_progress && m_done >= m_nextReport) {
            m_nextReport = m_done + (std::uint64_t{1} << 20);
            m_stopped = !m_progress(std::min(m_done, m_total), m_total);
        }
        return m_stopped;
    }

    std::span<const Block> m_merged;
    std::uint32_t m_maxRoutes = 1;
    const ProgressReport &m_progress;
    std::vector<Count> m_covered; // addresses in merged[0..i)
    // The tables of the nodes whose parents are not computed yet, one arena for them all.
    std::vector<Key> m_key;
    std::vector<std::uint32_t> m_rank;
    std::vector<Word> m_first;
    // Per node and budget, the budgets of the left and right child (0: the node's own block).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_choices;
    std::vector<std::size_t> m_choiceAt; // a node's first choice, by the index of its split
    // Scratch of one node's merge.
    std::vector<Key> m_aKey, m_bKey, m_bestKey;
    std::vector<std::uint64_t> m_aOrder, m_bOrder, m_bestOrder;
    std::vector<std::uint32_t> m_leftBudget, m_rightBudget;
    std::vector<std::tuple<std::uint32_t, std::uint64_t, std::uint32_t, Word>> m_sort;
    std::uint64_t m_done = 0;
    std::uint64_t m_total = 0;
    std::uint64_t m_nextReport = 0;
    bool m_stopped = false;
};

// The gaps between the merged blocks inside each route, each as the blocks that fill it.
template <typename Word, typename Add>
void ForEachAbsorbed(std::span<const WordBlock<Word>> routes,
                     std::span<const WordBlock<Word>> merged, Add &&add)
{
    auto block = merged.begin();
    for (const WordBlock<Word> &route : routes) {
        // The first address not yet accounted for; none past a block that ends the route.
        Word next = route.network;
        bool more = true;
        for (; block != merged.end() && block->network <= route.last(); ++block) {
            if (block->network > next)
                appendBlocks(WordRange<Word>{next, static_cast<Word>(block->network - 1)}, add);
            more = block->last() != route.last();
            next = static_cast<Word>(block->last() + 1);
        }
        if (more)
            appendBlocks(WordRange<Word>{next, route.last()}, add);
    }
}

// `routes` with the fewest blocks inside them that no merged block covers, and their address
// count. Both sorted; every merged block lies inside some route.
template <typename Word>
Summary WithAbsorbed(std::vector<WordBlock<Word>> routes, std::span<const WordBlock<Word>> merged)
{
    // Counted first: a few routes may absorb many blocks, which are kept without spare room.
    std::size_t count = 0;
    ForEachAbsorbed<Word>(routes, merged, [&count](const WordBlock<Word> &) { ++count; });
    Summary summary;
    std::vector<WordBlock<Word>> &absorbed = summary.absorbed.blocks<Word>();
    absorbed.reserve(count);
    ForEachAbsorbed<Word>(routes, merged, [&summary, &absorbed](const WordBlock<Word> &block) {
        absorbed.push_back(block);
        summary.absorbedAddresses += Word128{block.sizeLessOne()} + 1;
    });
    summary.routes.blocks<Word>() = std::move(routes);
    return summary;
}

template <typename Word> Summary SingleOf(std::span<const WordBlock<Word>> merged)
{
    return WithAbsorbed<Word>({coveringBlock(merged.front().network, merged.back().last())},
                              merged);
}

template <typename Word>
std::optional<Summary> BestOf(std::span<const WordBlock<Word>> merged, std::uint32_t maxRoutes,
                              const ProgressReport &progress)
{
    auto routes = BestSummary<Word>(merged, maxRoutes, progress).routes();
    if (!routes)
        return std::nullopt;
    return WithAbsorbed<Word>(std::move(*routes), merged);
}

} // namespace

Summary singleSummary(PrefixView merged)
{
    if (!merged.v4().empty())
        return SingleOf(merged.v4());
    if (!merged.v6().empty())
        return SingleOf(merged.v6());
    return {};
}

std::optional<Summary> bestSummary(PrefixView merged, std::uint32_t maxRoutes,
                                   const ProgressReport &progress)
{
    maxRoutes = std::max(maxRoutes, 1U);
    if (merged.size() <= maxRoutes)
        return Summary{PrefixList(merged), {}, {}};
    if (!merged.v4().empty())
        return BestOf(merged.v4(), maxRoutes, progress);
    return BestOf(merged.v6(), maxRoutes, progress);
}

} // namespace summary
