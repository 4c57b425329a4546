// SPDX-License-Identifier: MIT
// `split` with an IPv6 network: the rows in address order with exact counts (expected rows
// from Python's ipaddress), the table, and streaming that stops when the output fails. Wrong
// arguments are among the usage errors of CommandLineTest.

#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// Runs the `split` command in-process through runCommandLine and checks its IPv6 rows, both as CSV
// and as an aligned table. The helper `run` gathers the exit status and the text of both streams
// into an Outcome, which the tests compare whole. To test a failing output, ShortBuffer stands
// behind the stream given to `run` and counts what it accepted, so the byte count is read from the
// buffer and not from the Outcome.
struct Outcome {
    std::optional<int> status;
    std::string out, err;
};

// With `into` set, the command writes there and `out` in the result stays empty; standard error is
// captured either way.
Outcome run(std::vector<std::string_view> arguments, std::ostream *into = nullptr)
{
    std::ostringstream out, err;
    Outcome r;
    r.status = runCommandLine(arguments, into ? *into : out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(Ipv6Split, CsvRowsInAddressOrderWithExactCounts)
{
    // Going from /33 to /35 gives 2^2 = 4 rows of 2^93 addresses each. Bits 33 to 35 are the top
    // three of the third group, so it steps by 0x2000: 8000, a000, c000, e000.
    const Outcome r = run({"split", "2001:DB8:8000::/33", "/35", "--csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "序号,子网,第一个地址,最后一个地址,地址数\r\n"
                     "0,2001:db8:8000::/35,2001:db8:8000::,2001:db8:9fff:ffff:ffff:ffff:ffff:ffff,"
                     "9903520314283042199192993792\r\n"
                     "1,2001:db8:a000::/35,2001:db8:a000::,2001:db8:bfff:ffff:ffff:ffff:ffff:ffff,"
                     "9903520314283042199192993792\r\n"
                     "2,2001:db8:c000::/35,2001:db8:c000::,2001:db8:dfff:ffff:ffff:ffff:ffff:ffff,"
                     "9903520314283042199192993792\r\n"
                     "3,2001:db8:e000::/35,2001:db8:e000::,2001:db8:ffff:ffff:ffff:ffff:ffff:ffff,"
                     "9903520314283042199192993792\r\n");
}

TEST(Ipv6Split, TableAtTheEndOfTheSpace)
{
    // The second /127 ends on the highest address there is, so the address after it would wrap to
    // zero; exactly two rows must still come out.
    const Outcome r = run({"split", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffc/126", "127"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Columns as wide as the last row's cells; a CJK character takes two.
    const std::string header = "序号  子网" + std::string(41, ' ') + "第一个地址" +
                               std::string(31, ' ') + "最后一个地址" + std::string(29, ' ') +
                               "地址数\n";
    // Two spaces part the columns. The subnet cell takes 43 places, so its four-wide heading is
    // padded with 41, and the 39-wide address cells leave 31 and 29.
    EXPECT_EQ(r.out, header + "0     ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffc/127  "
                              "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffc  "
                              "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffd  2\n"
                              "1     ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe/127  "
                              "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe  "
                              "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff  2\n");
    // Splitting to the network's own length gives the network itself as a single row. Its count,
    // 2^64, is one more than an unsigned 64-bit integer holds.
    const Outcome same = run({"split", "2001:db8::/64", "64", "--csv"});
    EXPECT_EQ(same.out, "序号,子网,第一个地址,最后一个地址,地址数\r\n"
                        "0,2001:db8::/64,2001:db8::,2001:db8::ffff:ffff:ffff:ffff,"
                        "18446744073709551616\r\n");
}

// Takes `room` bytes, then fails as a closed pipe does.
class ShortBuffer : public std::streambuf
{
public:
    explicit ShortBuffer(std::size_t room) : m_room(room) {}
    std::size_t taken = 0;

protected:
    // No put area is ever set, so each single character written arrives here and is counted; eof
    // tells the stream that the write failed.
    int_type overflow(int_type c) override
    {
        return taken < m_room ? (++taken, c) : traits_type::eof();
    }
    std::streamsize xsputn(const char *, std::streamsize count) override
    {
        // The inner minimum keeps the unsigned subtraction from wrapping. A write larger than the
        // space left is accepted in part, and the short count makes the stream fail.
        const auto accepted = std::min<std::streamsize>(
            count, static_cast<std::streamsize>(m_room - std::min(m_room, taken)));
        taken += static_cast<std::size_t>(accepted);
        return accepted;
    }

private:
    std::size_t m_room;
};

TEST(Ipv6Split, TwoToTheSixtyFourRowsStreamUntilTheOutputFails)
{
    ShortBuffer buffer(std::size_t{4} << 20);
    std::ostream out(&buffer);
    // With 2^64 rows to write, this call returns in reasonable time only if the command notices
    // the failed stream and stops.
    const Outcome r = run({"split", "::/0", "64", "--csv"}, &out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tolvane-subnet split: 写标准输出失败\n");
    // Exactly 4194304 bytes were taken, so output ran up to the failure and was not given up
    // earlier.
    EXPECT_EQ(buffer.taken, std::size_t{4} << 20);
}

} // namespace
