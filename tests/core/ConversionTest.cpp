// SPDX-License-Identifier: MIT
// The digit-text conversions, their edge cases and their error messages.

#include "core/CompatibleFunc2.h"
#include "core/ConversionError.h"
#include "core/UnitNewMath2.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

struct TextCase {
    const char *input;
    const char *expected; // result text, or the error message
};

class DecToBin8Test : public testing::TestWithParam<TextCase>
{
};

TEST_P(DecToBin8Test, GivesTheLowByte)
{
    EXPECT_EQ(DecToBin8(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DecToBin8Test,
    testing::Values(TextCase{"", ""}, TextCase{"0", "00000000"}, TextCase{"128", "10000000"},
                    TextCase{"255", "11111111"}, TextCase{"256", "00000000"},
                    TextCase{"300", "00101100"}, TextCase{"999", "11100111"},
                    TextCase{"-1", "11111111"}, TextCase{"-5", "11111011"},
                    TextCase{"-99", "10011101"}, TextCase{"3.9", "00000011"},
                    TextCase{"-3.9", "11111101"}, TextCase{"+5", "00000101"},
                    TextCase{" 7 ", "00000111"}, TextCase{"1e2", "01100100"},
                    TextCase{"4294967297", "00000001"}, TextCase{"9223372036854775807", "11111111"},
                    TextCase{"-9223372036854775808", "00000000"},
                    // Integer text is exact beyond 2^53, where a double would round.
                    TextCase{"9007199254740993", "00000001"}));

class DecToBin8ErrorTest : public testing::TestWithParam<TextCase>
{
};

TEST_P(DecToBin8ErrorTest, RaisesTheConversionError)
{
    try {
        DecToBin8(GetParam().input);
        FAIL() << "no error for '" << GetParam().input << "'";
    } catch (const ConversionError &error) {
        EXPECT_STREQ(error.what(), GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DecToBin8ErrorTest,
    testing::Values(TextCase{"abc", "'abc' is not a valid floating point value"},
                    TextCase{"-", "'-' is not a valid floating point value"},
                    TextCase{"+", "'+' is not a valid floating point value"},
                    TextCase{"+-5", "'+-5' is not a valid floating point value"},
                    TextCase{"1.2.3", "'1.2.3' is not a valid floating point value"},
                    TextCase{"   ", "'   ' is not a valid floating point value"},
                    TextCase{"inf", "'inf' is not a valid floating point value"},
                    TextCase{"nan", "'nan' is not a valid floating point value"},
                    TextCase{"1e400", "'1e400' is not a valid floating point value"},
                    TextCase{"1e19", "'1e19' is out of the 64-bit integer range"},
                    TextCase{"9223372036854775808",
                             "'9223372036854775808' is out of the 64-bit integer range"}));

class BinToIntTest : public testing::TestWithParam<std::pair<std::string, std::int32_t>>
{
};

TEST_P(BinToIntTest, WeighsFromTheLastCharacter)
{
    EXPECT_EQ(BinToInt(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BinToIntTest,
    testing::Values(std::pair<std::string, std::int32_t>{"", 0}, std::pair{"00000001", 1},
                    std::pair{"10000000", 128}, std::pair{"11000000", 192},
                    std::pair{"11111111", 255}, std::pair{"102", 6},
                    std::pair{std::string(31, '1'), std::numeric_limits<std::int32_t>::max()},
                    std::pair{std::string(32, '1'), -1},
                    // Characters before the last 32 weigh nothing.
                    std::pair{"1" + std::string(32, '0'), 0},
                    std::pair{"9" + std::string(32, '1'), -1}));

TEST(BinToIntErrorTest, NamesTheFirstCharacterThatIsNoDigit)
{
    const std::pair<std::string, const char *> cases[] = {
        {"x", "'x' is not a valid integer value"},
        {"10a1", "'a' is not a valid integer value"},
        {"1 0", "' ' is not a valid integer value"},
        {"1-", "'-' is not a valid integer value"},
        {"1无效", "'无' is not a valid integer value"},
        // A bad character is refused even where it would carry no weight.
        {"x" + std::string(40, '0'), "'x' is not a valid integer value"},
    };
    for (const auto &[input, message] : cases) {
        try {
            BinToInt(input);
            ADD_FAILURE() << "no error for '" << input << "'";
        } catch (const ConversionError &error) {
            EXPECT_STREQ(error.what(), message) << input;
        }
    }
}

TEST(StrToIntTest, ReadsSignedDecimalText)
{
    EXPECT_EQ(strToInt("0"), 0);
    EXPECT_EQ(strToInt("-5"), -5);
    EXPECT_EQ(strToInt("+5"), 5);
    EXPECT_EQ(strToInt("007"), 7);
    EXPECT_EQ(strToInt("2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(strToInt("-2147483648"), std::numeric_limits<std::int32_t>::min());
    for (const char *bad : {"", "-", "+", "+-5", " 5", "5 ", "2147483648", "无效", "1.0"}) {
        EXPECT_FALSE(tryStrToInt(bad).has_value()) << bad;
        EXPECT_THROW(strToInt(bad), ConversionError) << bad;
    }
    try {
        strToInt("无效");
    } catch (const ConversionError &error) {
        EXPECT_STREQ(error.what(), "'无效' is not a valid integer value");
    }
}

struct PowerCase {
    std::int32_t base, exponent;
    std::int64_t expected;
};

class IntPowerTest : public testing::TestWithParam<PowerCase>
{
};

TEST_P(IntPowerTest, WrapsIn64Bits)
{
    EXPECT_EQ(IntPower(GetParam().base, GetParam().exponent), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, IntPowerTest,
    testing::Values(PowerCase{0, 0, 0}, PowerCase{0, -1, 1}, PowerCase{1, 0, 1}, PowerCase{2, 0, 1},
                    PowerCase{2, 8, 256}, PowerCase{2, 24, 16777216}, PowerCase{0, 3, 0},
                    PowerCase{7, -2, 1}, PowerCase{-2, 3, -8}, PowerCase{2, 31, 2147483648LL},
                    PowerCase{2, 63, std::numeric_limits<std::int64_t>::min()}, PowerCase{2, 64, 0},
                    PowerCase{3, 40, -6289078614652622815LL},
                    PowerCase{-1, std::numeric_limits<std::int32_t>::max(), -1}));

} // namespace
