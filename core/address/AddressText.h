// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// An IPv4 address written out in one piece, as users copy it from a router's configuration,
// a ticket, a terminal or this program, read into its value and optional prefix length.
//
// readAddressText first reads the full-width forms that a Chinese input method types
// ("１９２．１６８．１．１３０／２６") as their ASCII characters, the full stops "。" and "｡"
// as ".", and trims white space at both ends: ASCII white space, the no-break space and the
// ideographic space "　". A leading label that ends in a colon ("IP地址：", "地址:") is
// skipped. Then it accepts exactly
//
//     a.b.c.d    a.b.c.d/p    a.b.c.d/m.m.m.m    a.b.c.d m.m.m.m    a.b.c.d,m.m.m.m
//
// where a..d and m are plain decimal digits (leading zeros allowed, still decimal) with
// values 0..255, p is 1..32, m.m.m.m is a contiguous mask with 1..32 one bits, and any white
// space may stand around the separator. Text of several lines with one labelled "IP地址"
// (what "复制全部结果" copies) gives the address of that line and the prefix length of the
// line labelled "子网掩码位数".
//
// Text that does not read so is either not an address at all, and the caller treats it as
// ordinary text ("12", "1.5", "abc"), or plainly meant as one, and refused with a short
// reason in Chinese that quotes the user's text as it was written. It is meant as an
// address when
// - the text before the first separator ("/", "," or white space) holds at least three dots,
//   that is four or more dot-separated parts ("300.1.1.1", "1.2.3.4.5", "1..3.4",
//   "1.2.3.4.", "+1.2.3.4"), or
// - a "/" is followed by a digit, a prefix length or the start of a mask ("10/8", "1.2/33"), or
// - four dot-separated numbers stand anywhere in it ("网关 192.168.1.1").
// Refusing these rather than pasting their first characters tells the user why their address
// did not take, instead of leaving a different number in the input.

// What an address text holds.
struct AddressText {
    std::uint32_t address = 0; // first octet in the high byte
    std::optional<int> prefix; // 1..32, when a prefix length or a mask was given

    bool operator==(const AddressText &) const = default;
};

struct NotAnAddress {
};

// Meant as an address but not one: why, in Chinese, UTF-8 ("第1段 300 超出 0..255").
struct WrongAddress {
    std::string reason;
};

using AddressReading = std::variant<NotAnAddress, AddressText, WrongAddress>;

// The text as readAddressText reads it before it looks at it: full-width forms and the
// ideographic full stops "。" and "｡" as their ASCII characters, every white space (the
// no-break and the ideographic space included) as ' ', trimmed at both ends. Other bytes
// stay as they are.
std::string foldAddressText(std::string_view utf8);

// A piece of text as a reason quotes it: whole UTF-8 characters, at most 20 of them and "…"
// after them when there were more, so that a reason fits a tooltip.
std::string shortenedText(std::string_view utf8);

// Reads UTF-8 text (any bytes: what is not valid UTF-8 is simply not an address character).
AddressReading readAddressText(std::string_view utf8);

// "a.b.c.d", or "a.b.c.d/p" with a prefix length: the form that readAddressText reads back
// to the same value.
std::string formatAddressText(const AddressText &address);
