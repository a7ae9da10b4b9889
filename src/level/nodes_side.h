// The side rule of the node builder's partitions, shared by the choice of a
// partition and the split itself so that both always agree.
#pragma once
#include <cstdint>

// With p the side value of a seg's start and q that of its end against a partition line
// (positive right of it, 0 on it), the seg goes right when its start lies right of the line, or
// on it with its end right of it, or with both ends on it when it runs the partition's way.
// Works on numbers (giving 1 or 0) and on vectors of lanes (giving -1 or 0 in each lane); always
// inlined, so that it is compiled for the processor its caller is compiled for.
template <typename T, typename S>
[[gnu::always_inline]] inline auto SegGoesRight(T p, T q, S sameWay) {
  return (p > 0) | ((p == 0) & ((q > 0) | ((q == 0) & sameWay)));
}

// Whether a seg from (xs, ys) to (xe, ye) runs the way (dx, dy) does.
inline bool RunsSameWay(int16_t xs, int16_t ys, int16_t xe, int16_t ye, int16_t dx, int16_t dy) {
  return ((int16_t)(xe - xs) > 0) == (dx > 0) && ((int16_t)(ye - ys) > 0) == (dy > 0);
}
