// The program's rounding: halves go to the even neighbour.

#include "storage/rounding.h"

#include <QTest>

// Feeds each row to both the double and the int variant of the rounding, so a tie such as 2.5 has
// to give 2 from both.
class TestRounding : public QObject {
    Q_OBJECT
private slots:
    void halvesToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("3.5") << 3.5 << 4.0;
        // Negative ties are decided by evenness too: -2.5 gives -2 while -3.5 gives -4, which
        // cutting toward zero would turn into -3.
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("-3.5") << -3.5 << -4.0;
        QTest::newRow("below half") << 4.4999 << 4.0;
        QTest::newRow("above half") << 4.5001 << 5.0;
        QTest::newRow("whole") << 120.0 << 120.0;
    }
    void halvesToEven() {
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(kv::zaokrouhliNaSude(value), expected);
        QCOMPARE(kv::zaokrouhliNaSudeInt(value), static_cast<int>(expected));
    }
};

QTEST_GUILESS_MAIN(TestRounding)
#include "tst_rounding.moc"
