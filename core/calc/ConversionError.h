// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

// The one error the text conversions raise: text that is not the number it should be.
// what() is the whole user-facing message, e.g. "'x' is not a valid integer value".
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
