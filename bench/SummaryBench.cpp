// SPDX-License-Identifier: MIT
// Prints the route summary's speed figures:
//   merge   `tolvane-subnet summarize` of 1,000,000 random networks (/16 to /32) on standard
//           input against `iprange --optimize` on the same file, in the same run; the outputs
//           must be the same once iprange's bare addresses are written as /32, as ours are;
//           then `summarize --max 1000` and `--max 10000` of the same lines as ratios against
//           the exact merge, on the clock and in processor time
//   max K   the best summary within K routes at 10^4 and at 10^6 networks, in process: time
//           per network stays flat when the work grows linearly
//   IPv6    `summarize` of 1,000,000 random IPv6 prefixes (/48 to /64 inside 2001:db8::/32, as
//           dense as the IPv4 networks) against the IPv4 networks, in the same run; the output
//           must be what an aggregation model written here gives
//
// Usage: tolvane-summary-bench [PROGRAM]  (the program built beside it by default)

#include "core/address/Ipv6Text.h"
#include "core/summary/Merge.h"
#include "core/summary/Summarize.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

std::vector<IpPrefix> RandomNetworks(std::size_t count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<IpPrefix> blocks;
    blocks.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int prefix = 16 + static_cast<int>(random() % 17);
        blocks.emplace_back(IpAddress::v4(static_cast<std::uint32_t>(random())), prefix);
    }
    return blocks;
}

// The same draw moved into IPv6: 32 random bits above a /64 inside 2001:db8::/32.
std::vector<IpPrefix> RandomIpv6Networks(std::size_t count, std::uint32_t seed)
{
    std::vector<IpPrefix> blocks;
    blocks.reserve(count);
    for (const IpPrefix &v4 : RandomNetworks(count, seed))
        blocks.emplace_back(IpAddress::v6(0x20010DB8'00000000U | v4.network().v4Value(), 0),
                            v4.length() + 32);
    return blocks;
}

void WriteNetworks(const fs::path &path, const std::vector<IpPrefix> &networks)
{
    std::string text;
    for (const IpPrefix &block : networks) {
        summary::appendPrefix(text, block);
        text += '\n';
    }
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The processor time of the children that ended so far, in seconds.
double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing {
    double wall = 0; // seconds on the clock
    double cpu = 0;  // seconds of processor time, which other load stretches less
};

// One run of a shell command; exits when the command fails.
Timing TimeOnce(const std::string &command)
{
    const double cpuBefore = ChildrenCpuSeconds();
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return {Seconds(Clock::now() - start), ChildrenCpuSeconds() - cpuBefore};
}

// The median wall and the median processor time of some runs.
Timing Median(std::vector<Timing> runs)
{
    const auto middle = [&runs](double Timing::*part) {
        std::vector<double> values;
        for (const Timing &run : runs)
            values.push_back(run.*part);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {middle(&Timing::wall), middle(&Timing::cpu)};
}

// Median times of a shell command over `runs` runs.
Timing TimeCommand(const std::string &command, int runs)
{
    std::vector<Timing> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(TimeOnce(command));
    return Median(times);
}

// iprange prints a /32 as a bare address; every line of ours is a CIDR.
std::string WithHostPrefixes(const std::string &text)
{
    std::istringstream lines(text);
    std::string out, line;
    while (std::getline(lines, line))
        out += line + (line.find('/') == std::string::npos ? "/32\n" : "\n");
    return out;
}

int Merge(const std::string &program)
{
    const fs::path dir =
        fs::temp_directory_path() / ("tolvane-summary-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path input = dir / "networks.txt", ours = dir / "ours.txt",
                   theirs = dir / "iprange.txt";
    WriteNetworks(input, RandomNetworks(1000000, 1));
    constexpr int Runs = 5;
    // Alternating would not change the medians; one warm-up each fills the page cache.
    const std::string oursCommand =
        "'" + program + "' summarize < '" + input.string() + "' > '" + ours.string() + "'";
    const std::string theirsCommand =
        "iprange --optimize < '" + input.string() + "' > '" + theirs.string() + "'";
    TimeCommand(oursCommand, 1);
    TimeCommand(theirsCommand, 1);
    const Timing oursTime = TimeCommand(oursCommand, Runs);
    const double theirsTime = TimeCommand(theirsCommand, Runs).wall;

    const std::string oursText = ReadFile(ours);
    const bool same = oursText == WithHostPrefixes(ReadFile(theirs));
    std::printf("merge: 1,000,000 random networks (/16 to /32) -> %zu CIDRs\n",
                static_cast<std::size_t>(std::count(oursText.begin(), oursText.end(), '\n')));
    std::printf("  tolvane-subnet summarize   %7.3f s (median of %d)\n", oursTime.wall, Runs);
    std::printf("  iprange --optimize         %7.3f s (median of %d)\n", theirsTime, Runs);
    std::printf("  ratio                      %7.2f\n", oursTime.wall / theirsTime);
    std::printf("  outputs identical (iprange's /32 written out): %s\n", same ? "yes" : "NO");
    // The best within K against the exact merge of the same lines, both the whole command.
    for (const char *const k : {"1000", "10000"}) {
        const Timing time = TimeCommand("'" + program + "' summarize --max " + k + " < '" +
                                            input.string() + "' > /dev/null",
                                        3);
        std::printf("  summarize --max %-6s      %7.3f s (median of 3)  %5.1f x the exact merge "
                    "(%.1f x in processor time)\n",
                    k, time.wall, time.wall / oursTime.wall, time.cpu / oursTime.cpu);
    }
    fs::remove_all(dir);
    return same ? 0 : 1;
}

void BestWithinK()
{
    std::printf(
        "max K: best summary within K routes of random networks (/16 to /32), in process\n");
    for (const std::uint32_t k : {8U, 64U}) {
        for (const std::size_t count : {std::size_t{10000}, std::size_t{1000000}}) {
            summary::RangeList ranges;
            for (const IpPrefix &block : RandomNetworks(count, 2))
                ranges.add(summary::rangeOf(block));
            const summary::PrefixList merged = summary::exactMerge(*summary::unionOf(ranges));
            const int runs = count < 100000 ? 21 : 3;
            std::vector<double> times;
            std::size_t routes = 0;
            for (int run = 0; run < runs; ++run) {
                const auto start = Clock::now();
                routes = summary::bestSummary(merged, k)->routes.size();
                times.push_back(Seconds(Clock::now() - start));
            }
            std::sort(times.begin(), times.end());
            const double time = times[times.size() / 2];
            std::printf("  K=%-3u %8zu networks (%7zu merged) -> %2zu routes  %9.2f ms  %6.0f ns "
                        "per merged block\n",
                        k, count, merged.size(), routes, time * 1e3,
                        time * 1e9 / static_cast<double>(merged.size()));
        }
    }
}

// The classic aggregation of prefixes, independent of the merge's ranges: sorted by network
// and then length, contained prefixes dropped, and two halves of one parent joined on a stack.
std::string ModelAggregate(std::vector<IpPrefix> prefixes)
{
    std::sort(prefixes.begin(), prefixes.end(), [](const IpPrefix &a, const IpPrefix &b) {
        return a.network() != b.network() ? a.network() < b.network() : a.length() < b.length();
    });
    std::vector<IpPrefix> stack;
    for (const IpPrefix &prefix : prefixes) {
        if (!stack.empty() && stack.back().contains(prefix.network()))
            continue;
        stack.push_back(prefix);
        while (stack.size() >= 2) {
            const IpPrefix upper = stack.back(), lower = stack[stack.size() - 2];
            if (lower.length() != upper.length() || lower.length() == 0 ||
                IpPrefix(lower.network(), lower.length() - 1) !=
                    IpPrefix(upper.network(), upper.length() - 1) ||
                lower.network() == upper.network())
                break;
            stack.pop_back();
            stack.back() = IpPrefix(lower.network(), lower.length() - 1);
        }
    }
    std::string text;
    for (const IpPrefix &prefix : stack)
        text += prefixText(prefix) + '\n';
    return text;
}

// IPv6 against IPv4: each `summarize` of a million prefixes, median of five alternating runs
// (so that a change in the machine's other load falls on both alike).
int Ipv6Merge(const std::string &program)
{
    const fs::path dir =
        fs::temp_directory_path() / ("tolvane-summary6-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path v4 = dir / "v4.txt", v6 = dir / "v6.txt", out = dir / "out.txt";
    WriteNetworks(v4, RandomNetworks(1000000, 1));
    const std::vector<IpPrefix> networks6 = RandomIpv6Networks(1000000, 1);
    WriteNetworks(v6, networks6);
    const auto command = [&](const fs::path &input) {
        return "'" + program + "' summarize < '" + input.string() + "' > '" + out.string() + "'";
    };
    constexpr int Runs = 5;
    TimeOnce(command(v4)); // warm-ups: the inputs in the page cache
    TimeOnce(command(v6));
    std::vector<Timing> runs6, runs4;
    for (int run = 0; run < Runs; ++run) {
        runs4.push_back(TimeOnce(command(v4)));
        runs6.push_back(TimeOnce(command(v6)));
    }
    const Timing time6 = Median(runs6), time4 = Median(runs4);
    const std::string text6 = ReadFile(out);
    const bool same = text6 == ModelAggregate(networks6);
    std::printf("IPv6: 1,000,000 random prefixes (/48 to /64 in 2001:db8::/32) -> %zu prefixes\n",
                static_cast<std::size_t>(std::count(text6.begin(), text6.end(), '\n')));
    std::printf("  summarize IPv6             %7.3f s, %7.3f s of processor time (medians of %d)\n",
                time6.wall, time6.cpu, Runs);
    std::printf("  summarize IPv4             %7.3f s, %7.3f s of processor time (medians of %d)\n",
                time4.wall, time4.cpu, Runs);
    std::printf("  ratio IPv6 / IPv4          %7.2f, %.2f in processor time (goal <= 2)\n",
                time6.wall / time4.wall, time6.cpu / time4.cpu);
    std::printf("  output identical to the aggregation model: %s\n", same ? "yes" : "NO");
    fs::remove_all(dir);
    return same ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string program = argc > 1 ? argv[1] : TOLVANE_PROGRAM;
    const int status = Merge(program);
    BestWithinK();
    return Ipv6Merge(program) != 0 ? 1 : status;
}
