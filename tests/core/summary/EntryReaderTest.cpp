// SPDX-License-Identifier: MIT
// The entry reader: every written form of an entry, every kind of wrong entry with its line
// and reason, and random texts of known entries read back to the ranges they were made from.

#include "core/summary/EntryReader.h"
#include "core/RowName.h"
#include "core/address/Ipv6Text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// 32 random bits at a time.
struct Random {
    // Set by the test that makes the struct, with a constant seed, so each run draws the same
    // texts.
    std::mt19937 engine;
    // The engine's result type may be wider than 32 bits; the cast keeps shifts and complements of
    // the drawn values within 32.
    std::uint32_t operator()() { return static_cast<std::uint32_t>(engine()); }
};

using summary::Entries;
using summary::readEntries;

// A range as the rows write it: IPv4 as two numbers, IPv6 from the texts of its ends.
struct Range {
    summary::AddressRange range;

    // Not explicit, so that the rows can write a range as two numbers in braces.
    Range(std::uint32_t first, std::uint32_t last)
        : range{IpAddress::v4(first), IpAddress::v4(last)}
    {}
    // Lets ranges that were read be put into a vector of this type and compared with the expected
    // ones.
    Range(const summary::AddressRange &read) : range(read) {} // NOLINT: read entries compare
    operator summary::AddressRange() const { return range; }  // NOLINT: rows build entries
    bool operator==(const Range &) const = default;
};

Range V6(const char *first, const char *last)
{
    // Both results are dereferenced without a check, so the texts passed in must be plain IPv6
    // addresses.
    return summary::AddressRange{*parsePlainIpv6(first), *parsePlainIpv6(last)};
}

// Packs four parts into one number, the first one highest: Ip(10, 1, 192, 0) is 0x0A01C000. Each
// part must be at most 255 or it would spill into its neighbour.
constexpr std::uint32_t Ip(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return a << 24 | b << 16 | c << 8 | d;
}

std::string Dotted(std::uint32_t a)
{
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
}

struct GoodCase {
    std::string name;
    std::string text;
    // One range for each entry, in text order; ranges that repeat or touch are not joined by the
    // reader.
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
    // front() is reached only if the expectation fails, that is when the list is not empty.
    EXPECT_TRUE(read->wrong.empty()) << read->wrong.front().reason;
    std::vector<Range> ranges;
    for (const auto &entry : read->entries)
        ranges.push_back(entry.range);
    // Compares count, order and both ends, so an entry that was split, joined or skipped shows up
    // here.
    EXPECT_EQ(ranges, row.ranges);
}

// The range most forms below are meant to give, which makes it plain that they are spellings of
// one network.
const Range Net24{Ip(10, 1, 192, 0), Ip(10, 1, 192, 255)};
const Range Host5{Ip(10, 0, 0, 5), Ip(10, 0, 0, 5)};

INSTANTIATE_TEST_SUITE_P(
    EntryReader, GoodEntries,
    testing::Values(
        GoodCase{"cidr", "10.1.192.0/24", {Net24}},
        GoodCase{"host_bits_taken_as_network", "10.1.192.77/24", {Net24}},
        GoodCase{"mask_after_space", "10.1.192.0 255.255.255.0", {Net24}},
        GoodCase{"mask_after_slash", "10.1.192.0/255.255.255.0", {Net24}},
        GoodCase{"wildcard_after_space", "10.1.192.0 0.0.0.255", {Net24}},
        GoodCase{"wildcard_after_slash", "10.1.192.0/0.0.0.255", {Net24}},
        GoodCase{
            "wide_wildcard", "10.1.192.0 0.0.3.255", {{Ip(10, 1, 192, 0), Ip(10, 1, 195, 255)}}},
        GoodCase{
            "short_wildcard", "10.0.0.0 1.255.255.255", {{Ip(10, 0, 0, 0), Ip(11, 255, 255, 255)}}},
        GoodCase{"zero_wildcard_is_the_host", "10.0.0.5 0.0.0.0", {Host5}},
        GoodCase{"all_ones_is_the_host", "10.0.0.5 255.255.255.255", {Host5}},
        GoodCase{"zero_quad_after_slash_is_the_host", "10.0.0.5/0.0.0.0", {Host5}},
        GoodCase{"spaces_around_slash", "10.1.192.0 / 24", {Net24}},
        GoodCase{"plain_address", "10.0.0.5", {Host5}},
        GoodCase{"leading_zeros", "010.000.000.005", {Host5}},
        GoodCase{"range", "10.0.0.5-10.0.0.12", {{Ip(10, 0, 0, 5), Ip(10, 0, 0, 12)}}},
        GoodCase{"range_spaced", "10.0.0.5 - 10.0.0.12", {{Ip(10, 0, 0, 5), Ip(10, 0, 0, 12)}}},
        GoodCase{"range_of_one", "10.0.0.5-10.0.0.5", {Host5}},
        GoodCase{"whole_space", "0.0.0.0/0", {{0, 0xFFFFFFFF}}},
        GoodCase{"lowest_and_highest", "0.0.0.0\n255.255.255.255", {{0, 0}, {~0U, ~0U}}},
        GoodCase{"full_range", "0.0.0.0-255.255.255.255", {{0, 0xFFFFFFFF}}},
        GoodCase{"space_and_comma_separated",
                 "10.0.0.5 10.0.0.6,10.0.0.7 ,\t10.0.0.8",
                 {Host5,
                  {Ip(10, 0, 0, 6), Ip(10, 0, 0, 6)},
                  {Ip(10, 0, 0, 7), Ip(10, 0, 0, 7)},
                  {Ip(10, 0, 0, 8), Ip(10, 0, 0, 8)}}},
        GoodCase{"comma_separates_address_and_quad",
                 "10.0.0.1,224.0.0.0",
                 {{Ip(10, 0, 0, 1), Ip(10, 0, 0, 1)}, {Ip(224, 0, 0, 0), Ip(224, 0, 0, 0)}}},
        GoodCase{
            "comma_before_a_mask_separates",
            "10.1.192.0,255.255.255.0",
            {{Ip(10, 1, 192, 0), Ip(10, 1, 192, 0)}, {Ip(255, 255, 255, 0), Ip(255, 255, 255, 0)}}},
        GoodCase{"address_not_a_mask_stays_an_entry",
                 "10.0.0.5 10.0.0.255",
                 {Host5, {Ip(10, 0, 0, 255), Ip(10, 0, 0, 255)}}},
        GoodCase{"odd_parts_are_no_wildcard",
                 "10.0.0.5 1.1.1.1",
                 {Host5, {Ip(1, 1, 1, 1), Ip(1, 1, 1, 1)}}},
        GoodCase{"crlf_and_blank_lines", "\r\n10.0.0.5\r\n\r\n   \n", {Host5}},
        GoodCase{"byte_order_mark",
                 "\xEF\xBB\xBF"
                 "10.0.0.5",
                 {Host5}},
        GoodCase{"comments",
                 "# hosts\n10.0.0.5 # the server\n!\n  ! interface\n10.1.192.0/24#x",
                 {Host5, Net24}},
        GoodCase{"full_width", "１０．１．１９２．０／２４", {Net24}},
        GoodCase{"ideographic_full_stops", "10。1。192｡0/24", {Net24}},
        GoodCase{"full_width_range_and_comma", "10.0.0.5－10.0.0.5，10.1.192.0/24", {Host5, Net24}},
        GoodCase{"ideographic_space", "\u300010.0.0.5\u300010.1.192.0/24", {Host5, Net24}},
        GoodCase{"full_width_wildcard", "１０.１.１９２.０　０.０.０.２５５", {Net24}},
        // What the acl command writes, in both forms, reads back to its networks.
        GoodCase{"own_acl_huawei",
                 "rule permit source 10.1.192.0 0.0.0.255\nrule permit source 10.0.0.5 0.0.0.0",
                 {Net24, Host5}},
        GoodCase{
            "own_acl_cisco", "permit 10.1.192.0 0.0.0.255\npermit host 10.0.0.5", {Net24, Host5}},
        GoodCase{"access_list", "access-list 10 permit 10.1.192.0 0.0.0.255", {Net24}},
        GoodCase{"access_list_host_and_log", "access-list 10 permit 10.0.0.5 log", {Host5}},
        GoodCase{"numbered_rule", "rule 5 permit source 10.1.192.0 0.0.0.255", {Net24}},
        GoodCase{"rule_with_zero_wildcard", "rule 10 permit source 10.0.0.5 0", {Host5}},
        GoodCase{"permit_any", "permit any", {{0, 0xFFFFFFFF}}},
        GoodCase{
            "acl_all_ones_wildcard_is_any", "permit 0.0.0.0 255.255.255.255", {{0, 0xFFFFFFFF}}},
        GoodCase{"keywords_in_any_case", "  PERMIT Host 10.0.0.5", {Host5}},
        GoodCase{"prefix_list", "ip prefix-list EDGE seq 5 permit 10.1.192.0/24", {Net24}},
        GoodCase{"prefix_list_without_seq", "ip prefix-list EDGE permit 10.1.192.0/24", {Net24}},
        GoodCase{
            "prefix_list_default", "ip prefix-list EDGE seq 9 permit 0.0.0.0/0", {{0, 0xFFFFFFFF}}},
        GoodCase{"headers_and_remarks",
                 "ip access-list standard EDGE\n access-list 10 remark servers\nacl number 2000\n"
                 "ip prefix-list EDGE description edge\n rule 5 remark x\n10.0.0.5",
                 {Host5}},
        GoodCase{"ipv6_prefix",
                 "2001:db8::/32",
                 {V6("2001:db8::", "2001:db8:ffff:ffff:ffff:ffff:ffff:ffff")}},
        GoodCase{
            "ipv6_address_is_a_128", "2001:DB8:0:0:0:0:0:1", {V6("2001:db8::1", "2001:db8::1")}},
        GoodCase{"ipv6_full_form_and_leading_zeros",
                 "2001:0db8:0000:0000:0000:0000:0000:0001/128",
                 {V6("2001:db8::1", "2001:db8::1")}},
        GoodCase{"ipv6_range_with_spaces", "fe80::1 - fe80::9", {V6("fe80::1", "fe80::9")}},
        GoodCase{"ipv6_whole_space", "::/0", {V6("::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff")}},
        GoodCase{"ipv6_space_before_length", "2001:db8:: / 126", {V6("2001:db8::", "2001:db8::3")}},
        GoodCase{"ipv6_embedded_ipv4", "::ffff:10.0.0.5", {V6("::ffff:a00:5", "::ffff:a00:5")}},
        GoodCase{"ipv6_full_width", "２００１：ｄｂ８：：１", {V6("2001:db8::1", "2001:db8::1")}},
        GoodCase{"families_mixed_on_a_line",
                 "10.0.0.5, ::1 10.1.192.0/24",
                 {Host5, V6("::1", "::1"), Net24}},
        // What the acl command writes for IPv6, in both forms, reads back to its networks.
        GoodCase{
            "own_ipv6_acl",
            "rule permit ipv6 source 2001:db8::/126\npermit ipv6 2001:db8::9/128 any\n"
            "rule 5 permit ipv6 source ::1",
            {V6("2001:db8::", "2001:db8::3"), V6("2001:db8::9", "2001:db8::9"), V6("::1", "::1")}},
        GoodCase{"ipv6_acl_host_any_and_log",
                 "permit ipv6 host ::2 any log\nrule permit ipv6 source any",
                 {V6("::2", "::2"), V6("::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff")}}),
    RowName{});

struct WrongCase {
    std::string name;
    std::string text;
    // Counted from 1 within this text alone; the test shifts it by the line it puts in front.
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
    // A good entry before and after shows that reading goes on past the wrong one and that the
    // count of lines stays right.
    const std::string text = "10.0.0.5\n" + row.text + "\n10.0.0.5";
    const auto read = readEntries(text);
    ASSERT_TRUE(read);
    // Exactly one: a configuration line or a range with a fault is listed as a whole, not once for
    // each word.
    ASSERT_EQ(read->wrong.size(), 1U);
    EXPECT_EQ(read->wrong[0].line, row.line + 1);
    EXPECT_EQ(read->wrong[0].text, row.entry);
    // Only a part of the reason is compared, which leaves the rest of the wording free; the whole
    // is printed when it fails.
    EXPECT_NE(read->wrong[0].reason.find(row.reason), std::string::npos) << read->wrong[0].reason;
    ASSERT_EQ(read->entries.size(), 2U);
    EXPECT_EQ(read->entries[1].line, row.line + 2);
    // Both texts go to a terminal or a list, so control characters of the input must arrive
    // escaped. The cast matters: where char is signed, the bytes of Chinese text are negative and
    // would count as below 0x20.
    for (const char c : read->wrong[0].text + read->wrong[0].reason)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << "a control character";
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
                  "掩码 255.0.255.0 不连续"},
        WrongCase{"mask_not_contiguous_after_space", "10.0.0.0 255.0.255.0", 1,
                  "10.0.0.0 255.0.255.0", "掩码 255.0.255.0 不连续"},
        WrongCase{"wildcard_not_contiguous_after_space", "10.0.0.0 0.0.255.0", 1,
                  "10.0.0.0 0.0.255.0", "反掩码 0.0.255.0 不连续"},
        WrongCase{"wildcard_not_contiguous_after_slash", "10.0.0.0/0.255.0.255", 1,
                  "10.0.0.0/0.255.0.255", "反掩码 0.255.0.255 不连续"},
        WrongCase{"acl_wildcard_not_contiguous", "permit 10.0.0.0 0.0.255.0", 1,
                  "permit 10.0.0.0 0.0.255.0", "反掩码 0.0.255.0 不连续"},
        WrongCase{"acl_mask_is_no_wildcard", "access-list 1 permit 10.0.0.0 255.255.255.0", 1,
                  "access-list 1 permit 10.0.0.0 255.255.255.0", "反掩码 255.255.255.0 不连续"},
        WrongCase{"extended_acl", "access-list 101 permit ip any any", 1,
                  "access-list 101 permit ip any any", "只读标准 ACL"},
        WrongCase{"acl_trailing_words", "permit 10.0.0.0 0.0.0.255 eq 80", 1,
                  "permit 10.0.0.0 0.0.0.255 eq 80", "多余的 “eq”"},
        WrongCase{"rule_without_source", "rule 5 permit", 1, "rule 5 permit", "source"},
        WrongCase{"prefix_list_without_length", "ip prefix-list A seq 5 permit 10.0.0.0", 1,
                  "ip prefix-list A seq 5 permit 10.0.0.0", "缺少掩码位数"},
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
        WrongCase{"invalid_utf8_escaped", "10.0.0.\xFF", 1, "10.0.0.\\xFF", "第4段"},
        WrongCase{"control_characters_escaped", "10.0.0.1\x1B[2J\a", 1, "10.0.0.1\\x1B[2J\\x07",
                  "不是数字"},
        WrongCase{"ipv6_group_too_long", "2001:db8::12345", 1, "2001:db8::12345",
                  "第 3 组 12345 超过 4 位十六进制"},
        WrongCase{"ipv6_two_gaps", "1::2::3", 1, "1::2::3", "“::” 只能出现一次"},
        WrongCase{"ipv6_prefix_too_long", "2001:db8::/129", 1, "2001:db8::/129",
                  "前缀长度 129 超出 0..128"},
        WrongCase{"ipv6_zone_names_no_network", "fe80::1%eth0", 1, "fe80::1%eth0", "区域"},
        WrongCase{"ipv6_range_backwards", "::9-::1", 1, "::9-::1", "起点大于终点"},
        WrongCase{"range_of_two_families", "10.0.0.1-::1", 1, "10.0.0.1-::1",
                  "同为 IPv4 或同为 IPv6"},
        WrongCase{"ipv6_range_with_prefix", "::/64-::9", 1, "::/64-::9", "应为单个地址"},
        WrongCase{"ipv6_acl_other_destination", "permit ipv6 2001:db8::/32 2001:db9::/32", 1,
                  "permit ipv6 2001:db8::/32 2001:db9::/32", "目的地址为 any"},
        WrongCase{"ipv6_rule_without_source", "rule permit ipv6 2001:db8::/32", 1,
                  "rule permit ipv6 2001:db8::/32", "source"},
        WrongCase{"ipv6_acl_wrong_prefix", "rule permit ipv6 source 2001:db8::/200", 1,
                  "rule permit ipv6 source 2001:db8::/200", "超出 0..128"}),
    RowName{});

struct NoticeCase {
    std::string name;
    std::string text;
    std::vector<Range> ranges;
    // How many entries had host bits set and were read as their network; the text below is that of
    // the first one only.
    std::uint64_t hostBits;
    std::string firstHostBits;                                  // "line: text → network"
    std::vector<std::pair<std::uint32_t, std::string>> notices; // line, a part of the note
};

// A failing row names itself instead of dumping its bytes.
void PrintTo(const NoticeCase &row, std::ostream *out)
{
    *out << row.name;
}

class Notices : public testing::TestWithParam<NoticeCase>
{
};

// Lines left out or read in part, and entries read as another network, are said.
TEST_P(Notices, SayWhatWasLeftOutOrChanged)
{
    const NoticeCase &row = GetParam();
    const auto read = readEntries(row.text);
    ASSERT_TRUE(read);
    // None of these lines is an error: what is left out or changed is reported beside the entries,
    // not among the wrong ones.
    EXPECT_TRUE(read->wrong.empty()) << read->wrong.front().reason;
    std::vector<Range> ranges;
    for (const auto &entry : read->entries)
        ranges.push_back(entry.range);
    EXPECT_EQ(ranges, row.ranges);
    EXPECT_EQ(read->hostBitsDropped, row.hostBits);
    if (read->firstHostBits) {
        const summary::Notice &first = *read->firstHostBits;
        // Joined into one string in the form of the expected text, so one comparison covers line,
        // entry and network.
        EXPECT_EQ(std::to_string(first.line) + ": " + first.text + " → " + first.note,
                  row.firstHostBits);
    }
    // An assertion, because the loop indexes both lists by the same number.
    ASSERT_EQ(read->notices.size(), row.notices.size());
    for (std::size_t i = 0; i < row.notices.size(); ++i) {
        EXPECT_EQ(read->notices[i].line, row.notices[i].first);
        EXPECT_NE(read->notices[i].note.find(row.notices[i].second), std::string::npos)
            << read->notices[i].note;
    }
    // The summary is empty exactly when there is nothing to say, neither dropped host bits nor a
    // notice.
    EXPECT_EQ(summary::noticeSummary(*read).empty(), row.hostBits == 0 && row.notices.empty());
}

const Range Net8{Ip(10, 0, 0, 0), Ip(10, 255, 255, 255)};

INSTANTIATE_TEST_SUITE_P(
    EntryReader, Notices,
    testing::Values(NoticeCase{"none", "10.1.192.0/24", {Net24}, 0, "", {}},
                    NoticeCase{"host_bits_after_space",
                               "10.0.0.5\n10.1.192.7 255.255.255.0\n10.1.192.9/24",
                               {Host5, Net24, Net24},
                               2,
                               "2: 10.1.192.7 255.255.255.0 → 10.1.192.0/24",
                               {}},
                    NoticeCase{"host_bits_of_a_wildcard",
                               "permit 10.1.192.7 0.0.0.255",
                               {Net24},
                               1,
                               "1: permit 10.1.192.7 0.0.0.255 → 10.1.192.0/24",
                               {}},
                    NoticeCase{"deny_left_out",
                               "permit 10.1.192.0 0.0.0.255\ndeny 10.0.0.5 0.0.0.0\n"
                               "access-list 5 deny any\nrule 5 deny source 10.0.0.0 0.255.255.255\n"
                               "ip prefix-list A seq 5 deny 10.0.0.0/8",
                               {Net24},
                               0,
                               "",
                               {{2, "deny"}, {3, "deny"}, {4, "deny"}, {5, "deny"}}},
                    NoticeCase{
                        "ge_le_ignored",
                        "ip prefix-list A seq 5 permit 10.0.0.0/8 ge 16 le 24\n"
                        "ip prefix-list A permit 10.1.192.0/24 le 32",
                        {Net8, Net24},
                        0,
                        "",
                        {{1, "ge 16 le 24 已忽略，只计入 10.0.0.0/8"}, {2, "le 32 已忽略"}}}),
    RowName{});

// A text given in blocks, as a command reads standard input, gives what the whole text gives,
// also where a line is longer than a piece: it is cut only where no entry spans the cut.
TEST(EntryReader, StreamReadsLongLinesInPieces)
{
    // A fixed seed, so that a failing text comes up again on the next run.
    Random random{std::mt19937(5)};
    const char *separators[] = {" ", ",", " , ", "  "};
    for (int round = 0; round < 100; ++round) {
        // Every other round starts with a byte order mark, which must be dropped at the start of a
        // stream as it is in a whole text.
        std::string text = round % 2 ? "\xEF\xBB\xBF" : "";
        for (int i = 0; i < 40; ++i) {
            const std::uint32_t address = random();
            // The four forms are the ones a cut could harm: a mask, a wildcard and a range end
            // belong to the address before them, across a space.
            switch (random() % 4) {
            case 0:
                // A shift of 0 to 31 gives a mask of 32 down to 1 leading ones, so it has no gaps.
                text += Dotted(address) + " " + Dotted(~0U << (random() % 32));
                break;
            case 1:
                text += Dotted(address) + " " + Dotted(~(~0U << (random() % 32)));
                break;
            case 2:
                // Setting the low eight bits cannot make the number smaller, so the range does not
                // run backwards.
                text += Dotted(address) + " - " + Dotted(address | 0xFF);
                break;
            default:
                text += Dotted(address);
            }
            text += separators[random() % std::size(separators)];
            // A line ends after about eight entries, so many lines are longer than the 120 of a
            // piece.
            if (random() % 8 == 0)
                text += "\n";
        }
        // The reading of the whole text is the measure, not the values drawn above: what matters
        // is that cutting changes nothing.
        const auto whole = readEntries(text);
        ASSERT_TRUE(whole);
        summary::EntryStream stream(120); // a few entries a piece
        Entries pieces;
        // Blocks of 7 bytes end in the middle of addresses, masks and separators. At the end
        // substr gives the shorter rest.
        for (std::size_t at = 0; at < text.size(); at += 7)
            stream.read(std::string_view(text).substr(at, 7), pieces);
        // The text need not end in a newline, so the stream must be told that no more follows
        // before its entries are compared.
        stream.finish(pieces);
        // Wrong entries are compared first and stop the test, since a fault there would change the
        // entries as well.
        ASSERT_EQ(pieces.wrong, whole->wrong) << text;
        EXPECT_EQ(pieces.entries, whole->entries) << text;
    }
}

// A word longer than a piece is one wrong entry; the lines after it are read.
TEST(EntryReader, StreamRefusesAWordLongerThanAPiece)
{
    summary::EntryStream stream(1000);
    Entries read;
    // The 5000 digits are five times the size of a piece and have no place to cut. There is an
    // entry before them, one after them on the same line, and two more lines.
    const std::string text =
        "10.0.0.5 " + std::string(5000, '9') + " 10.0.0.6\n# done\n10.1.192.0/24";
    for (std::size_t at = 0; at < text.size(); at += 100)
        stream.read(std::string_view(text).substr(at, 100), read);
    stream.finish(read);
    ASSERT_EQ(read.wrong.size(), 1U);
    EXPECT_EQ(read.wrong[0].line, 1U);
    // The reason says that the rest was not read, so the reader of the list knows that the line
    // was given up.
    EXPECT_NE(read.wrong[0].reason.find("其余部分未读"), std::string::npos);
    ASSERT_EQ(read.entries.size(), 2U);
    EXPECT_EQ(read.entries[0], (summary::Entry{Host5, 1}));
    EXPECT_EQ(read.entries[1], (summary::Entry{Net24, 3}));
}

// Entries are kept per family but given back in the order of the text, by iteration and by
// index, across many words of family bits (a run of each family longer than 64, then mixed).
TEST(EntryReader, MixedFamiliesComeBackInTextOrder)
{
    std::string text;
    std::vector<summary::Entry> expected;
    for (std::uint32_t i = 0; i < 300; ++i) {
        // Entries 0 to 69 are IPv4 and 70 to 149 IPv6; from 150 on each third one is IPv6. Both
        // runs cross a border of 64, and the mixed part puts both families into the same word.
        const bool v6 = (i >= 70 && i < 150) || (i >= 150 && i % 3 == 0);
        const std::uint32_t line = i / 2 + 1;
        const std::string address =
            v6 ? "2001:db8::" + std::to_string(i + 1)
               : "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256);
        expected.push_back(
            {v6 ? V6(address.c_str(), address.c_str()) : Range{0x0A000000 + i, 0x0A000000 + i},
             line});
        text += address + (i % 2 == 0 ? " " : "\n");
    }
    const auto read = readEntries(text);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->wrong.empty()) << read->wrong.front().reason;
    // This comparison walks through the entries in order; the loop below asks for each one by
    // index, which is a separate way to find its family and place.
    EXPECT_EQ(read->entries, expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(read->entries[i], expected[i]) << i;
    const summary::RangeList ranges = summary::rangesOf(read->entries);
    EXPECT_EQ(ranges.v4.size() + ranges.v6.size(), expected.size());
}

// Cuts in white space keep what the whole line means: a comment or a configuration line after
// white space longer than a piece, an entry joined across wide white space.
TEST(EntryReader, StreamCutsKeepTheLinesMeaning)
{
    // Longer than the piece of 64 used below, so the stream has to cut inside the white space.
    const std::string spaces(100, ' ');
    // Three lines, each with its meaning on the far side of a cut: a comment mark, a configuration
    // keyword, and a length that belongs to the address far before it. The last gap has a no-break
    // space in the middle, two bytes in UTF-8.
    const std::string text = spaces + "! 10.0.0.1\n" + spaces + "permit host 10.0.0.5\n10.1.192.0" +
                             spaces + "\u00A0" + spaces + "/24";
    summary::EntryStream stream(64);
    Entries read;
    for (std::size_t at = 0; at < text.size(); at += 13)
        stream.read(std::string_view(text).substr(at, 13), read);
    stream.finish(read);
    EXPECT_TRUE(read.wrong.empty()) << read.wrong.front().reason;
    EXPECT_EQ(read.entries, (std::vector<summary::Entry>{{Host5, 2}, {Net24, 3}}));
}

// A configuration line longer than a piece whose keyword ends in wide white space is still a
// configuration line: the addresses of a deny line are never read as entries.
TEST(EntryReader, StreamKnowsALongConfigurationLineByItsWideSpace)
{
    const std::string text = "deny\u00A010.0.0.0 0.0.0.255, 192.168.1.0 255.255.255.0 10.9.9.9 "
                             "10.8.8.8\n10.1.192.0/24";
    const auto whole = readEntries(text);
    ASSERT_TRUE(whole);
    // The whole text gives one notice, for the deny line, which shows that a no-break space ends
    // the keyword there too.
    ASSERT_EQ(whole->notices.size(), 1U);
    summary::EntryStream stream(64);
    Entries read;
    for (std::size_t at = 0; at < text.size(); at += 13)
        stream.read(std::string_view(text).substr(at, 13), read);
    stream.finish(read);
    EXPECT_EQ(read.entries, (std::vector<summary::Entry>{{Net24, 2}}));
    EXPECT_EQ(whole->entries, read.entries);
}

// Cut after 60 characters, whole ones, with "…".
TEST(EntryReader, AVeryLongWrongEntryIsShortenedWhole)
{
    const std::string text(100000, '9');
    std::string chinese;
    for (int i = 0; i < 100; ++i)
        chinese += "中";
    // The second entry mixes characters of one and of three bytes, so a cut counted in bytes would
    // fall in another place, possibly inside a character.
    const auto read = readEntries(text + "\n" + std::string(30, '.') + chinese + text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->wrong.size(), 2U);
    EXPECT_EQ(read->wrong[0].text, std::string(60, '9') + "…");
    // 60 characters are the 30 dots and 30 Chinese ones, and each of these takes 3 bytes, hence 30
    // * 3.
    EXPECT_EQ(read->wrong[1].text, std::string(30, '.') + chinese.substr(0, 30 * 3) + "…");
    EXPECT_FALSE(read->wrong[1].reason.empty());
}

TEST(EntryReader, StopsWhenProgressSaysSo)
{
    // 200000 lines of 9 bytes, 1.8 million bytes in all.
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "10.0.0.5\n";
    int calls = 0;
    // The callback gets the bytes read so far and the size of the whole text. Returning false asks
    // the reader to stop.
    const auto stopped = readEntries(text, [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_LE(done, total);
        EXPECT_EQ(total, text.size());
        // False already on the first call, since calls is 1 by then.
        return ++calls < 1;
    });
    // A stopped reading gives no result at all instead of the entries found so far. The callback
    // is not called again after it said stop.
    EXPECT_FALSE(stopped);
    EXPECT_EQ(calls, 1);

    std::uint64_t last = 0;
    const auto read = readEntries(text, [&](std::uint64_t done, std::uint64_t) {
        // Progress may repeat a value but must not go back.
        EXPECT_GE(done, last);
        last = done;
        return true;
    });
    ASSERT_TRUE(read);
    // The last call reports the whole size, so a progress display ends at its full length.
    EXPECT_EQ(last, text.size());
    EXPECT_EQ(read->entries.size(), 200000U);
}

// Random entries in every form, separated every way, read back to the ranges they were
// written from, with the line each was on.
TEST(EntryReader, RandomTextsReadBackToTheirEntries)
{
    Random random{std::mt19937(17)};
    // Spaces, commas, tabs and both kinds of line end; the spaces and the comma can also stand
    // beside entries that hold spaces themselves.
    const char *separators[] = {" ", ",", " , ", "\t", "\n", "\r\n"};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        std::vector<summary::Entry> expected;
        std::uint32_t line = 1;
        for (int i = 0; i < 50; ++i) {
            const std::uint32_t address = random();
            const int prefix = static_cast<int>(random() % 33);
            // Length 0 is treated apart, because a shift by 32 is undefined for a 32-bit number.
            const std::uint32_t mask = prefix == 0 ? 0 : ~0U << (32 - prefix);
            const Range block{address & mask, (address & mask) | ~mask};
            // Five values for four forms: 3 and 4 both fall to the default, so ranges come up
            // twice as often.
            switch (random() % 5) {
            case 0:
                // The address is written with its host bits, though the expected range is that of
                // the network.
                text += Dotted(address) + "/" + std::to_string(prefix);
                expected.push_back({block, line});
                break;
            case 1:
                // Skips the separator too, so nothing is added to the text and the line count
                // stays right.
                if (prefix == 0)
                    continue; // 0.0.0.0 and 255.255.255.255 after an address make a host
                // Writes the mask or its complement, the wildcard, after a space or a slash; all
                // these forms stand for the same block. With length 32 they are all ones or all
                // zeros, which make a host, and the block is that one address.
                text += Dotted(address) + (random() % 2 ? " " : " / ") +
                        Dotted(random() % 2 ? mask : ~mask);
                expected.push_back({block, line});
                break;
            case 2:
                text += Dotted(address);
                expected.push_back({Range(address, address), line});
                break;
            default: {
                const std::uint32_t other = random();
                // A range that runs backwards is refused, so the smaller number has to come first.
                const std::uint32_t first = std::min(address, other),
                                    last = std::max(address, other);
                text += Dotted(first) + (random() % 2 ? "-" : " - ") + Dotted(last);
                expected.push_back({Range(first, last), line});
            }
            }
            const std::string separator = separators[random() % std::size(separators)];
            // Counted after the entry was recorded, as the entry is on the line that this
            // separator ends. "\r\n" holds one newline and counts once.
            line += separator.find('\n') != std::string::npos ? 1U : 0U;
            text += separator;
        }
        const auto read = readEntries(text);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->wrong.empty()) << text;
        // Entries compare with their line as well as their range, so a line counted wrongly fails
        // here even if each address is right.
        EXPECT_EQ(read->entries, expected) << text;
    }
}

} // namespace
