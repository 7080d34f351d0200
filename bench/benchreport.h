#pragma once
// One line per measurement that tools/bench.sh gathers into its table:
//   RESULT<TAB>work<TAB>vidoraw ms<TAB>raw ms<TAB>target
// The raw figure is the same work without the engine on the same database in the same run
// (0: none); the target is the goal as text ("< 20 ms", "<= 2x raw").
#include <cstdio>

namespace vidoraw {

inline void Result(const char* work, double ours, double raw, const char* target) {
    std::printf("RESULT\t%s\t%.3f\t%.3f\t%s\n", work, ours, raw, target);
    std::fflush(stdout);
}

} // namespace vidoraw
