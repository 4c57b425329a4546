// SPDX-License-Identifier: MIT
// Reading whole addresses as users paste them: what is taken, what is refused and why, and
// what is left to be pasted as ordinary text.

#include "core/address/AddressText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Readings compared as text, so that a failing row shows what was read.
std::string Described(const AddressReading &reading)
{
    // A missing prefix is printed as 0. That cannot be confused with a real one, because a prefix
    // of 0 is refused.
    if (const auto *address = std::get_if<AddressText>(&reading))
        return "address " + std::to_string(address->address) + " prefix " +
               std::to_string(address->prefix.value_or(0));
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return "refused: " + wrong->reason;
    // Reached for the remaining alternative, text that is to be left alone.
    return "not an address";
}

struct AcceptedCase {
    const char *name;
    const char *text;
    std::uint32_t address;
    int prefix; // 0: none given
};

class AcceptedAddressTest : public testing::TestWithParam<AcceptedCase>
{
};

// Each row is checked twice, first as pasted and then after formatting the expected value and
// reading it back. That ties readAddressText to formatAddressText, so a change to the form one
// writes must still be understood by the other.
TEST_P(AcceptedAddressTest, ReadsTheAddressAndPrefix)
{
    const AcceptedCase &c = GetParam();
    AddressText expected{c.address, std::nullopt};
    // The 0 of the table has to become an empty prefix here, since formatting would otherwise be
    // given a length that the reader refuses.
    if (c.prefix != 0)
        expected.prefix = c.prefix;
    EXPECT_EQ(Described(readAddressText(c.text)), Described(expected));
    EXPECT_EQ(Described(readAddressText(formatAddressText(expected))), Described(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedAddressTest,
    testing::Values(
        AcceptedCase{"Plain", "192.168.1.130", 0xC0A80182, 0},
        AcceptedCase{"Prefix", "192.168.1.130/26", 0xC0A80182, 26},
        AcceptedCase{"MaskAfterSpace", "192.168.1.130 255.255.255.192", 0xC0A80182, 26},
        AcceptedCase{"MaskAfterSlash", "192.168.1.130/255.255.255.192", 0xC0A80182, 26},
        AcceptedCase{"MaskAfterTab", "10.11.12.13\t255.255.255.128", 0x0A0B0C0D, 25},
        AcceptedCase{"MaskAfterComma", "10.11.12.13,255.255.255.128", 0x0A0B0C0D, 25},
        AcceptedCase{"SpacesAroundSeparators", "10.11.12.13 , 255.0.0.0", 0x0A0B0C0D, 8},
        AcceptedCase{"SpacesAroundSlash", "10.11.12.13 / 25", 0x0A0B0C0D, 25},
        AcceptedCase{"MaskOnTheNextLine", "10.0.0.1\r\n255.255.0.0", 0x0A000001, 16},
        AcceptedCase{"TrimmedWhiteSpace", " \t192.168.1.130/26\r\n", 0xC0A80182, 26},
        AcceptedCase{"TrimmedIdeographicAndNoBreakSpace", "\u3000\u00A010.0.0.1\u3000", 0x0A000001,
                     0},
        AcceptedCase{"FullWidth", "１９２．１６８．１．１３０／２６", 0xC0A80182, 26},
        AcceptedCase{"FullWidthCommaAndMask", "１０．０．０．１，２５５．０．０．０", 0x0A000001,
                     8},
        AcceptedCase{"LeadingZerosAreDecimal", "010.001.000.009/08", 0x0A010009, 8},
        AcceptedCase{"Prefix1", "128.0.0.0/1", 0x80000000, 1},
        AcceptedCase{"Prefix32", "1.2.3.4/32", 0x01020304, 32},
        AcceptedCase{"AllZero", "0.0.0.0", 0, 0},
        AcceptedCase{"AllOnes", "255.255.255.255", 0xFFFFFFFF, 0},
        AcceptedCase{"ShortestMask", "1.2.3.4 128.0.0.0", 0x01020304, 1},
        AcceptedCase{"LongestMask", "1.2.3.4 255.255.255.255", 0x01020304, 32},
        AcceptedCase{"IdeographicFullStops", "192。168。1。1", 0xC0A80101, 0},
        AcceptedCase{"MixedFullStops", "10。0｡0。1/8", 0x0A000001, 8},
        AcceptedCase{"HalfwidthIdeographicFullStops", "10｡20｡30｡40／16", 0x0A141E28, 16},
        AcceptedCase{"LabelWithFullWidthColon", "IP地址：192.168.1.130", 0xC0A80182, 0},
        AcceptedCase{"LabelWithColonAndPrefix", " 地址: 10.0.0.1/8", 0x0A000001, 8},
        AcceptedCase{"CopiedResults",
                     "IP地址：192.168.1.130\nC 类地址\n"
                     "IP地址（二进制）：11000000 10101000 00000001 10000010\n"
                     "子网掩码位数: 26\n子网掩码：255.255.255.192\n"
                     "子网地址：192.168.1.128\n地址范围：192.168.1.129 到 "
                     "192.168.1.190\n",
                     0xC0A80182, 26},
        AcceptedCase{"CopiedResultsWithCrLfAndNoPrefixLine",
                     "子网地址：10.0.0.0\r\nIP地址：10.1.2.3\r\n", 0x0A010203, 0}),
    [](const auto &row) { return std::string(row.param.name); });

struct RefusedCase {
    const char *name;
    const char *text;
    // The complete message, compared word for word, so a change to any wording in the reader has
    // to be made here too.
    const char *reason;
};

class RefusedAddressTest : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedAddressTest, SaysWhatIsWrong)
{
    // Both sides go through Described, so a row that is wrongly accepted or left as text fails
    // with a readable account of what it was taken for.
    EXPECT_EQ(Described(readAddressText(GetParam().text)),
              Described(WrongAddress{GetParam().reason}));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, RefusedAddressTest,
    testing::Values(
        RefusedCase{"Octet300", "300.1.1.1", "第1段 300 超出 0..255"},
        RefusedCase{"Octet256", "1.2.3.256/24", "第4段 256 超出 0..255"},
        RefusedCase{"LongDigitRunDoesNotOverflow", "1.99999999999999999999999.3.4",
                    "第2段 99999999999999999999… 超出 0..255"},
        RefusedCase{"Prefix0", "10.0.0.0/0", "掩码位数 0 超出 1..32"},
        RefusedCase{"Prefix33", "10.0.0.0/33", "掩码位数 33 超出 1..32"},
        RefusedCase{"HugePrefix", "10.0.0.0/4294967297", "掩码位数 4294967297 超出 1..32"},
        RefusedCase{"SplitMask", "10.0.0.0 255.0.255.0", "子网掩码 255.0.255.0 不连续"},
        RefusedCase{"MaskWithoutOnes", "10.0.0.0/0.0.0.0",
                    "子网掩码 0.0.0.0 即掩码位数 0，超出 1..32"},
        RefusedCase{"MaskOctet", "10.0.0.0 255.256.0.0", "子网掩码第2段 256 超出 0..255"},
        RefusedCase{"ThreePartMask", "10.0.0.0 255.255.0", "子网掩码应为四段数字，这里有3段"},
        RefusedCase{"FiveParts", "1.2.3.4.5", "IP地址应为四段数字，这里有5段"},
        RefusedCase{"EmptyPart", "1..3.4", "第2段为空"},
        RefusedCase{"EmptyFirstPart", ".1.2.3/8", "第1段为空"},
        RefusedCase{"TrailingDot", "1.2.3.4.", "IP地址末尾多了一个“.”"},
        RefusedCase{"MinusSign", "1.-2.3.4", "第2段 -2 不是数字"},
        RefusedCase{"LeadingPlus", "+1.2.3.4", "第1段 +1 不是数字"},
        RefusedCase{"Letters", "1.2.3.x", "第4段 x 不是数字"},
        RefusedCase{"HostName", "www.example.com.cn", "第1段 www 不是数字"},
        RefusedCase{"ClassfulShortForm", "10/8", "IP地址应为四段数字，这里有1段"},
        RefusedCase{"PrefixWithoutSlash", "10.0.0.1 24", "掩码位数要写在“/”之后，如 /24"},
        RefusedCase{"LettersAfterSlash", "10.0.0.1/abc", "abc 不是掩码位数或子网掩码"},
        RefusedCase{"NothingAfterSlash", "10.0.0.1/", "“/”后缺少掩码位数或子网掩码"},
        RefusedCase{"NothingAfterComma", "10.0.0.1,", "“,”后缺少子网掩码"},
        RefusedCase{"TextAfterPrefix", "10.0.0.1/24 gateway", "多余的内容：gateway"},
        RefusedCase{"FullWidthOctetQuotedAsWritten", "３００．１．１．１",
                    "第1段 ３００ 超出 0..255"},
        RefusedCase{"ColonQuotedAsWritten", "10.0.0.1/24 网关：10.0.0.254",
                    "多余的内容：网关：10.0.0.254"},
        RefusedCase{"IdeographicFullStopsOctet", "192。168。1。300", "第4段 300 超出 0..255"},
        RefusedCase{"LabelledAddressOctet", "IP地址：192.168.1.x", "第4段 x 不是数字"},
        RefusedCase{"WordsBeforeTheAddress", "网关 192.168.1.1", "地址前有多余的内容：网关"},
        RefusedCase{"CopiedResultsPrefix", "IP地址：1.2.3.4\n子网掩码位数: ４０",
                    "子网掩码位数 ４０ 超出 1..32"}),
    [](const auto &row) { return std::string(row.param.name); });

// Covers text that must stay out of the reader's way, so that pasting it raises no complaint. The
// border with the refused rows is fine: "1.2.3" is left alone and "1.2.3.x" is refused, just as
// "1/x" is left alone and "10/8" is refused. Dates, times, IPv6 addresses, bytes that are not
// valid UTF-8 and labelled lines without an address also belong on this side.
class NotAnAddressTest : public testing::TestWithParam<const char *>
{
};

TEST_P(NotAnAddressTest, IsLeftAsText)
{
    // Neither an address nor a reason may come back; a row that fails prints whichever of the two
    // was returned.
    EXPECT_EQ(Described(readAddressText(GetParam())), Described(NotAnAddress{}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Text, NotAnAddressTest,
    testing::Values("", " \t\u3000", "12", "１２", "1.5", "1.2.3", "abc", "-5", "12 34", "1/x",
                    "abc/def", "::1", "2026.12.16", "\xFF\xFE.\xC0", "备注：12", "12:30",
                    "fe80::1", "第 3 行：1.2.3", "子网掩码位数: 26\n主机位: 6"));
// clang-format on

} // namespace
