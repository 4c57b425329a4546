// SPDX-License-Identifier: MIT
// IPv6 address texts from arbitrary bytes: reading never fails, white space around a text
// does not change what it reads as, every refusal says why, and every address read prints
// back, in canonical and in full form, to a text that reads as the same address, zone and
// prefix; the one-pass reader of plain texts agrees with the full one. Every field of the IPv6
// window is computed for what was read, at its prefix length and at /0, with the same bytes as
// the MAC address, for the sanitizers to watch.

#include "core/address/Ipv6Report.h"
#include "core/address/Ipv6Text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string Written(const Ipv6Text &read, const std::string &address)
{
    std::string text = address;
    if (!read.zone.empty())
        text += '%' + read.zone;
    if (read.prefix)
        text += '/' + std::to_string(*read.prefix);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const Ipv6Reading reading = readIpv6Text(text);

    const Ipv6Reading padded = readIpv6Text("\u3000 " + text + "\t\n");
    Require(padded.index() == reading.index());

    if (const auto *wrong = std::get_if<WrongAddress>(&reading)) {
        Require(!wrong->reason.empty());
        Require(std::get<WrongAddress>(padded).reason == wrong->reason);
    } else {
        const auto &read = std::get<Ipv6Text>(reading);
        Require(std::get<Ipv6Text>(padded) == read);
        Require(read.address.family == Family::V6);
        Require(!read.prefix || (*read.prefix >= 0 && *read.prefix <= 128));
        for (const int prefix : {read.prefix.value_or(64), 0})
            Require(!field(ipv6Report(read, prefix, text), Ipv6Field::Canonical).empty());
        for (const std::string &form : {canonicalText(read.address), fullText(read.address)}) {
            const Ipv6Reading again = readIpv6Text(Written(read, form));
            Require(std::holds_alternative<Ipv6Text>(again) && std::get<Ipv6Text>(again) == read);
            // Without an IPv4 tail both forms are plain: the fast reader of long lists reads
            // them the same.
            Require(form.find('.') != std::string::npos || parsePlainIpv6(form) == read.address);
        }
    }
    // The fast reader reads nothing that the full reader refuses or reads otherwise.
    if (const auto plain = parsePlainIpv6(text)) {
        const auto *read = std::get_if<Ipv6Text>(&reading);
        Require(read && read->address == *plain && !read->prefix && read->zone.empty());
    }
    return 0;
}
