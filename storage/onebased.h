#pragma once
// A fixed array indexed from 1, as the records count parties (1..60),
// candidates (1..28) and remarks (1..99). An index outside the range is a
// programming error or an unchecked number from a file; it is refused with
// KvError instead of touching memory outside the array.

#include "storage/kverror.h"

#include <array>

namespace kv {

template <typename T, int N>
class OneBasedArray {
    static_assert(N >= 1, "an array holds at least one item");

public:
    static constexpr int first = 1;
    static constexpr int last = N;

    T& operator[](int i) { return m_items[checked(i)]; }
    const T& operator[](int i) const { return m_items[checked(i)]; }

    static constexpr int size() { return N; }
    static constexpr bool contains(int i) { return i >= 1 && i <= N; }
    void fill(const T& value) { m_items.fill(value); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const OneBasedArray&, const OneBasedArray&) = default;

private:
    static std::size_t checked(int i) {
        if (!contains(i))
            throw KvError(QStringLiteral("Index %1 mimo rozsah 1..%2").arg(i).arg(N));
        return static_cast<std::size_t>(i - 1);
    }

    std::array<T, N> m_items{};
};

} // namespace kv
