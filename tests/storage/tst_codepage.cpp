/*
 * Pins down the byte-level formats used for stored records: Windows-1250 text conversion,
 * fixed-capacity strings, and the little-endian record writer and reader. Expected bytes are
 * mostly written out by hand, so a matching mistake in both directions of a conversion would still
 * show. The slots share no state and may run in any order.
 */
#include "storage/binio.h"
#include "storage/codepage.h"
#include "storage/shortstring.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace kv;

class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void czechRoundTrip() {
        const QString text = u"Příliš žluťoučký kůň úpěl ďábelské ódy – „Ě“ €"_s;
        QVERIFY(fitsCp1250(text));
        // Starts as true, so the check below proves that the call clears the flag itself.
        bool replaced = true;
        const QByteArray bytes = toCp1250(text, &replaced);
        QVERIFY(!replaced);
        QCOMPARE(bytes.size(), text.size());
        QCOMPARE(static_cast<unsigned char>(bytes.at(1)), 0xF8); // ř
        QCOMPARE(fromCp1250(bytes), text);
    }

    void everyByteRoundTrips() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        // Needs 256 distinct characters, so even bytes that Windows-1250 leaves undefined must map
        // to something that converts back.
        QCOMPARE(toCp1250(fromCp1250(all)), all);
    }

    void replacement_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("n tilde") << u"Muñoz"_s << QByteArray("Munoz");
        QTest::newRow("o slash") << u"Bjørn"_s << QByteArray("Bj?rn");
        QTest::newRow("ligature") << u"ﬁle"_s << QByteArray("file");
        QTest::newRow("cyrillic") << u"Жук"_s << QByteArray("???");
        // The emoji is two UTF-16 units but must give one question mark, not two.
        QTest::newRow("emoji pair") << u"a\U0001F600b"_s << QByteArray("a?b");
    }
    void replacement() {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QVERIFY(!fitsCp1250(text));
        bool replaced = false;
        QCOMPARE(toCp1250(text, &replaced), expected);
        QVERIFY(replaced);
    }

    void shortStringCutsAndKeepsFiller() {
        ShortString<5> s;
        s.fill(' ');
        s.setText(u"Šumperk"_s);
        QCOMPARE(s.text(), u"Šumpe"_s);
        QCOMPARE(s.length(), 5);
        s.setText(u"ab"_s);
        QCOMPARE(s.text(), u"ab"_s);
        // Setting "ab" overwrites indexes 0 and 1 only, so index 4 still holds the last letter of
        // "Šumpe".
        QCOMPARE(s.raw()[4], 'e'); // filler keeps what was there; only the length counts
    }

    void recordReaderRefusesBadLengthAndShortRecord() {
        RecordWriter w;
        w.putU8(6); // length byte above the capacity of a string[5]
        // Completes the 1 + 5 bytes of the field, so only the length value can cause the refusal.
        w.putZeros(5);
        RecordReader r(w.data(), u"X.RCD"_s);
        try {
            r.getString<5>();
            QFAIL("a length above the capacity must be refused");
        } catch (const KvError& e) {
            QCOMPARE(e.fileName(), u"X.RCD"_s);
        }
        RecordReader shortRecord(QByteArray(3, '\0'), u"Y.RCD"_s);
        QVERIFY_THROWS_EXCEPTION(KvError, shortRecord.getI32());
    }

    void littleEndianFields() {
        RecordWriter w;
        w.putU16(0x1234);
        w.putI32(-2);
        w.putF64(1.0);
        // 0x1234 gives 34 12, -2 gives fe ff ff ff, and 1.0 (0x3FF0000000000000) ends in f0 3f: 2
        // + 4 + 8 bytes with no padding between fields.
        QCOMPARE(w.data().toHex(), QByteArray("3412feffffff000000000000f03f"));
        RecordReader r(w.data(), QString());
        QCOMPARE(r.getU16(), quint16(0x1234));
        QCOMPARE(r.getI32(), -2);
        QCOMPARE(r.getF64(), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
