#pragma once

// What every fuzz target shares: a failed check aborts, which libFuzzer
// reports with the input that caused it.

#include <cstdlib>

namespace kalvero::fuzz {

inline void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace kalvero::fuzz
