#pragma once

#include "document/console_host.h"

// The windowless host of every form the benchmarks make.
inline ConsoleHost benchHost;
