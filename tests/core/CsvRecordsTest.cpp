// SPDX-License-Identifier: MIT
// CSV fields, the byte-order mark, and records made beforehand.

#include "core/table/CsvRecords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct QuoteCase {
    // Views are enough, since the rows are built from string literals, which live as long as the
    // program.
    std::string_view field, quoted;
};

class CsvFieldTest : public testing::TestWithParam<QuoteCase>
{
};

// A comma, a quote, CR or LF brings quotes around the field, and a quote inside is doubled.
// Chinese text and an empty field stay bare.
TEST_P(CsvFieldTest, QuotedOnlyWhenNeeded)
{
    std::string out;
    appendCsvField(out, GetParam().field);
    EXPECT_EQ(out, GetParam().quoted);
}

std::string QuoteCaseName(const testing::TestParamInfo<QuoteCase> &info)
{
    // Names go by position, because test names allow no commas, quotes or blanks. They must follow
    // the order of the rows, and a new row needs a new name here.
    static const char *const names[] = {"plain",        "chinese",     "empty",    "comma",
                                        "inner_quotes", "crlf_inside", "lf_inside"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Rfc4180, CsvFieldTest,
                         testing::Values(QuoteCase{"plain", "plain"}, QuoteCase{"子网", "子网"},
                                         QuoteCase{"", ""}, QuoteCase{"a,b", "\"a,b\""},
                                         QuoteCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                                         QuoteCase{"two\r\nlines", "\"two\r\nlines\""},
                                         QuoteCase{"lf\n", "\"lf\n\""}),
                         QuoteCaseName);

TEST(CsvRecordsTest, ByteOrderMarkIsUFeffInUtf8)
{
    // 1110xxxx 10xxxxxx 10xxxxxx
    constexpr char32_t bom = 0xFEFF;
    // Works out to EF BB BF: 0xFEFF gives the bit groups 0xF, 0x3B and 0x3F.
    const std::string encoded{static_cast<char>(0xE0 | bom >> 12),
                              static_cast<char>(0x80 | (bom >> 6 & 0x3F)),
                              static_cast<char>(0x80 | (bom & 0x3F))};
    EXPECT_EQ(Utf8Bom, encoded);
}

// Records of different lengths, an empty one among them, come back one by one, each within
// the room the export is told to keep for a record.
TEST(CsvRecordsTest, PreparedRecordsComeBackInTheirOwnRoom)
{
    PreparedCsvRecords records("名称,子网\r\n");
    const std::string rows[] = {"a,10.0.0.0/24\r\n", "\r\n",
                                "\"x,y\",放不下 with a longer reason\r\n"};
    for (const std::string &row : rows)
        records.add(row);

    EXPECT_EQ(records.header(), "名称,子网\r\n");
    ASSERT_EQ(records.rowCount(), 3U);
    // The longest record sets the room, in bytes and not characters; here it is the third.
    EXPECT_EQ(records.maxRecordBytes(), rows[2].size());
    for (std::uint32_t i = 0; i < 3; ++i) {
        // A new buffer for each record, so that nothing left from a longer one can hide a short
        // write.
        std::string room(records.maxRecordBytes(), '\0');
        char *end = records.write(room.data(), i);
        // The returned end gives the length, and the empty record still has its CR LF.
        EXPECT_EQ(std::string(room.data(), end), rows[i]);
    }
    std::string room(records.maxRecordBytes(), '\0');
    // Index 3 is one past the last record.
    EXPECT_THROW(records.write(room.data(), 3), std::out_of_range);
}

} // namespace
