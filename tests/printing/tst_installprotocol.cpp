/*
 * Lays out the installer's protocol from sample lines and checks the drawn text, its place on the
 * sheet, the wrapping, the page breaks and the text of the finished PDF. The sample lines go
 * through installProtocol into a Document, which is read back either as the pieces of text drawn
 * on a page or through pdftotext. A short folder keeps the protocol on one page, while a long one,
 * repeated, forces continued lines and a second page.
 */
#include "printing/installprotocol.h"
#include "testutil_drawn.h"
#include "testutil_pdftext.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv::printing;
using kv::test::DrawnPage;
using kv::test::DrawnText;

namespace {

// The colons and the second line of the program name line up through blanks alone, which holds
// only in a fixed-pitch font.
QStringList protocolLines(const QString& folder) {
    return {QString(),
            QString(),
            QString(),
            u"                    Protokol o instalaci programu"_s,
            u"                    -----------------------------"_s,
            QString(),
            u"          Program         : Volby do Evropského parlamentu -"_s,
            u"                            Pořízení výsledků okrskovými volebními komisemi"_s,
            u"          Obec            : 999999 - Demo Ves"_s,
            u"          Okrsek          : 00999"_s,
            u"          Adresář         : "_s + folder,
            u"          Instalováno dne : 20240601 v 10:15"_s};
}

} // namespace

// The installer's protocol through the page model: its lines one below the
// other in the printer font at 12 points, on as many pages as they need.
class TestInstallProtocol : public QObject {
    Q_OBJECT
private slots:
    void lines_data() {
        QTest::addColumn<QString>("font");
        QTest::newRow("Courier New") << u"Courier New"_s;
        // No " CE" face here: the Western one, not some fallback.
        QTest::newRow("Courier New CE") << u"Courier New CE"_s;
    }
    void lines() {
        QFETCH(QString, font);
        const QStringList lines = protocolLines(u"/home/okrsek/Volby2024/"_s);
        const Document document = installProtocol(lines, font);
        QCOMPARE(document.title, u"Protokol o instalaci programu"_s);
        QCOMPARE(document.orientation, QPageLayout::Portrait);
        QCOMPARE(document.pages.size(), 1);
        const DrawnPage page = kv::test::drawnPage(document, 0);
        QStringList drawn;
        qreal lastY = 0;
        for (const DrawnText& t : page.texts) {
            drawn.append(t.text);
            // The blanks that indent a line are part of its text, so even the indented title
            // starts at the left margin of 100.
            QCOMPARE(qRound(t.pos.x()), 100);
            QCOMPARE(t.pixelSize, 42); // 12 points: 4.2 mm
            QCOMPARE(t.family, u"Liberation Mono"_s);
            QVERIFY(t.pos.y() > lastY);
            lastY = t.pos.y();
            QVERIFY(t.right <= PageWidthA4 - 100);
        }
        QStringList expected = lines;
        // Nothing is drawn for an empty line, so the twelve lines leave eight texts to compare.
        expected.removeAll(QString());
        QCOMPARE(drawn, expected);
        // The empty lines keep their place: "Protokol" is on the fourth line.
        const qreal spacing = page.texts.at(1).pos.y() - page.texts.at(0).pos.y();
        // Texts 0 and 1 are the title and its underline, so their distance is one line step. Three
        // steps above the title is the place of the first line, which must still lie below 100.
        QCOMPARE(page.texts.at(0).pos.y() - 3 * spacing > 100, true);
    }

    // A folder too long for the line goes on under the value, and a page
    // that is full goes on on the next.
    void longLinesAndPages() {
        // 4 × 30 + 10 = 130 characters, far more than fit between the margins at 12 points.
        const QString folder = u"/home/okrskova-volebni-komise/"_s.repeated(4) + u"Volby2024/"_s;
        QStringList lines;
        for (int i = 0; i < 8; ++i)
            lines += protocolLines(folder);
        const Document document = installProtocol(lines, u"Courier New"_s);
        QVERIFY(document.pages.size() >= 2);
        QString all;
        int continued = 0;
        for (qsizetype p = 0; p < document.pages.size(); ++p) {
            for (const DrawnText& t : kv::test::drawnPage(document, p).texts) {
                QVERIFY2(t.right <= PageWidthA4 - 100, qPrintable(t.text));
                if (qRound(t.pos.x()) != 100) {
                    ++continued;
                    QVERIFY(t.pos.x() > 500); // under the value, after ": "
                }
                // Joined without a separator, so a folder cut over several lines is whole again
                // only if the break drops and adds no character.
                all += t.text;
            }
        }
        // Eight copies of the protocol with one long folder each: at least one continued line per
        // copy.
        QVERIFY(continued >= 8);
        QVERIFY(all.contains(u"Adresář         : "_s + folder));
    }

    void pdfText() {
        const Document document =
            installProtocol(protocolLines(u"/home/okrsek/Volby2024/"_s), u"Courier New"_s);
        const QStringList pages = kv::test::pdfPages(document);
        // An empty list is taken to mean that the tool is missing, so the test is skipped instead
        // of failing.
        if (pages.isEmpty())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        QCOMPARE(pages.size(), 1);
        // Runs of blanks shrink to one, so the padded "Obec" line is searched as "Obec : 999999"
        // whatever spacing pdftotext gives.
        const QString text = pages.front().simplified();
        for (const QString& line :
             {u"Protokol o instalaci programu"_s,
              u"Pořízení výsledků okrskovými volebními komisemi"_s, u"Obec : 999999 - Demo Ves"_s,
              u"Adresář : /home/okrsek/Volby2024/"_s, u"Instalováno dne : 20240601 v 10:15"_s})
            QVERIFY2(text.contains(line), qPrintable(line + u"\n"_s + text));
    }
};

QTEST_MAIN(TestInstallProtocol)
#include "tst_installprotocol.moc"
