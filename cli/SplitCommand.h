// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Command.h"

// `split NETWORK PREFIX [--csv]`: every subnet of a block at a prefix, streamed.
Command splitCommand();
