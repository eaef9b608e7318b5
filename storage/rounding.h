#pragma once
// The program's rounding: to the nearest integer, halves to the even
// neighbour (2.5 -> 2, 3.5 -> 4), whatever the floating-point environment.

#include <cmath>

namespace kv {

inline double zaokrouhliNaSude(double x) {
    const double dolu = std::floor(x);
    const double zbytek = x - dolu;
    if (zbytek > 0.5)
        return dolu + 1;
    if (zbytek < 0.5)
        return dolu;
    return std::fmod(dolu, 2.0) == 0 ? dolu : dolu + 1;
}

inline int zaokrouhliNaSudeInt(double x) { return static_cast<int>(zaokrouhliNaSude(x)); }

} // namespace kv
