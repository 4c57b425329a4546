// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The binary group of an octet: the low byte of the number in `text`, truncated toward zero,
// as eight "0"/"1" characters, most significant first ("300" gives "00101100", "-5" gives
// "11111011"). Empty text gives empty text. Text that is not a finite real number, or whose
// value lies outside the 64-bit integer range, raises ConversionError.
std::string DecToBin8(std::string_view text);
