// SPDX-License-Identifier: MIT
// The digit-text conversions, their edge cases and their error messages.

#include "RowName.h"

#include "core/calc/CompatibleFunc2.h"
#include "core/calc/ConversionError.h"
#include "core/calc/UnitNewMath2.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

// The ends of the 32-bit range, used below both as accepted limits and as the result of wrapping.
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// The message of the ConversionError that `convert` raises for `input`, or nothing when it
// raises none, so that a missing error fails the comparison.
template <typename Convert>
std::optional<std::string> errorOf(Convert convert, std::string_view input)
{
    // Only a ConversionError is turned into text. An exception of another type leaves this
    // function and fails the test by itself.
    try {
        // The value is of no interest here, only whether the call throws; the cast says that it is
        // dropped on purpose.
        static_cast<void>(convert(input));
    } catch (const ConversionError &error) {
        // The text is copied into the returned string, since what() points into an exception that
        // ends with this handler.
        return error.what();
    }
    // An empty optional compares unequal to every string, even an empty one.
    return std::nullopt;
}

// Shared by the value tables and the error tables. The input is a std::string so that long rows
// can be put together, as in "x" followed by forty zeros.
struct TextCase {
    const char *name;
    std::string input;
    std::string expected; // result text, or the error message
};

// Values and errors have separate fixtures because the expected text is read as a result in one
// and as a message in the other.
class DecToBin8Test : public testing::TestWithParam<TextCase>
{
};

// The number is cut to an integer toward zero and its low eight bits are written. 300 is 256 + 44
// and gives 00101100; -99 becomes 256 - 99 = 157 and gives 10011101. Empty text gives empty text,
// not zeros and not an error.
TEST_P(DecToBin8Test, GivesTheLowByte)
{
    EXPECT_EQ(DecToBin8(GetParam().input), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Values, DecToBin8Test,
    testing::Values(
        TextCase{"empty_gives_empty", "", ""},
        TextCase{"zero", "0", "00000000"},
        TextCase{"high_bit", "128", "10000000"},
        TextCase{"all_ones_at_255", "255", "11111111"},
        TextCase{"256_wraps_to_zero", "256", "00000000"},
        TextCase{"300_keeps_its_low_byte", "300", "00101100"},
        TextCase{"999_as_typed", "999", "11100111"},
        TextCase{"minus_1_is_all_ones", "-1", "11111111"},
        TextCase{"minus_5_twos_complement", "-5", "11111011"},
        TextCase{"minus_99_as_typed", "-99", "10011101"},
        TextCase{"fraction_truncates_toward_zero", "3.9", "00000011"},
        TextCase{"negative_fraction_truncates_toward_zero", "-3.9", "11111101"},
        TextCase{"plus_sign", "+5", "00000101"},
        TextCase{"surrounding_blanks", " 7 ", "00000111"},
        TextCase{"exponent", "1e2", "01100100"},
        TextCase{"beyond_32_bits", "4294967297", "00000001"},
        TextCase{"int64_max", "9223372036854775807", "11111111"},
        TextCase{"int64_min", "-9223372036854775808", "00000000"},
        // Integer text is exact beyond 2^53, where a double would round.
        TextCase{"integer_exact_beyond_2_to_53", "9007199254740993", "00000001"}),
    RowName());
// clang-format on

class DecToBin8ErrorTest : public testing::TestWithParam<TextCase>
{
};

// There are two messages. Text that is no finite number, including 1e400, which a double cannot
// hold, is called not valid; a number that reads well but does not fit 64 bits, such as 1e19, is
// called out of range. Both quote the whole input, blanks included.
TEST_P(DecToBin8ErrorTest, RaisesTheConversionError)
{
    EXPECT_EQ(errorOf(DecToBin8, GetParam().input), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Errors, DecToBin8ErrorTest,
    testing::Values(
        TextCase{"letters", "abc", "'abc' is not a valid floating point value"},
        TextCase{"lone_minus", "-", "'-' is not a valid floating point value"},
        TextCase{"lone_plus", "+", "'+' is not a valid floating point value"},
        TextCase{"two_signs", "+-5", "'+-5' is not a valid floating point value"},
        TextCase{"double_plus", "++5", "'++5' is not a valid floating point value"},
        TextCase{"two_decimal_points", "1.2.3", "'1.2.3' is not a valid floating point value"},
        TextCase{"only_blanks", "   ", "'   ' is not a valid floating point value"},
        TextCase{"infinity", "inf", "'inf' is not a valid floating point value"},
        TextCase{"not_a_number", "nan", "'nan' is not a valid floating point value"},
        TextCase{"beyond_double", "1e400", "'1e400' is not a valid floating point value"},
        TextCase{"exponent_beyond_int64", "1e19", "'1e19' is out of the 64-bit integer range"},
        TextCase{"integer_beyond_int64", "9223372036854775808",
                 "'9223372036854775808' is out of the 64-bit integer range"}),
    RowName());
// clang-format on

struct BinCase {
    const char *name;
    std::string input;
    // Signed, since 32 ones are expected to wrap to -1.
    std::int32_t expected;
};

class BinToIntTest : public testing::TestWithParam<BinCase>
{
};

// The last character weighs 1 and each one before it twice as much, so "102" is 4 + 0 + 2 = 6.
// Weights from 2^32 up vanish in a 32-bit result, which is why only the last 32 characters count.
TEST_P(BinToIntTest, WeighsFromTheLastCharacter)
{
    EXPECT_EQ(BinToInt(GetParam().input), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Values, BinToIntTest,
    testing::Values(
        BinCase{"empty_is_zero", "", 0},
        BinCase{"last_character_weighs_1", "00000001", 1},
        BinCase{"first_of_eight_weighs_128", "10000000", 128},
        BinCase{"mask_octet", "11000000", 192},
        BinCase{"all_ones", "11111111", 255},
        BinCase{"digits_above_1_are_not_refused", "102", 6},
        BinCase{"31_ones_is_int32_max", std::string(31, '1'), Int32Max},
        BinCase{"32_ones_wrap_to_minus_1", std::string(32, '1'), -1},
        // Characters before the last 32 weigh nothing.
        BinCase{"33rd_character_weighs_nothing", "1" + std::string(32, '0'), 0},
        BinCase{"any_digit_before_the_last_32", "9" + std::string(32, '1'), -1}),
    RowName());
// clang-format on

class BinToIntErrorTest : public testing::TestWithParam<TextCase>
{
};

// Unlike DecToBin8, the message quotes only the first bad character, not the input. A character of
// several UTF-8 bytes has to be quoted whole: "1无效" names '无', not its first byte.
TEST_P(BinToIntErrorTest, NamesTheFirstCharacterThatIsNoDigit)
{
    EXPECT_EQ(errorOf(BinToInt, GetParam().input), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Errors, BinToIntErrorTest,
    testing::Values(
        TextCase{"letter", "x", "'x' is not a valid integer value"},
        TextCase{"letter_inside", "10a1", "'a' is not a valid integer value"},
        TextCase{"blank_inside", "1 0", "' ' is not a valid integer value"},
        TextCase{"sign", "1-", "'-' is not a valid integer value"},
        TextCase{"chinese_character", "1无效", "'无' is not a valid integer value"},
        // A bad character is refused even where it would carry no weight.
        TextCase{"letter_beyond_the_last_32", "x" + std::string(40, '0'),
                 "'x' is not a valid integer value"}),
    RowName());
// clang-format on

struct IntCase {
    const char *name;
    const char *input;
    // One optional serves both functions: the value each must return, or nothing where one returns
    // empty and the other throws.
    std::optional<std::int32_t> value; // nothing: not a 32-bit integer text
};

class StrToIntTest : public testing::TestWithParam<IntCase>
{
};

// The same text goes through tryStrToInt and strToInt, so the two must agree on what they accept.
// They are stricter than DecToBin8: blanks around the number, a decimal point and empty text are
// all refused.
TEST_P(StrToIntTest, ReadsSignedDecimalTextOrNamesIt)
{
    const IntCase &row = GetParam();
    EXPECT_EQ(tryStrToInt(row.input), row.value);
    // The value is read only when there is one. The branches can do without braces because
    // GoogleTest's macros are written so that a following else still belongs to this if.
    if (row.value)
        EXPECT_EQ(strToInt(row.input), *row.value);
    else
        EXPECT_EQ(errorOf(strToInt, row.input),
                  "'" + std::string(row.input) + "' is not a valid integer value");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Values, StrToIntTest,
    testing::Values(
        IntCase{"zero", "0", 0},
        IntCase{"negative", "-5", -5},
        IntCase{"plus_sign", "+5", 5},
        IntCase{"leading_zeros", "007", 7},
        IntCase{"int32_max", "2147483647", Int32Max},
        IntCase{"int32_min", "-2147483648", Int32Min},
        IntCase{"empty", "", std::nullopt},
        IntCase{"lone_minus", "-", std::nullopt},
        IntCase{"lone_plus", "+", std::nullopt},
        IntCase{"two_signs", "+-5", std::nullopt},
        IntCase{"double_plus", "++5", std::nullopt},
        IntCase{"leading_blank", " 5", std::nullopt},
        IntCase{"trailing_blank", "5 ", std::nullopt},
        IntCase{"above_int32_max", "2147483648", std::nullopt},
        IntCase{"below_int32_min", "-2147483649", std::nullopt},
        IntCase{"invalid_marker", "无效", std::nullopt},
        IntCase{"decimal_point", "1.0", std::nullopt}),
    RowName());
// clang-format on

struct PowerCase {
    const char *name;
    std::int32_t base, exponent;
    // 64 bits wide so that 2^31 can be told apart from a result that wrapped at 32 bits.
    std::int64_t expected;
};

class IntPowerTest : public testing::TestWithParam<PowerCase>
{
};

// Products keep their low 64 bits, read as signed: 2^63 gives the smallest value, 2^64 gives 0,
// and 3^40 comes out as its true value less 2^64. The special cases are settled by the exponent
// and the base: a negative exponent gives 1 even for base 0, while 0 to the power 0 gives 0.
TEST_P(IntPowerTest, WrapsIn64Bits)
{
    EXPECT_EQ(IntPower(GetParam().base, GetParam().exponent), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Values, IntPowerTest,
    testing::Values(
        PowerCase{"zero_to_the_zero_is_zero", 0, 0, 0},
        PowerCase{"zero_to_a_negative_is_one", 0, -1, 1},
        PowerCase{"one_to_the_zero", 1, 0, 1},
        PowerCase{"two_to_the_zero", 2, 0, 1},
        PowerCase{"two_to_the_8", 2, 8, 256},
        PowerCase{"two_to_the_24", 2, 24, 16777216},
        PowerCase{"zero_to_the_3", 0, 3, 0},
        PowerCase{"negative_exponent_is_one", 7, -2, 1},
        PowerCase{"negative_base", -2, 3, -8},
        PowerCase{"two_to_the_31_does_not_wrap_at_32_bits", 2, 31, 2147483648LL},
        PowerCase{"two_to_the_63_wraps_to_int64_min", 2, 63,
                  std::numeric_limits<std::int64_t>::min()},
        PowerCase{"two_to_the_64_wraps_to_zero", 2, 64, 0},
        PowerCase{"three_to_the_40_wraps", 3, 40, -6289078614652622815LL},
        PowerCase{"minus_one_to_int32_max", -1, Int32Max, -1}),
    RowName());
// clang-format on

} // namespace
