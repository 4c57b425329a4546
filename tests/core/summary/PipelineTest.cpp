// SPDX-License-Identifier: MIT
// The pipeline from entries to lines: which blocks each kind of line writes, a run from a
// merge made before, its progress, and a stop that writes nothing.

#include "core/summary/Pipeline.h"
#include "core/RowName.h"
#include "core/address/Ipv6Text.h"
#include "core/summary/EntryReader.h"
#include "core/summary/ResultLines.h"
#include "core/summary/SummaryTable.h"
#include "core/table/ColumnTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace summary;

// The closure holds its own copy of the text, so it outlives the string literal or temporary
// passed in, and one source can be run more than once, parsing afresh on every run.
EntrySource Read(const std::string &text)
{
    return [text](const ProgressReport &progress) -> std::optional<RangeList> {
        const std::optional<Entries> read = readEntries(text, progress);
        // No entries at all means that progress refused to go on, and the empty optional passes
        // that stop to the pipeline. An empty text is a different case and still yields a list.
        if (!read)
            return std::nullopt;
        // Entries that could not be read are dropped here, so a typing slip in a test's text shows
        // up as a wrong count or line, not as a failed read.
        return rangesOf(read->entries);
    };
}

// The request's lines, as one text, and whether the last call said so.
std::string LinesOf(const PipelineInput &input, PipelineRequest request,
                    const ProgressReport &progress = {})
{
    // The request is taken by value because the callback set below refers to these locals. The
    // caller's request keeps its own write, and no dangling reference is left behind.
    std::string written;
    int lastCalls = 0;
    request.write = [&](std::string &text, bool last) {
        written += text;
        text.clear();
        lastCalls += last;
    };
    EXPECT_TRUE(runPipeline(input, request, progress));
    // A request for lines gets exactly one last call even when there is nothing to write, as with
    // absorbed_by_exact_merge. Lines::None gets none.
    EXPECT_EQ(lastCalls, request.lines == Lines::None ? 0 : 1);
    return written;
}

struct LinesCase {
    std::string name;
    // Empty means no limit: the routes are then the exact merge, which absorbs nothing.
    std::optional<std::uint32_t> maxRoutes;
    Lines lines;
    AclForm form;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LinesCase.
void PrintTo(const LinesCase &row, std::ostream *out)
{
    *out << row.name;
}

class PipelineLines : public testing::TestWithParam<LinesCase>
{
};

const std::string Three = "172.16.0.0/24 172.16.1.0/24\n172.16.3.0/24 172.16.3.7\n";

TEST_P(PipelineLines, WriteTheirBlocks)
{
    const LinesCase &row = GetParam();
    PipelineRequest request;
    request.maxRoutes = row.maxRoutes;
    request.lines = row.lines;
    request.aclForm = row.form;
    EXPECT_EQ(LinesOf(Read(Three), request), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pipeline, PipelineLines,
    testing::Values(
        LinesCase{"exact_merge", {}, Lines::Routes, {}, "172.16.0.0/23\n172.16.3.0/24\n"},
        LinesCase{"best_of_one", 1, Lines::Routes, {}, "172.16.0.0/22\n"},
        LinesCase{"absorbed_by_best", 1, Lines::Absorbed, {}, "172.16.2.0/24\n"},
        LinesCase{"absorbed_by_exact_merge", {}, Lines::Absorbed, {}, ""},
        LinesCase{"acl_of_exact_merge_even_with_max", 1, Lines::Acl, AclForm::Cisco,
                  "permit 172.16.0.0 0.0.1.255\npermit 172.16.3.0 0.0.0.255\n"},
        LinesCase{"nothing", 2, Lines::None, {}, ""}),
    RowName{});

TEST(Pipeline, RunsFromAMergeMadeBefore)
{
    PipelineRequest request;
    request.single = true;
    const auto read = runPipeline(Read(Three), request);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->merged.size(), 2U);
    EXPECT_EQ(read->inputAddresses.v4, 768U);
    // The single route is the /22: 1024 - 768 = 256.
    EXPECT_EQ(read->single.v4.absorbedAddresses, 256U);

    request.maxRoutes = 1;
    request.lines = Lines::Routes;
    // The second run starts from the merged blocks instead of the text and must give the same
    // answer as the best_of_one row.
    EXPECT_EQ(LinesOf(read->merged.view(), request), "172.16.0.0/22\n");
}

// Counts of IPv6 addresses pass 2^64 and reach 2^128, and are said exactly; each family
// counts its own.
TEST(Pipeline, CountsEachFamilyExactlyPast64Bits)
{
    PipelineRequest request;
    request.single = true;
    request.maxRoutes = 1;
    const auto ends =
        runPipeline(Read("::\nffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff\n10.0.0.0/24"), request);
    ASSERT_TRUE(ends);
    EXPECT_EQ(ends->inputAddresses.v6.decimal(), "2");
    EXPECT_EQ(ends->inputAddresses.v4.decimal(), "256");
    // The lowest and the highest address share no leading bit, so their single route is ::/0,
    // which absorbs 2^128 - 2.
    EXPECT_EQ(ends->single.v6.absorbedAddresses.decimal(),
              "340282366920938463463374607431768211454");
    // With a limit of one route the best summary has to equal the single one. The IPv4 entry
    // beside it does not use up the IPv6 route.
    EXPECT_EQ(ends->best.v6.absorbedAddresses, ends->single.v6.absorbedAddresses);
    EXPECT_EQ(ends->single.v4.absorbedAddresses.decimal(), "0");

    const auto whole = runPipeline(Read("::/1 8000::/1"), request);
    ASSERT_TRUE(whole);
    // This is 2^128, one more than a 128-bit word can hold.
    EXPECT_EQ(whole->inputAddresses.v6.decimal(), "340282366920938463463374607431768211456");
    ASSERT_EQ(whole->merged.size(), 1U);
    EXPECT_EQ(whole->merged[0].length(), 0);

    // 2001:db8::/64 and 2001:db8:0:2::/64 in one /62 absorb two /64s: 2^65 addresses.
    const auto wide = runPipeline(Read("2001:db8::/64 2001:db8:0:2::/64"), request);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->best.v6.absorbedAddresses.decimal(), "36893488147419103232");
}

// A list keeps each family in its own words and gives back the prefixes it was given, the
// IPv4 ones first, each family in its order, the ends of both address spaces included.
TEST(Pipeline, PrefixListsGiveBackTheirPrefixes)
{
    const auto v6 = [](const char *text, int length) {
        return IpPrefix(*parsePlainIpv6(text), length);
    };
    // The families alternate and neither is sorted, so the test tells insertion order from address
    // order. Length 65 puts the prefix's end just past the upper 64 bits.
    const std::vector<IpPrefix> given{v6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", 128),
                                      IpPrefix(IpAddress::v4(0xFFFFFFFF), 32),
                                      v6("::", 0),
                                      IpPrefix(IpAddress::v4(0), 0),
                                      v6("2001:db8:0:0:8000::", 65),
                                      IpPrefix(IpAddress::v4(0x0A000000), 8)};
    const PrefixList list(given);
    const std::vector<IpPrefix> expected{given[1], given[3], given[5],
                                         given[0], given[2], given[4]};
    ASSERT_EQ(list.size(), expected.size());
    EXPECT_EQ(std::vector<IpPrefix>(list.begin(), list.end()), expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(list[i], expected[i]) << i;
    // An index into one family's view starts from that family's first prefix: this is 0 here but 3
    // in the whole list.
    EXPECT_EQ(list.view().only(Family::V6)[0], given[0]);
    EXPECT_EQ(list.view().only(Family::V4)[2], given[5]);
    EXPECT_EQ(PrefixList(list.view()), list);
}

// A result list as a table: IPv4 rows first, the family named, counts exact to 2^128.
TEST(Pipeline, ResultsAsATable)
{
    const auto read = runPipeline(Read("::/0 10.0.0.0/31 0.0.0.0"), {});
    ASSERT_TRUE(read);
    const PrefixTable table(read->merged);
    ASSERT_EQ(table.columnCount(), 3U);
    EXPECT_EQ(table.columns()[1], "网段");
    ASSERT_FALSE(table.isEmpty());
    // The last row is an inclusive index, so 2 means three rows, and loops over it use <=.
    ASSERT_EQ(table.lastRow(), 2U);
    const std::vector<std::vector<std::string>> expected{
        {"IPv4", "0.0.0.0/32", "1"},
        {"IPv4", "10.0.0.0/31", "2"},
        {"IPv6", "::/0", "340282366920938463463374607431768211456"}};
    for (std::uint64_t row = 0; row <= table.lastRow(); ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(table.cellText(row, column), expected[row][std::size_t(column)]);
    EXPECT_TRUE(PrefixTable({}).isEmpty());
}

// The lines the summary window lists: the prefixes alone, ACL lines read through the prefix
// table in both vendor forms, and the wrong entries with their line numbers.
TEST(Pipeline, ResultLinesAsTables)
{
    const auto read = runPipeline(Read("2001:db8::/32 10.1.192.0/23"), {});
    ASSERT_TRUE(read);
    const PrefixTable prefixes(read->merged);
    const auto lines = [](const table::Table &table) {
        std::vector<std::string> all;
        // An empty table has no last row to count up to, so emptiness is checked before lastRow()
        // is asked.
        for (std::uint64_t row = 0; !table.isEmpty() && row <= table.lastRow(); ++row)
            all.push_back(table.cellText(row, 0));
        return all;
    };
    // The column table takes ownership of its source, so it is given a copy, and prefixes stays
    // usable for the ACL tables below.
    const table::ColumnTable column(std::make_unique<PrefixTable>(prefixes),
                                    PrefixTable::PrefixColumn);
    ASSERT_EQ(column.columnCount(), 1U);
    EXPECT_EQ(column.columns()[0], "网段");
    EXPECT_EQ(lines(column), (std::vector<std::string>{"10.1.192.0/23", "2001:db8::/32"}));
    EXPECT_EQ(lines(AclTable(prefixes, AclForm::HuaweiH3c)),
              (std::vector<std::string>{"rule permit source 10.1.192.0 0.0.1.255",
                                        "rule permit ipv6 source 2001:db8::/32"}));
    EXPECT_EQ(
        lines(AclTable(prefixes, AclForm::Cisco)),
        (std::vector<std::string>{"permit 10.1.192.0 0.0.1.255", "permit ipv6 2001:db8::/32 any"}));
    EXPECT_TRUE(AclTable(PrefixTable({}), AclForm::Cisco).isEmpty());

    const std::vector<WrongEntry> wrong{{3, "10.1.300.0/24", "第3段 300 超出 0..255"},
                                        {12, "foo", "foo 不是IP地址"}};
    EXPECT_EQ(lines(WrongEntryTable(wrong)),
              (std::vector<std::string>{"第 3 行 10.1.300.0/24：第3段 300 超出 0..255",
                                        "第 12 行 foo：foo 不是IP地址"}));
    EXPECT_TRUE(WrongEntryTable({}).isEmpty());
}

TEST(Pipeline, ReportsPerMilleUpToTheEndAndStopsWithoutLines)
{
    std::string text;
    for (std::uint32_t i = 0; i < 200000; ++i)
        text += "10." + std::to_string(i >> 12) + '.' + std::to_string((i >> 4) & 255) + '.' +
                std::to_string((i & 15) * 16) + "/30\n";
    PipelineRequest request;
    request.maxRoutes = 100;
    request.lines = Lines::Routes;
    std::vector<std::uint64_t> reports;
    const auto record = [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, 1000U);
        reports.push_back(done);
        return true;
    };
    const std::string lines = LinesOf(Read(text), request, record);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 100);
    ASSERT_GE(reports.size(), 3U);
    // Equal neighbours pass: progress may repeat a value but must not fall back, even from one
    // stage to the next.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 1000U);

    // Each stage stops when told: reading, the union, the best summary.
    for (const std::uint64_t stopAt : {1U, 600U, 900U}) {
        bool wrote = false;
        request.write = [&](std::string &, bool) { wrote = true; };
        // It refuses at the first report that reaches stopAt, so the exact value need not be
        // reported.
        const auto stop = [stopAt](std::uint64_t done, std::uint64_t) { return done < stopAt; };
        EXPECT_FALSE(runPipeline(Read(text), request, stop)) << stopAt;
        // Not even the last call with an empty text may come after a stop.
        EXPECT_FALSE(wrote) << stopAt;
    }
}

} // namespace
