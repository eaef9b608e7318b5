#pragma once
// The clock and the random source of the program, passed in so that tests
// can fix them.

#include <QDateTime>
#include <QRandomGenerator>

namespace kv::platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// Always the same moment: a print dated as the user asks, whenever it is made.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime moment) : m_moment(std::move(moment)) {}
    QDateTime now() const override { return m_moment; }

private:
    QDateTime m_moment;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number in 0..bound-1.
    virtual qint32 below(qint32 bound) = 0;
};

// Seeded once from the clock at start-up.
class SystemRandom : public RandomSource {
public:
    SystemRandom() : m_gen(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch())) {}
    qint32 below(qint32 bound) override { return static_cast<qint32>(m_gen.bounded(bound)); }

private:
    QRandomGenerator m_gen;
};

} // namespace kv::platform
