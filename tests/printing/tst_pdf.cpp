/*
 * Writes a laid-out document to a PDF and checks the result from outside, through poppler's
 * command-line tools. twoPages builds the document, writePdf puts it into a temporary folder, and
 * the tool output is then searched for the text, page count, title, page size and fonts. The
 * content test is skipped when pdftotext is not installed. The error test needs no tool, as it
 * looks only at the exception.
 */
#include "printing/document.h"
#include "printing/layout.h"
#include "printing/pdf.h"
#include "storage/kverror.h"
#include "support/fakeclock.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv::printing;
using kv::test::FakeClock;

namespace {

// Output of a poppler tool on the file, or a null string when the tool is
// not installed.
QString poppler(const QString& tool, const QStringList& arguments) {
    const QString program = u"/usr/bin/"_s + tool;
    if (!QFile::exists(program))
        return {};
    QProcess process;
    process.start(program, arguments);
    // A tool that fails or runs over 30 seconds gives a non-null message, so the caller's checks
    // fail and show its stderr instead of skipping.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return u"<%1 failed: %2>"_s.arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QMap<QString, QString> pdfInfo(const QString& path) {
    QMap<QString, QString> fields;
    const QString info = poppler(u"pdfinfo"_s, {path});
    for (const QString& line : info.split(u'\n')) {
        // Only the first colon splits, so a value such as a time keeps its own colons. Lines
        // without a colon give -1 and are left out.
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return fields;
}

Document twoPages(QPageLayout::Orientation orientation) {
    FakeClock clock;
    PrintLayout layout(clock);
    PrintJob job(u"KVT2.pdf"_s, orientation);
    job.ZacatekTisku();
    layout.setCanvas(job.VratCanvas());
    layout.SelectFont(u"Arial");
    layout.SetFontSize(24);
    layout.CursorY = layout.TopY + 100;
    const QString label = u"Počet voličů v seznamu "_s;
    layout.WriteLine(1, layout.LeftX, 0, label);
    // Measured while the label's font and size are still set, so the dots start right where the
    // label ends.
    const int end = layout.LeftX + layout.MeasureText(label);
    layout.WriteLine(0, end, 0, layout.DotLeader(end, end + 400));
    // Advance 0 stays on the label's line. The number starts 150 units into the 400 units of dots,
    // raised by 10.
    layout.WriteLine(0, end + 150, -10, u"1234"_s, u"B");
    layout.setCanvas(job.VratCanvas());
    layout.SelectFont(u"Courier New");
    layout.SetFontSize(20);
    layout.WriteCentered(2, layout.LeftX, layout.RightX,
                         u"Příliš žluťoučký kůň úpěl ďábelské ódy"_s);
    job.KonecTisku();
    return job.takeDocument();
}

} // namespace

class TestPdf : public QObject {
    Q_OBJECT
private slots:
    void writesTextOnA4_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("pageSize");
        QTest::newRow("portrait") << int(QPageLayout::Portrait) << u"595 x 842 pts (A4)"_s;
        QTest::newRow("landscape") << int(QPageLayout::Landscape) << u"842 x 595 pts (A4)"_s;
    }
    void writesTextOnA4() {
        QFETCH(int, orientation);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"zapis.pdf"_s);
        writePdf(twoPages(QPageLayout::Orientation(orientation)), path);

        const QString text = poppler(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
        if (text.isNull())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        // pdftotext ends each page with a form feed, so two pages give three pieces, the last one
        // empty.
        const QStringList pages = text.split(u'\f');
        QVERIFY2(pages.size() >= 2, qPrintable(text));
        QVERIFY2(pages.at(0).contains(u"Počet voličů v seznamu"_s), qPrintable(text));
        QVERIFY2(pages.at(0).contains(u"1234"_s), qPrintable(text));
        QVERIFY2(pages.at(0).contains(u"......"_s), qPrintable(text));
        QVERIFY2(pages.at(1).contains(u"Příliš žluťoučký kůň úpěl ďábelské ódy"_s),
                 qPrintable(text));

        const QMap<QString, QString> info = pdfInfo(path);
        QCOMPARE(info.value(u"Pages"_s), u"2"_s);
        QCOMPARE(info.value(u"Title"_s), u"KVT2.pdf"_s);
        QTEST(info.value(u"Page size"_s), "pageSize");
        // Fonts go into the file, so the print looks the same anywhere.
        const QString fonts = poppler(u"pdffonts"_s, {path});
        QVERIFY2(fonts.contains(u"LiberationSans"_s) && fonts.contains(u"LiberationMono"_s),
                 qPrintable(fonts));
        // The first two rows are pdffonts' column titles and the dashes under them.
        const QStringList rows = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
        for (const QString& row : rows) {
            // Columns from the right: object number and generation, uni, sub, emb.
            const QStringList columns = row.split(u' ', Qt::SkipEmptyParts);
            // Counted from the right because a font type such as "CID TrueType" holds a blank. A
            // row ending "yes yes no 12 0" has emb fifth from the end; the size check keeps that
            // index valid.
            QVERIFY2(columns.size() > 5 && columns.at(columns.size() - 5) == "yes"_L1,
                     qPrintable(row));
        }
    }

    void unwritablePathIsAnError() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"chybí/zapis.pdf"_s);
        try {
            writePdf(twoPages(QPageLayout::Portrait), path);
            // Without this a writePdf that returned normally would pass the test.
            QFAIL("no error for a folder that does not exist");
        } catch (const kv::KvError& error) {
            QCOMPARE(error.fileName(), path);
            QVERIFY(!error.message().isEmpty());
        }
    }
};

QTEST_MAIN(TestPdf)
#include "tst_pdf.moc"
