#pragma once
// Stand-ins for the clock and the random source: they give what the test
// sets.

#include "platform/clock.h"

namespace kv::test {

class FakeClock : public platform::Clock {
public:
    explicit FakeClock(QDateTime time = QDateTime(QDate(2024, 6, 8), QTime(22, 30, 0)))
        : time(std::move(time)) {}
    QDateTime time;
    QDateTime now() const override { return time; }
};

class FakeRandom : public platform::RandomSource {
public:
    explicit FakeRandom(qint32 value = 0) : value(value) {}
    qint32 value;
    qint32 below(qint32) override { return value; }
};

} // namespace kv::test
