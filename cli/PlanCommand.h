// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Command.h"

// `plan PARENT ROW... [--gateway] [--p2p31] [--growth P] [--by-address] [--csv]` and
// `plan --file PLAN.json`: a plan allocated by host counts, as a terminal table or CSV.
Command planCommand();
