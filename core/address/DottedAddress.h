// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// An address in dotted decimal, "192.168.1.130": the one way every window, table, file and
// command writes an address. Exports write millions, so an octet's text is looked up, not
// computed.

// The most bytes writeDotted and writeOctet put down, including the spare bytes they may
// overwrite past the text's end.
inline constexpr std::size_t DottedRoom = 16;
inline constexpr std::size_t OctetRoom = 4;

// Writes the address at `out`, which must have room for DottedRoom bytes, and returns the end
// of its text (at most 15 bytes on).
char *writeDotted(char *out, std::uint32_t address);
// Writes one octet's digits at `out` (room for OctetRoom bytes) and returns their end.
char *writeOctet(char *out, std::uint8_t octet);

void appendDotted(std::string &out, std::uint32_t address);
std::string dottedAddress(std::uint32_t address);
