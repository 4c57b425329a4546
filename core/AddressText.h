// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// An IPv4 address written out in one piece, as users copy it from a router's configuration,
// a ticket or a terminal, read into its value and optional prefix length.
//
// readAddressText first reads the full-width forms that a Chinese input method types
// ("１９２．１６８．１．１３０／２６") and the full stops "。" and "｡" as their ASCII characters,
// and trims white space at both ends: ASCII white space, the no-break space and the
// ideographic space "　". Then it accepts
// exactly
//
//     a.b.c.d    a.b.c.d/p    a.b.c.d/m.m.m.m    a.b.c.d m.m.m.m    a.b.c.d,m.m.m.m
//
// where a..d and m are plain decimal digits (leading zeros allowed, still decimal) with
// values 0..255, p is 1..32, m.m.m.m is a contiguous mask with 1..32 one bits, and any white
// space may stand around the separator.
//
// Text that does not read so is either not an address at all, and the caller treats it as
// ordinary text ("12", "1.5", "abc"), or plainly meant as one, and refused with a short
// reason in Chinese. It is meant as an address when
// - the text before the first separator ("/", "," or white space) holds at least three dots,
//   that is four or more dot-separated parts ("300.1.1.1", "1.2.3.4.5", "1..3.4",
//   "1.2.3.4.", "+1.2.3.4"), or
// - a "/" is followed by a digit, a prefix length or the start of a mask ("10/8", "1.2/33").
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

// Reads UTF-8 text (any bytes: what is not valid UTF-8 is simply not an address character).
AddressReading readAddressText(std::string_view utf8);

// "a.b.c.d", or "a.b.c.d/p" with a prefix length: the form that readAddressText reads back
// to the same value.
std::string formatAddressText(const AddressText &address);
