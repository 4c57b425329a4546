// SPDX-License-Identifier: MIT
// The exact merge, the single summary and the best summary within K routes: the worked
// examples as rows, the edges of the address space, and random sets against models of their
// own: a bitmap over a small window of addresses, and a brute-force search over sets of blocks.

#include "core/RowName.h"
#include "core/address/Ipv6Text.h"
#include "core/summary/EntryReader.h"
#include "core/summary/Merge.h"
#include "core/summary/Summarize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <span>
#include <string>
#include <tuple>

// Failures show prefixes as text.
void PrintTo(const IpPrefix &prefix, std::ostream *out)
{
    *out << prefixText(prefix);
}

namespace {

// 32 random bits at a time.
struct Random {
    std::mt19937 engine;
    std::uint32_t operator()() { return static_cast<std::uint32_t>(engine()); }
};

using namespace summary;

// IPv4 ranges and blocks as the models here count them, in 32-bit numbers.
struct Range {
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    operator AddressRange() const { return {IpAddress::v4(first), IpAddress::v4(last)}; } // NOLINT
};

struct Block {
    std::uint32_t network = 0;
    int prefix = 32;

    std::uint64_t size() const { return std::uint64_t{1} << (32 - prefix); }
    std::uint32_t last() const { return static_cast<std::uint32_t>(network + (size() - 1)); }
    Range range() const { return {network, last()}; }
    bool operator==(const Block &) const = default;
};

std::vector<Block> V4Blocks(PrefixView prefixes)
{
    std::vector<Block> blocks;
    for (const IpPrefix prefix : prefixes) {
        EXPECT_EQ(prefix.family(), Family::V4);
        blocks.push_back({prefix.network().v4Value(), prefix.length()});
    }
    return blocks;
}

PrefixList Prefixes(std::span<const Block> blocks)
{
    PrefixList prefixes;
    for (const Block &block : blocks)
        prefixes.push_back(IpPrefix(IpAddress::v4(block.network), block.prefix));
    return prefixes;
}

RangeList ListOf(std::span<const Range> ranges)
{
    RangeList list;
    for (const Range &range : ranges)
        list.add(range);
    return list;
}

std::vector<Block> MergedOf(const std::string &text)
{
    const auto read = readEntries(text);
    EXPECT_TRUE(read && read->wrong.empty()) << text;
    return V4Blocks(exactMerge(*unionOf(read->entries)));
}

// Written as CIDRs.
std::vector<Block> BlocksOf(const std::string &text)
{
    std::vector<Block> blocks;
    const Entries read = *readEntries(text);
    for (const auto &entry : read.entries) {
        const IpPrefix cover = coveringPrefix(entry.range.first, entry.range.last);
        blocks.push_back({cover.network().v4Value(), cover.length()});
    }
    return blocks;
}

std::vector<WordRange<std::uint32_t>> UnionOf(std::span<const Block> blocks)
{
    std::vector<Range> ranges;
    for (const Block &block : blocks)
        ranges.push_back(block.range());
    return unionOf(ListOf(ranges))->v4;
}

struct Example {
    std::string name;
    std::string entries;
    int maxRoutes; // 0: the exact merge; -1: the single summary
    std::string routes;
    std::string absorbed; // their union
    std::size_t absorbedBlocks;
    std::uint64_t absorbedAddresses;
};

// A failing row names itself instead of dumping its bytes.
void PrintTo(const Example &row, std::ostream *out)
{
    *out << row.name;
}

class Examples : public testing::TestWithParam<Example>
{
};

TEST_P(Examples, GiveTheirRoutesAndWhatTheyAbsorb)
{
    const Example &row = GetParam();
    const std::vector<Block> merged = MergedOf(row.entries);
    Summary summary;
    if (row.maxRoutes == 0)
        summary.routes = Prefixes(merged);
    else if (row.maxRoutes < 0)
        summary = singleSummary(Prefixes(merged));
    else
        summary = *bestSummary(Prefixes(merged), static_cast<std::uint32_t>(row.maxRoutes));
    EXPECT_EQ(V4Blocks(summary.routes), BlocksOf(row.routes));
    // The fewest blocks of a union are the only ones of their number.
    const Entries absorbed = *readEntries(row.absorbed);
    EXPECT_EQ(UnionOf(V4Blocks(summary.absorbed)), unionOf(absorbed.entries)->v4);
    EXPECT_EQ(summary.absorbed.size(), row.absorbedBlocks);
    EXPECT_EQ(summary.absorbedAddresses, row.absorbedAddresses);
}

INSTANTIATE_TEST_SUITE_P(
    Summary, Examples,
    testing::Values(
        Example{"neighbours_merge", "10.1.192.0/24 10.1.193.0/24", 0, "10.1.192.0/23", "", 0, 0},
        Example{"duplicates_and_contained_drop_out",
                "10.1.0.0/16 10.1.2.0/24 10.1.0.0/16 10.1.255.255", 0, "10.1.0.0/16", "", 0, 0},
        Example{"odd_edged_range", "10.0.0.5-10.0.0.12", 0,
                "10.0.0.5/32 10.0.0.6/31 10.0.0.8/30 10.0.0.12/32", "", 0, 0},
        Example{"overlapping_ranges", "10.0.0.5-10.0.0.9 10.0.0.8-10.0.0.16 10.0.0.17", 0,
                "10.0.0.5/32 10.0.0.6/31 10.0.0.8/29 10.0.0.16/31", "", 0, 0},
        Example{"lowest_and_highest", "255.255.255.255, 0.0.0.0", 0,
                "0.0.0.0/32 255.255.255.255/32", "", 0, 0},
        Example{"whole_space_from_halves", "128.0.0.0/1 0.0.0.0-127.255.255.255", 0, "0.0.0.0/0",
                "", 0, 0},
        Example{"whole_space_from_odd_ranges", "0.0.0.1-255.255.255.255 0.0.0.0", 0, "0.0.0.0/0",
                "", 0, 0},
        Example{"top_edge_range", "255.255.255.250-255.255.255.255", 0,
                "255.255.255.250/31 255.255.255.252/30", "", 0, 0},
        Example{"single_example", "10.1.193.0/24 10.1.194.0/24 10.1.196.0/24 10.1.198.0/24", -1,
                "10.1.192.0/21", "10.1.192.0/24 10.1.195.0/24 10.1.197.0/24 10.1.199.0/24", 4,
                1024},
        Example{"single_of_the_edges", "0.0.0.0\n255.255.255.255", -1, "0.0.0.0/0",
                "0.0.0.1-255.255.255.254", 62, 4294967294},
        Example{"single_of_one_block", "172.16.4.0/22", -1, "172.16.4.0/22", "", 0, 0},
        Example{"single_of_nothing", "", -1, "", "", 0, 0},
        Example{"best_of_one", "172.16.0.0/24 172.16.1.0/24 172.16.3.0/24", 1, "172.16.0.0/22",
                "172.16.2.0/24", 1, 256},
        Example{"best_of_two", "172.16.0.0/24 172.16.1.0/24 172.16.3.0/24", 2,
                "172.16.0.0/23 172.16.3.0/24", "", 0, 0},
        Example{"best_with_room_to_spare", "172.16.0.0/24 172.16.1.0/24 172.16.3.0/24", 64,
                "172.16.0.0/23 172.16.3.0/24", "", 0, 0},
        // 0 2 5 7 in /24 steps inside 10.0.0.0/21: with three routes 0.0/22 + 5 + 7 and
        // 0 + 2 + 4.0/22 both absorb two; the second starts with the smaller block.
        Example{"best_tie_lower_routes", "10.0.0.0/24 10.0.2.0/24 10.0.5.0/24 10.0.7.0/24", 3,
                "10.0.0.0/24 10.0.2.0/24 10.0.4.0/22", "10.0.4.0/24 10.0.6.0/24", 2, 512},
        // Four routes absorbing 4 against one absorbing 4: fewer routes win.
        Example{"best_tie_fewer_routes", "10.0.0.0/24 10.0.2.0/24 10.0.5.0/24 10.0.7.0/24", 2,
                "10.0.0.0/21", "10.0.1.0/24 10.0.3.0/24 10.0.4.0/24 10.0.6.0/24", 4, 1024},
        Example{"best_of_the_edges", "0.0.0.0\n0.0.0.3\n255.255.255.255", 2,
                "0.0.0.0/30 255.255.255.255/32", "0.0.0.1/32 0.0.0.2/32", 2, 2}),
    RowName{});

// A small aligned window of the address space, as a bitmap.
class Window
{
public:
    static constexpr int Bits = 8;
    static constexpr std::uint32_t Size = 1U << Bits;

    explicit Window(std::uint32_t base) : m_base(base) {}

    std::uint32_t base() const { return m_base; }
    void cover(Range range)
    {
        for (std::uint64_t a = range.first; a <= range.last; ++a)
            m_covered[a - m_base] = true;
    }
    bool covered(std::uint32_t offset) const { return m_covered[offset]; }

    // Whether every address (or none) of the aligned block at offset, with `bits` host bits,
    // is covered.
    bool all(std::uint32_t offset, int bits, bool value) const
    {
        for (std::uint32_t a = offset; a < offset + (1U << bits); ++a)
            if (m_covered[a] != value)
                return false;
        return true;
    }

    // The aligned blocks inside [offset, offset + 2^bits) whose addresses all have `value`
    // while their parent's do not: the fewest blocks of that set, by definition of aligned.
    void maximal(std::uint32_t offset, int bits, bool value, std::vector<Block> &out) const
    {
        if (all(offset, bits, value)) {
            out.push_back({m_base + offset, 32 - bits});
        } else if (bits > 0) {
            maximal(offset, bits - 1, value, out);
            maximal(offset + (1U << (bits - 1)), bits - 1, value, out);
        }
    }

private:
    std::uint32_t m_base;
    std::vector<bool> m_covered = std::vector<bool>(Size);
};

struct RandomSet {
    Window window;
    EntryList entries;
};

// Bases at both ends of the address space and anywhere between.
RandomSet MakeRandomSet(Random &random, int maxEntries)
{
    const std::uint32_t bases[] = {0, ~0U << Window::Bits, random() & (~0U << Window::Bits)};
    RandomSet set{Window(bases[random() % 3]), {}};
    const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(maxEntries));
    for (int i = 0; i < count; ++i) {
        const std::uint32_t a = random() % Window::Size, b = random() % Window::Size;
        Range range{set.window.base() + std::min(a, b), set.window.base() + std::max(a, b)};
        if (random() % 2) {
            const int bits = static_cast<int>(random() % 5);
            range.first &= ~0U << bits;
            range.last = range.first | ((1U << bits) - 1);
        }
        set.window.cover(range);
        set.entries.push_back({range, static_cast<std::uint32_t>(i + 1)});
    }
    return set;
}

TEST(Summary, RandomSetsMergeAndSummarizeAsTheBitmapSays)
{
    Random random{std::mt19937(1)};
    for (int round = 0; round < 3000; ++round) {
        const RandomSet set = MakeRandomSet(random, 12);
        const Window &window = set.window;
        const auto ranges = unionOf(set.entries);
        ASSERT_TRUE(ranges);
        const std::vector<Block> merged = V4Blocks(exactMerge(*ranges));

        std::vector<Block> expected;
        window.maximal(0, Window::Bits, true, expected);
        ASSERT_EQ(merged, expected) << "round " << round;
        std::uint64_t covered = 0;
        for (std::uint32_t a = 0; a < Window::Size; ++a)
            covered += window.covered(a);
        EXPECT_EQ(addressCount(*ranges, Family::V4), covered);

        // The smallest block from the lowest covered address that reaches the highest.
        std::uint32_t low = 0, high = Window::Size - 1;
        while (!window.covered(low))
            ++low;
        while (!window.covered(high))
            --high;
        int bits = 0;
        while ((low >> bits) != (high >> bits))
            ++bits;
        const std::uint32_t start = low >> bits << bits;
        std::vector<Block> absorbed;
        window.maximal(start, bits, false, absorbed);

        const Summary single = singleSummary(Prefixes(merged));
        ASSERT_EQ(V4Blocks(single.routes),
                  (std::vector<Block>{{window.base() + start, 32 - bits}}));
        EXPECT_EQ(V4Blocks(single.absorbed), absorbed) << "round " << round;
        std::uint64_t absorbedCount = 0;
        for (std::uint32_t a = start; a < start + (1U << bits); ++a)
            absorbedCount += !window.covered(a);
        EXPECT_EQ(single.absorbedAddresses, absorbedCount);
    }
}

// Every cover of the window's covered addresses by at most k disjoint blocks, each holding a
// covered address: the first address not yet covered takes a block of each size in turn.
struct Candidate {
    std::uint64_t absorbed = 0;
    std::vector<Block> routes;

    // Fewer absorbed, fewer routes, then route by route: lower network, then smaller block.
    auto key() const
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> order;
        for (const Block &route : routes)
            order.emplace_back(route.network, route.last());
        return std::make_tuple(absorbed, routes.size(), order);
    }
};

void Search(const Window &window, std::uint32_t from, std::size_t k, Candidate &current,
            std::optional<Candidate> &best)
{
    while (from < Window::Size && !window.covered(from))
        ++from;
    if (from == Window::Size) {
        if (!best || current.key() < best->key())
            best = current;
        return;
    }
    if (current.routes.size() == k)
        return;
    for (int bits = 0; bits <= Window::Bits; ++bits) {
        const std::uint32_t start = from >> bits << bits;
        if (!current.routes.empty() && window.base() + start <= current.routes.back().last())
            break; // would overlap the previous route, and so would every larger block
        std::uint64_t absorbed = 0;
        for (std::uint32_t a = start; a < start + (1U << bits); ++a)
            absorbed += !window.covered(a);
        current.routes.push_back({window.base() + start, 32 - bits});
        current.absorbed += absorbed;
        Search(window, start + (1U << bits), k, current, best);
        current.absorbed -= absorbed;
        current.routes.pop_back();
    }
}

TEST(Summary, BestWithinKMatchesABruteForceSearch)
{
    Random random{std::mt19937(2)};
    for (int round = 0; round < 1500; ++round) {
        const RandomSet set = MakeRandomSet(random, 8);
        const PrefixList merged = exactMerge(*unionOf(set.entries));
        const auto k = 1 + random() % 6;
        Candidate current;
        std::optional<Candidate> best;
        Search(set.window, 0, k, current, best);
        ASSERT_TRUE(best);

        const auto summary = bestSummary(merged, static_cast<std::uint32_t>(k));
        ASSERT_TRUE(summary);
        ASSERT_EQ(V4Blocks(summary->routes), best->routes) << "round " << round << " k " << k;
        EXPECT_EQ(summary->absorbedAddresses, best->absorbed);
        std::vector<Block> absorbed;
        for (const Block &route : best->routes)
            set.window.maximal(route.network - set.window.base(), 32 - route.prefix, false,
                               absorbed);
        EXPECT_EQ(V4Blocks(summary->absorbed), absorbed);
    }
}

// The best of `blocks` (one node of the trie) within k routes for each k from 1 to their
// number, as whole route lists: the node's covering block, or every split of k between its two
// halves, compared by Candidate::key. Quadratic lists at every node: for tens of blocks.
std::vector<Candidate> ModelBest(std::span<const Block> blocks)
{
    if (blocks.size() == 1)
        return {Candidate{0, {blocks[0]}}};
    int bits = 0;
    while ((std::uint64_t{blocks.front().network} >> bits) !=
           (std::uint64_t{blocks.back().last()} >> bits))
        ++bits;
    const std::uint32_t start = bits == 32 ? 0 : blocks.front().network >> bits << bits;
    const std::uint64_t size = std::uint64_t{1} << bits;
    std::size_t half = 0;
    while (blocks[half].network < start + size / 2)
        ++half;
    const auto lower = ModelBest(blocks.first(half)), upper = ModelBest(blocks.subspan(half));
    std::uint64_t covered = 0;
    for (const Block &block : blocks)
        covered += block.size();
    std::vector<Candidate> best(blocks.size(), Candidate{size - covered, {{start, 32 - bits}}});
    for (std::size_t k = 2; k <= blocks.size(); ++k) {
        for (std::size_t i = 1; i < k && i <= lower.size(); ++i) {
            const Candidate &left = lower[i - 1];
            const Candidate &right = upper[std::min(k - i, upper.size()) - 1];
            Candidate joined{left.absorbed + right.absorbed, left.routes};
            joined.routes.insert(joined.routes.end(), right.routes.begin(), right.routes.end());
            if (joined.key() < best[k - 1].key())
                best[k - 1] = joined;
        }
    }
    return best;
}

// Tens of blocks, many of one size on a grid so that equal answers abound, and every K.
TEST(Summary, BestWithinKMatchesAModelOfWholeRouteLists)
{
    Random random{std::mt19937(4)};
    for (int round = 0; round < 150; ++round) {
        const int grid = static_cast<int>(random() % 3);
        const std::uint32_t base = random() & (~0U << 12);
        std::vector<Range> ranges;
        for (int i = 0; i < 60; ++i) {
            const int bits = grid == 0 ? static_cast<int>(random() % 6) : 4;
            const std::uint32_t network =
                grid == 2 ? random() & (~0U << bits) : base + ((random() % 4096) & (~0U << bits));
            ranges.push_back(Block{network, 32 - bits}.range());
        }
        const PrefixList merged = exactMerge(*unionOf(ListOf(ranges)));
        const std::vector<Candidate> model = ModelBest(V4Blocks(merged));
        for (std::uint32_t k = 1; k <= merged.size(); ++k) {
            const Summary best = *bestSummary(merged, k);
            ASSERT_EQ(V4Blocks(best.routes), model[k - 1].routes)
                << "round " << round << " k " << k;
            EXPECT_EQ(best.absorbedAddresses, model[k - 1].absorbed);
        }
    }
}

// Over the whole address space: one route is the single summary, enough routes are the exact
// merge, and more routes never absorb more.
TEST(Summary, BestWithinKAgreesWithTheOtherSummaries)
{
    Random random{std::mt19937(3)};
    for (int round = 0; round < 20; ++round) {
        std::vector<Range> ranges;
        for (int i = 0; i < 2000; ++i) {
            const int prefix = 8 + static_cast<int>(random() % 25);
            const Block block{random() & (~0U << (32 - prefix)), prefix};
            ranges.push_back(block.range());
        }
        const PrefixList merged = exactMerge(*unionOf(ListOf(ranges)));
        const Summary single = singleSummary(merged);
        const Summary one = *bestSummary(merged, 1);
        EXPECT_EQ(one.routes, single.routes);
        EXPECT_EQ(one.absorbed, single.absorbed);
        EXPECT_EQ(bestSummary(merged, static_cast<std::uint32_t>(merged.size()))->routes, merged);
        AddressCount previous = single.absorbedAddresses;
        for (std::uint32_t k : {2U, 3U, 8U, 64U, 500U}) {
            const Summary best = *bestSummary(merged, k);
            EXPECT_LE(best.routes.size(), k);
            EXPECT_FALSE(previous < best.absorbedAddresses);
            previous = best.absorbedAddresses;
        }
    }
}

// IPv6 entries against a model of their own: the union kept as a map of disjoint intervals that
// each entry is merged into, and its fewest prefixes found top down from ::/0 (a prefix wholly
// inside the union is one, one that misses it is none, any other is its two halves).
class IntervalModel
{
public:
    void add(IpAddress first, IpAddress last)
    {
        // Every interval that overlaps or touches [first, last] joins it.
        auto at = m_intervals.upper_bound(first);
        if (at != m_intervals.begin() &&
            (first <= std::prev(at)->second || Touches(std::prev(at)->second, first)))
            --at;
        while (at != m_intervals.end() && (at->first <= last || Touches(last, at->first))) {
            first = std::min(first, at->first);
            last = std::max(last, at->second);
            at = m_intervals.erase(at);
        }
        m_intervals.emplace(first, last);
    }

    std::vector<IpPrefix> prefixes() const
    {
        std::vector<IpPrefix> out;
        cover(IpPrefix(IpAddress::v6(0, 0), 0), out);
        return out;
    }

private:
    static bool Touches(IpAddress last, IpAddress next)
    {
        return last != IpPrefix(last, 0).last() && nextNetwork(last, 128) == next;
    }

    void cover(const IpPrefix &prefix, std::vector<IpPrefix> &out) const
    {
        auto at = m_intervals.upper_bound(prefix.last());
        if (at == m_intervals.begin())
            return;
        --at; // the last interval that starts inside or before the prefix
        if (at->second < prefix.first())
            return;
        if (at->first <= prefix.first() && prefix.last() <= at->second) {
            out.push_back(prefix);
            return;
        }
        const IpPrefix lower(prefix.first(), prefix.length() + 1);
        cover(lower, out);
        cover(IpPrefix(nextNetwork(lower.first(), lower.length()), lower.length()), out);
    }

    std::map<IpAddress, IpAddress> m_intervals;
};

IpAddress Address6(Word128 word)
{
    return IpAddress::v6(static_cast<std::uint64_t>(word >> 64), static_cast<std::uint64_t>(word));
}

// Clusters of entries anywhere in the 128 bits: near ::, near the top and between, their bits
// at any depth, written as prefixes, addresses and ranges. One round in ten holds hundreds to
// thousands of small entries in two clusters far apart: the merge sorts them by keys that hold
// a range's index beside the highest bits that differ, and the many entries that differ only
// below those bits must still come in the order of their whole addresses.
TEST(Summary, Ipv6MergeMatchesAnIntervalModel)
{
    std::mt19937_64 random(6);
    const auto word = [&random] { return Word128{random()} << 64 | random(); };
    for (int round = 0; round < 600; ++round) {
        const bool many = round % 10 == 0;
        const Word128 bases[] = {0, ~Word128{0}, word()};
        const int shift = static_cast<int>(random() % 121);
        // The cluster's 8 bits above `shift`, up to the top bit: 128 bits at most.
        const Word128 cluster = shift + 8 == 128 ? ~Word128{0} : (Word128{1} << (shift + 8)) - 1;
        const Word128 below = (Word128{1} << shift) - 1;
        const Word128 base = bases[random() % 3] & ~cluster;
        const Word128 other = many ? word() & ~cluster : base;
        const auto near = [&] {
            return (random() % 2 ? base : other) | Word128{random() % 256} << shift;
        };
        IntervalModel model;
        std::string text;
        const int count = static_cast<int>(many ? 256 + random() % 3000 : 1 + random() % 20);
        for (int i = 0; i < count; ++i) {
            // Many entries stay inside a step of the cluster, else they would cover it all.
            const Word128 a = near() | (many ? word() & below : 0);
            const Word128 b = (many ? a & ~below : near()) | (word() & below);
            if (random() % 2) {
                const int length =
                    many ? 128 - shift +
                               static_cast<int>(random() % static_cast<unsigned>(shift + 1))
                         : static_cast<int>(random() % 129);
                const IpPrefix prefix(Address6(a), length);
                model.add(prefix.first(), prefix.last());
                text += prefixText(prefix) + "\n";
            } else {
                const IpAddress first = Address6(std::min(a, b)), last = Address6(std::max(a, b));
                model.add(first, last);
                text +=
                    canonicalText(first) + (first == last ? "" : "-" + canonicalText(last)) + "\n";
            }
        }
        const auto read = readEntries(text);
        ASSERT_TRUE(read && read->wrong.empty()) << text;
        const PrefixList merged = exactMerge(*unionOf(read->entries));
        ASSERT_EQ(merged, PrefixList(model.prefixes())) << "round " << round;
    }
}

// The best summary does not care where in its family a pattern of blocks stands, nor how wide
// the family is: an IPv4 pattern (whose answers the brute force above checks) moved into IPv6
// at any depth gives the same routes, moved the same way, and absorbs 2^depth times as much.
TEST(Summary, Ipv6SummariesAreTheIpv4OnesMovedIntoTheWiderFamily)
{
    Random random{std::mt19937(7)};
    std::mt19937_64 wide(8);
    for (int round = 0; round < 400; ++round) {
        const RandomSet set = MakeRandomSet(random, 10);
        const PrefixList v4 = exactMerge(*unionOf(set.entries));
        const int depth = static_cast<int>(wide() % 97);
        const Word128 high = depth == 96 ? 0 : (Word128{wide()} << 64 | wide()) << (32 + depth);
        const auto move = [&](PrefixView prefixes) {
            PrefixList moved;
            for (const IpPrefix prefix : prefixes)
                moved.push_back(
                    IpPrefix(Address6(high | Word128{prefix.network().v4Value()} << depth),
                             prefix.length() + 96 - depth));
            return moved;
        };
        const PrefixList v6 = move(v4);
        const auto scaled = [depth](const AddressCount &count) {
            AddressCount sum;
            for (int k = 0; k < 32; ++k) // count · 2^depth, a bit of the 32-bit count at a time
                if (Word128{1} << k & std::stoull(count.decimal()))
                    sum += Word128{1} << (k + depth);
            return sum;
        };
        const Summary single4 = singleSummary(v4), single6 = singleSummary(v6);
        EXPECT_EQ(single6.routes, move(single4.routes)) << "round " << round;
        EXPECT_EQ(single6.absorbed, move(single4.absorbed));
        EXPECT_EQ(single6.absorbedAddresses, scaled(single4.absorbedAddresses));
        for (std::uint32_t k = 1; k <= 4; ++k) {
            const Summary best4 = *bestSummary(v4, k), best6 = *bestSummary(v6, k);
            ASSERT_EQ(best6.routes, move(best4.routes)) << "round " << round << " k " << k;
            EXPECT_EQ(best6.absorbed, move(best4.absorbed));
            EXPECT_EQ(best6.absorbedAddresses, scaled(best4.absorbedAddresses));
        }
    }
}

TEST(Summary, LongOperationsStopWhenProgressSaysSo)
{
    std::vector<Range> ranges;
    for (std::uint32_t i = 0; i < 300000; ++i)
        ranges.push_back({i * 4, i * 4});
    int calls = 0;
    const auto refuse = [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_LE(done, total);
        return ++calls < 2;
    };
    EXPECT_FALSE(unionOf(ListOf(ranges), refuse));
    EXPECT_EQ(calls, 2);
    const PrefixList merged = exactMerge(*unionOf(ListOf(ranges)));
    calls = 0;
    EXPECT_FALSE(bestSummary(merged, 8, refuse));
    EXPECT_EQ(calls, 2);
}

} // namespace
