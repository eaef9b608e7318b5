/*
 * Checks the helpers that pad, repeat and trim text. The helpers are called while the table is
 * being built, and each row then only compares the stored result with the expected one.
 */
#include "printing/textutil.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv::printing;

class TestTextUtil : public QObject {
    Q_OBJECT
private slots:
    void helpers_data() {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        // The width is exact: longer numbers lose their leading digits.
        QTest::newRow("long number keeps its last digits") << PadSpaces(123456, 5) << u"23456"_s;
        QTest::newRow("blanks before a short number") << PadSpaces(7, 3) << u"  7"_s;
        QTest::newRow("exact width") << PadSpaces(123, 3) << u"123"_s;
        // A null QString equals any empty one, so these rows ask only for an empty result.
        QTest::newRow("zero width") << PadSpaces(5, 0) << QString();
        // The sign takes up width too: two blanks and "-5" make four.
        QTest::newRow("negative number") << PadSpaces(-5, 4) << u"  -5"_s;
        QTest::newRow("zeros before a short number") << PadZeros(7, 2) << u"07"_s;
        QTest::newRow("zeros on a long number") << PadZeros(12345, 3) << u"345"_s;
        QTest::newRow("repeat") << RepeatText(u"ab", 3) << u"ababab"_s;
        QTest::newRow("repeat none") << RepeatText(u".", 0) << QString();
        QTest::newRow("repeat negative") << RepeatText(u".", -2) << QString();
        // Leading and inner blanks stay.
        QTest::newRow("strip trailing") << StripTrailingSpaces(u" a b  ") << u" a b"_s;
        QTest::newRow("strip all blank") << StripTrailingSpaces(u"   ") << QString();
        QTest::newRow("strip empty") << StripTrailingSpaces(u"") << QString();
    }
    void helpers() {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QCOMPARE(result, expected);
    }
};

QTEST_GUILESS_MAIN(TestTextUtil)
#include "tst_textutil.moc"
