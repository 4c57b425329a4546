// SPDX-License-Identifier: MIT
// The entry reader: every written form of an entry, every kind of wrong entry with its line
// and reason, and random texts of known entries read back to the ranges they were made from.

#include "core/summary/EntryReader.h"
#include "core/RowName.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// 32 random bits at a time.
struct Random {
    std::mt19937 engine;
    std::uint32_t operator()() { return static_cast<std::uint32_t>(engine()); }
};

using summary::Entries;
using summary::Range;
using summary::readEntries;

constexpr std::uint32_t Ip(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return a << 24 | b << 16 | c << 8 | d;
}

struct GoodCase {
    std::string name;
    std::string text;
    std::vector<Range> ranges;
};

// A failing row names itself instead of dumping its bytes.
void PrintTo(const GoodCase &row, std::ostream *out)
{
    *out << row.name;
}

class GoodEntries : public testing::TestWithParam<GoodCase>
{
};

TEST_P(GoodEntries, ReadAsRanges)
{
    const GoodCase &row = GetParam();
    const auto read = readEntries(row.text);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->wrong.empty()) << read->wrong.front().reason;
    std::vector<Range> ranges;
    for (const auto &entry : read->entries)
        ranges.push_back(entry.range);
    EXPECT_EQ(ranges, row.ranges);
}

const Range Net24{Ip(10, 1, 192, 0), Ip(10, 1, 192, 255)};
const Range Host5{Ip(10, 0, 0, 5), Ip(10, 0, 0, 5)};

INSTANTIATE_TEST_SUITE_P(
    EntryReader, GoodEntries,
    testing::Values(
        GoodCase{"cidr", "10.1.192.0/24", {Net24}},
        GoodCase{"host_bits_taken_as_network", "10.1.192.77/24", {Net24}},
        GoodCase{"mask_after_space", "10.1.192.0 255.255.255.0", {Net24}},
        GoodCase{"mask_after_comma", "10.1.192.0,255.255.255.0", {Net24}},
        GoodCase{"mask_after_slash", "10.1.192.0/255.255.255.0", {Net24}},
        GoodCase{"spaces_around_slash", "10.1.192.0 / 24", {Net24}},
        GoodCase{"plain_address", "10.0.0.5", {Host5}},
        GoodCase{"leading_zeros", "010.000.000.005", {Host5}},
        GoodCase{"range", "10.0.0.5-10.0.0.12", {{Ip(10, 0, 0, 5), Ip(10, 0, 0, 12)}}},
        GoodCase{"range_spaced", "10.0.0.5 - 10.0.0.12", {{Ip(10, 0, 0, 5), Ip(10, 0, 0, 12)}}},
        GoodCase{"range_of_one", "10.0.0.5-10.0.0.5", {Host5}},
        GoodCase{"whole_space", "0.0.0.0/0", {{0, 0xFFFFFFFF}}},
        GoodCase{"zero_mask_after_slash", "7.7.7.7/0.0.0.0", {{0, 0xFFFFFFFF}}},
        GoodCase{"lowest_and_highest", "0.0.0.0\n255.255.255.255", {{0, 0}, {~0U, ~0U}}},
        GoodCase{"full_range", "0.0.0.0-255.255.255.255", {{0, 0xFFFFFFFF}}},
        GoodCase{"space_and_comma_separated",
                 "10.0.0.5 10.0.0.6,10.0.0.7 ,\t10.0.0.8",
                 {Host5,
                  {Ip(10, 0, 0, 6), Ip(10, 0, 0, 6)},
                  {Ip(10, 0, 0, 7), Ip(10, 0, 0, 7)},
                  {Ip(10, 0, 0, 8), Ip(10, 0, 0, 8)}}},
        GoodCase{"address_not_a_mask_stays_an_entry",
                 "10.0.0.5 10.0.0.255",
                 {Host5, {Ip(10, 0, 0, 255), Ip(10, 0, 0, 255)}}},
        GoodCase{"zero_after_space_is_an_address", "10.0.0.5 0.0.0.0", {Host5, {0, 0}}},
        GoodCase{"crlf_and_blank_lines", "\r\n10.0.0.5\r\n\r\n   \n", {Host5}},
        GoodCase{"full_width", "１０．１．１９２．０／２４", {Net24}},
        GoodCase{"ideographic_full_stops", "10。1。192｡0/24", {Net24}},
        GoodCase{"full_width_range_and_comma", "10.0.0.5－10.0.0.5，10.1.192.0/24", {Host5, Net24}},
        GoodCase{"ideographic_space", "\u300010.0.0.5\u300010.1.192.0/24", {Host5, Net24}}),
    RowName{});

struct WrongCase {
    std::string name;
    std::string text;
    std::uint32_t line;
    std::string entry;  // as listed
    std::string reason; // a part of the reason
};

// A failing row names itself instead of dumping its bytes.
void PrintTo(const WrongCase &row, std::ostream *out)
{
    *out << row.name;
}

class WrongEntries : public testing::TestWithParam<WrongCase>
{
};

// The wrong entry is listed with its line and reason; the good entries around it still count.
TEST_P(WrongEntries, ListedWithLineAndReason)
{
    const WrongCase &row = GetParam();
    const std::string text = "10.0.0.5\n" + row.text + "\n10.0.0.5";
    const auto read = readEntries(text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->wrong.size(), 1U);
    EXPECT_EQ(read->wrong[0].line, row.line + 1);
    EXPECT_EQ(read->wrong[0].text, row.entry);
    EXPECT_NE(read->wrong[0].reason.find(row.reason), std::string::npos) << read->wrong[0].reason;
    ASSERT_EQ(read->entries.size(), 2U);
    EXPECT_EQ(read->entries[1].line, row.line + 2);
}

INSTANTIATE_TEST_SUITE_P(
    EntryReader, WrongEntries,
    testing::Values(
        WrongCase{"octet_too_big", "10.0.0.300", 1, "10.0.0.300", "第4段 300 超出 0..255"},
        WrongCase{"three_parts", "10.0.0", 1, "10.0.0", "不是IP地址"},
        WrongCase{"five_parts", "10.0.0.0.1", 1, "10.0.0.0.1", "应为四段数字"},
        WrongCase{"empty_part", "10..0.1", 1, "10..0.1", "第2段为空"},
        WrongCase{"word", "router", 1, "router", "不是IP地址"},
        WrongCase{"prefix_too_long", "10.0.0.0/33", 1, "10.0.0.0/33", "超出 0..32"},
        WrongCase{"prefix_missing", "10.0.0.0/", 1, "10.0.0.0/", "缺少"},
        WrongCase{"mask_not_contiguous", "10.0.0.0/255.0.255.0", 1, "10.0.0.0/255.0.255.0",
                  "不连续"},
        WrongCase{"range_backwards", "10.0.0.9-10.0.0.1", 1, "10.0.0.9-10.0.0.1", "起点大于终点"},
        WrongCase{"range_without_end", "10.0.0.9-", 1, "10.0.0.9-", "缺少终点"},
        WrongCase{"range_without_start", "-10.0.0.9", 1, "-10.0.0.9", "缺少起点"},
        WrongCase{"range_with_prefix", "10.0.0.0/24-10.0.1.0", 1, "10.0.0.0/24-10.0.1.0",
                  "应为单个地址"},
        WrongCase{"range_end_wrong", "10.0.0.1-10.0.0.256", 1, "10.0.0.1-10.0.0.256",
                  "终点：第4段 256 超出 0..255"},
        WrongCase{"two_dashes", "10.0.0.1-10.0.0.2-10.0.0.3", 1, "10.0.0.1-10.0.0.2-10.0.0.3",
                  "终点"},
        WrongCase{"wrong_address_keeps_its_mask", "10.0.0.256 255.255.255.0", 1,
                  "10.0.0.256 255.255.255.0", "超出 0..255"},
        WrongCase{"on_a_later_line", "\n\n10.0.0.x", 3, "10.0.0.x", "不是数字"},
        WrongCase{"invalid_utf8", "10.0.0.\xFF", 1, "10.0.0.\xFF", "第4段"}),
    RowName{});

TEST(EntryReader, AVeryLongWrongEntryIsShortenedWhole)
{
    const std::string text(100000, '9');
    const auto read = readEntries(text + "\n" + std::string(30, '.') + "中文" + text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->wrong.size(), 2U);
    for (const auto &wrong : read->wrong) {
        EXPECT_LE(wrong.text.size(), 64U);
        EXPECT_FALSE(wrong.reason.empty());
    }
}

TEST(EntryReader, StopsWhenProgressSaysSo)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "10.0.0.5\n";
    int calls = 0;
    const auto stopped = readEntries(text, [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_LE(done, total);
        EXPECT_EQ(total, text.size());
        return ++calls < 1;
    });
    EXPECT_FALSE(stopped);
    EXPECT_EQ(calls, 1);

    std::uint64_t last = 0;
    const auto read = readEntries(text, [&](std::uint64_t done, std::uint64_t) {
        EXPECT_GE(done, last);
        last = done;
        return true;
    });
    ASSERT_TRUE(read);
    EXPECT_EQ(last, text.size());
    EXPECT_EQ(read->entries.size(), 200000U);
}

std::string Dotted(std::uint32_t a)
{
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
}

// Random entries in every form, separated every way, read back to the ranges they were
// written from, with the line each was on.
TEST(EntryReader, RandomTextsReadBackToTheirEntries)
{
    Random random{std::mt19937(17)};
    const char *separators[] = {" ", ",", " , ", "\t", "\n", "\r\n"};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        std::vector<summary::Entry> expected;
        std::uint32_t line = 1;
        for (int i = 0; i < 50; ++i) {
            const std::uint32_t address = random();
            const int prefix = static_cast<int>(random() % 33);
            const std::uint32_t mask = prefix == 0 ? 0 : ~0U << (32 - prefix);
            const Range block{address & mask, (address & mask) | ~mask};
            switch (random() % 5) {
            case 0:
                text += Dotted(address) + "/" + std::to_string(prefix);
                expected.push_back({block, line});
                break;
            case 1:
                if (prefix == 0)
                    continue; // only after "/" is a zero mask a mask
                text += Dotted(address) + (random() % 2 ? " " : ",") + Dotted(mask);
                expected.push_back({block, line});
                break;
            case 2:
                text += Dotted(address);
                expected.push_back({{address, address}, line});
                break;
            default: {
                const std::uint32_t other = random();
                const Range range{std::min(address, other), std::max(address, other)};
                text += Dotted(range.first) + (random() % 2 ? "-" : " - ") + Dotted(range.last);
                expected.push_back({range, line});
            }
            }
            const std::string separator = separators[random() % std::size(separators)];
            line += separator.find('\n') != std::string::npos ? 1U : 0U;
            text += separator;
        }
        const auto read = readEntries(text);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->wrong.empty()) << text;
        EXPECT_EQ(read->entries, expected) << text;
    }
}

} // namespace
