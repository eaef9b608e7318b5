/*
 * Drives the print preview window through its own controls and checks what the user would see:
 * paging, zoom, layout, range and copies, printing, saving as PDF, help and closing. A typical
 * test builds pages marked with words, hands them to the Window harness, clicks controls found by
 * object name, then compares labels, accessors and the calls the fakes recorded. Printed and saved
 * output is judged by reading the PDF back as text and matching the words page by page.
 * initTestCase has to run before the rest, because it moves the home folder and the print server
 * address away from the real ones.
 */
#include "platform/printjobs.h"
#include "printing/document.h"
#include "printing/ui/previewwindow.h"
#include "printing/ui/printout.h"
#include "printing/ui/printpreview.h"
#include "support/accessiblenames.h"
#include "support/fakemessages.h"
#include "support/pdftext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace kv::printing;
using kv::test::FakeMessages;

namespace {

// Position in the list is the page index, so page 1 carries "Alfa". No word may contain another,
// because pageWords recognises a page by a plain substring search.
const QStringList kPageWords = {u"Alfa"_s, u"Beta"_s, u"Gama"_s, u"Delta"_s};

// A document of `pages` pages, each with its own word in large type.
Document wordPages(int pages, const QString& title = u"KVKCH.pdf"_s) {
    // The title stays with the document: it comes back as the title of followed jobs and as the
    // file name offered for saving.
    PrintJob job(title);
    job.ZacatekTisku();
    for (int i = 0; i < pages; ++i) {
        // The canvas is fetched anew on each pass and nothing else in the loop breaks the page, so
        // this call is what gives every word its own page.
        QPainter& canvas = job.VratCanvas();
        QFont font(u"Arial"_s);
        font.setPixelSize(60);
        canvas.setFont(font);
        // Past the fourth page the words run out and value() falls back to the page number: index
        // 4 gives "Stránka 5". The twelve-page document in narrowWindowSnapsBack depends on this.
        canvas.drawText(200, 300, u"Stránka "_s + kPageWords.value(i, QString::number(i + 1)));
    }
    job.KonecTisku();
    return job.takeDocument();
}

// One follow() call as FakeFollower saw it.
struct Job {
    QString printer;
    QString title;
};

// Records each job instead of following it, so a test can count jobs and check their printer and
// title. The time argument is dropped.
class FakeFollower : public kv::platform::PrintJobFollower {
public:
    QList<Job> jobs;
    void follow(const QString& printer, const QString& title, const QDateTime&) override {
        jobs.append({printer, title});
    }
};

// The words of the PDF's pages, in order.
QStringList pageWords(const QString& path) {
    QStringList words;
    for (const QString& page : kv::test::splitPdfPages(kv::test::pdfFileText(path))) {
        // Every page adds exactly one entry: an empty string if no word is found, or joined words
        // such as "AlfaBeta" if two pages ran together. A lost or merged page therefore breaks the
        // comparison.
        QString found;
        for (const QString& word : kPageWords)
            if (page.contains(word))
                found += word;
        words.append(found);
    }
    return words;
}

// The window with its controls found by their names.
struct Window {
    // The follower is optional, and tests that don't look at jobs leave it null.
    explicit Window(PrinterSettings& printer, kv::platform::PrintJobFollower* follower = nullptr)
        : form(printer, messages, follower) {
        // The callbacks capture this harness by address, so a Window has to stay where it was
        // built for as long as its form lives.
        form.setHelpOpener([this](int context) { helpContexts.append(context); });
        // Stands in for the print dialog without blocking. It notes the page count and the choice
        // it was opened with, then hands out the queued answers from the front. An empty queue
        // counts as the user cancelling.
        form.setPrintDialogRun([this](QPrinter&, int pages, const TpreviewF::PrintChoice& current,
                                      QWidget*) -> std::optional<TpreviewF::PrintChoice> {
            dialogPages.append(pages);
            dialogOpenedWith.append(current);
            if (dialogAnswers.isEmpty())
                return std::nullopt;
            return dialogAnswers.takeFirst();
        });
    }
    template <typename T>
    T* child(const char* name) {
        T* found = form.findChild<T*>(QLatin1String(name));
        // qFatal ends the whole run, so callers can use the returned pointer without checking it.
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QString pageText() { return child<QLabel>("pageNL")->text(); }
    // Enabled states of first, prior, next, last.
    QList<bool> navigation() {
        QList<bool> enabled;
        for (const char* name : {"firstSB", "priorSB", "nextSB", "lastSB"})
            enabled.append(child<QToolButton>(name)->isEnabled());
        return enabled;
    }
    void click(const char* name) { child<QAbstractButton>(name)->click(); }
    void choose(const QString& zoomItem) {
        QComboBox* zoom = child<QComboBox>("zoomCB");
        const int index = zoom->findText(zoomItem);
        // On failure QVERIFY returns from this helper only. The test is marked as failed, but its
        // remaining lines still run.
        QVERIFY(index >= 0);
        zoom->setCurrentIndex(index);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand to imitate one.
        emit zoom->activated(index);
    }

    // Must stay declared above form: members are initialised in declaration order, and form's
    // constructor is given this object.
    FakeMessages messages;
    TpreviewF form;
    QList<int> helpContexts;
    QList<int> dialogPages;
    QList<TpreviewF::PrintChoice> dialogOpenedWith;
    // Answers for the coming print dialogs, used up one per opening. Queue them before the click
    // that opens the dialog.
    QList<TpreviewF::PrintChoice> dialogAnswers;
};

// The defaults suit a choice of all pages: choice(3, false) gives three copies with from 1 and to
// 0, and the range numbers are then not used.
TpreviewF::PrintChoice choice(int copies, bool range, int from = 1, int to = 0) {
    return {copies, range, from, to};
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
private:
    // A member rather than a local, so the folder exists for all the tests and is removed together
    // with the test object.
    QTemporaryDir m_home;

private slots:
    void initTestCase() {
        // "Uložit PDF" creates the documents folder: never in the real home.
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // On Linux the documents folder can be redirected by user-dirs.dirs in the configuration
        // folder. An inherited XDG_CONFIG_HOME could still lead to the real user's file, so
        // changing HOME alone is not enough.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u".config"_s)));
        // No print system answers in this process, whatever the machine has
        // (CUPS reads this before its first request): PrinterSettings()
        // finds no printer, and the printing tests use a PDF printer.
        qputenv("CUPS_SERVER", QFile::encodeName(m_home.filePath(u"no-cups.sock"_s)));
    }

    void everyControlIsNamed() {
        PrinterSettings printer;
        Window w(printer);
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        const QStringList unnamed = kv::test::unnamedControls(&w.form);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
    }

    // The window is never shown here, so the sizes and positions are the ones it has straight
    // after construction.
    void controlsAndTexts() {
        PrinterSettings printer;
        Window w(printer);
        QCOMPARE(w.form.windowTitle(), u"Preview"_s);
        QCOMPARE(w.form.size(), QSize(801, 412));
        QCOMPARE(w.child<QWidget>("previewP")->height(), 29);
        QLabel* lupa = w.child<QLabel>("LupaL");
        QCOMPARE(lupa->text(), u"Lupa:"_s);
        QVERIFY(lupa->font().bold());
        QComboBox* zoom = w.child<QComboBox>("zoomCB");
        QStringList items;
        for (int i = 0; i < zoom->count(); ++i)
            items.append(zoom->itemText(i));
        QCOMPARE(items,
                 QStringList({u"50%"_s, u"100%"_s, u"Celá šířka"_s, u"Celá strana"_s, u"1000%"_s}));
        QCOMPARE(zoom->toolTip(), u"Změna náhledu"_s);
        const QList<std::pair<const char*, QString>> hints = {
            {"firstSB", u"První strana"_s},
            {"priorSB", u"Předchozí strana"_s},
            {"nextSB", u"Následující strana"_s},
            {"lastSB", u"Poslední strana"_s},
            {"printerSetupSB", u"Nastavení tiskárny (Ctrl+P)"_s},
            {"printBtn", u"Tisk dle nastavení"_s},
            {"zavritBtn", u"Ukončení náhledu"_s},
            {"ulozitPdfBtn", u"Uložit dokument jako PDF"_s},
        };
        // Looked up as QWidget because the list mixes tool buttons and push buttons.
        for (const auto& [name, hint] : hints)
            QCOMPARE(w.child<QWidget>(name)->toolTip(), hint);
        QCOMPARE(w.child<QPushButton>("printBtn")->text(), u"Tisk"_s);
        QCOMPARE(w.child<QPushButton>("zavritBtn")->text(), u"Zavřít"_s);
        QCOMPARE(w.child<QWidget>("firstSB")->x(), 176);
        QCOMPARE(w.child<QWidget>("lastSB")->x(), 236);
        QCOMPARE(w.child<QWidget>("pageNL")->x(), 267);
        // Enter closes the preview, or presses the button it is on; only
        // "Tisk" itself prints.
        for (QPushButton* button : w.form.findChildren<QPushButton*>()) {
            QVERIFY2(button->autoDefault(), qPrintable(button->text()));
            QCOMPARE(button->isDefault(), button->objectName() == u"zavritBtn"_s);
        }
        // Range and copies by keyboard too.
        auto* setup = w.child<QToolButton>("printerSetupSB");
        // A QToolButton by default takes focus with Tab but not with a click; StrongFocus covers
        // both.
        QCOMPARE(setup->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(setup->shortcut(), QKeySequence(u"Ctrl+P"_s));
        QCOMPARE(setup->accessibleName(), u"Nastavení tiskárny"_s);
    }

    // With no pages the label shows a text of its own instead of "Strana x z y", and both paging
    // and saving are switched off.
    void emptyDocument() {
        PrinterSettings printer;
        Window w(printer);
        w.form.setDocument(Document{});
        QCOMPARE(w.pageText(), u"Prázdný dokument"_s);
        QCOMPARE(w.form.PocetStran(), 0);
        QCOMPARE(w.navigation(), QList<bool>({false, false, false, false}));
        QVERIFY(!w.child<QPushButton>("ulozitPdfBtn")->isEnabled());
    }

    void setDocumentStartsOnPageOne() {
        PrinterSettings printer;
        QTemporaryDir dir;
        printer.printToPdfFile(dir.filePath(u"x.pdf"_s)); // the print dialog needs a printer
        Window w(printer);
        w.form.setDocument(wordPages(4));
        w.click("lastSB");
        // The window is first moved away from its defaults, to page 4 and range 2 to 4, so that
        // the second setDocument has something to reset. A range kept from before would end at 4,
        // beyond the new document's 3 pages.
        w.dialogAnswers << choice(1, true, 2, 4);
        w.click("printerSetupSB");
        QCOMPARE(w.form.odStrany(), 2);
        w.form.setDocument(wordPages(3));
        QCOMPARE(w.form.PocetStran(), 3);
        QCOMPARE(w.form.odStrany(), 1);
        QCOMPARE(w.form.doStrany(), 3);
        QCOMPARE(w.form.preview()->CurrentPage(), 1);
        QCOMPARE(w.pageText(), u"Strana 1 z 3"_s);
        QVERIFY(w.child<QPushButton>("ulozitPdfBtn")->isEnabled());
    }

    void navigationButtons() {
        PrinterSettings printer;
        Window w(printer);
        // A single page is first and last at once, so there is nowhere to go in either direction.
        w.form.setDocument(wordPages(1));
        QCOMPARE(w.pageText(), u"Strana 1 z 1"_s);
        QCOMPARE(w.navigation(), QList<bool>({false, false, false, false}));

        // The same window is reused on purpose: the buttons have to be worked out again for the
        // new page count.
        w.form.setDocument(wordPages(3));
        QCOMPARE(w.navigation(), QList<bool>({false, false, true, true}));
        w.click("nextSB");
        QCOMPARE(w.pageText(), u"Strana 2 z 3"_s);
        QCOMPARE(w.navigation(), QList<bool>({true, true, true, true}));
        w.click("lastSB");
        QCOMPARE(w.pageText(), u"Strana 3 z 3"_s);
        QCOMPARE(w.navigation(), QList<bool>({true, true, false, false}));
        w.click("priorSB");
        QCOMPARE(w.pageText(), u"Strana 2 z 3"_s);
        w.click("firstSB");
        QCOMPARE(w.pageText(), u"Strana 1 z 3"_s);
        QCOMPARE(w.navigation(), QList<bool>({false, false, true, true}));
    }

    void keysPageThrough_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << u"Strana 2 z 3"_s;
        // End goes to page 3 and Page Down then has to stay there instead of running over or
        // wrapping round.
        QTest::newRow("past the end")
            << QList<int>{Qt::Key_End, Qt::Key_PageDown} << u"Strana 3 z 3"_s;
        QTest::newRow("page up from the end")
            << QList<int>{Qt::Key_End, Qt::Key_PageUp} << u"Strana 2 z 3"_s;
        QTest::newRow("home") << QList<int>{Qt::Key_End, Qt::Key_Home} << u"Strana 1 z 3"_s;
        QTest::newRow("before the start") << QList<int>{Qt::Key_PageUp} << u"Strana 1 z 3"_s;
    }
    void keysPageThrough() {
        QFETCH(QList<int>, keys);
        PrinterSettings printer;
        Window w(printer);
        w.form.setDocument(wordPages(3));
        for (int key : keys)
            QTest::keyClick(w.form.preview(), Qt::Key(key));
        QTEST(w.pageText(), "shown");
        // Paging by keys has to update the buttons just as clicking does: on page 2 of 3 "nextSB"
        // stays enabled, on page 3 it is disabled.
        const bool onLast = w.form.preview()->CurrentPage() == 3;
        QCOMPARE(w.child<QToolButton>("nextSB")->isEnabled(), !onLast);
    }

    void showResetsZoomAndCopies() {
        PrinterSettings printer;
        QTemporaryDir dir;
        printer.printToPdfFile(dir.filePath(u"x.pdf"_s)); // the print dialog needs a printer
        Window w(printer);
        w.form.setDocument(wordPages(2));
        // Zoom and copies are changed before the window is shown, so the checks after show() prove
        // a reset and not just the initial values.
        w.choose(u"100%"_s);
        w.dialogAnswers << choice(3, false);
        w.click("printerSetupSB");
        QCOMPARE(w.form.PocetKopii(), 3);
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QCOMPARE(w.child<QComboBox>("zoomCB")->currentText(), u"Celá šířka"_s);
        QCOMPARE(w.form.preview()->zoomState(), ZoomState::zsZoomToWidth);
        QCOMPARE(w.form.PocetKopii(), 1);
        // The sheet spans the viewport's width, centred.
        const QRect sheet = w.form.preview()->sheetRect();
        const int viewWidth = w.form.preview()->viewport()->width();
        // Compares the left and right margins. QRect::right() is left + width - 1, so even a
        // perfectly centred sheet differs by one: in a view of 800, a sheet at 10 with width 780
        // has margins 10 and 11. The tolerance of 6 absorbs that and rounding.
        QVERIFY2(std::abs(sheet.left() - (viewWidth - sheet.right())) <= 6,
                 qPrintable(u"%1 in %2"_s.arg(sheet.left()).arg(viewWidth)));
        QVERIFY(sheet.width() > viewWidth - 40);
    }

    void zoomItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("zoom"); // -1: not fixed
        QTest::addColumn<int>("state");
        QTest::newRow("50") << u"50%"_s << 50 << int(ZoomState::zsCustom);
        QTest::newRow("100") << u"100%"_s << 100 << int(ZoomState::zsCustom);
        QTest::newRow("width") << u"Celá šířka"_s << -1 << int(ZoomState::zsZoomToWidth);
        QTest::newRow("page") << u"Celá strana"_s << -1 << int(ZoomState::zsZoomToFit);
        QTest::newRow("1000") << u"1000%"_s << 1000 << int(ZoomState::zsCustom);
    }
    void zoomItems() {
        QFETCH(QString, item);
        QFETCH(int, zoom);
        QFETCH(int, state);
        PrinterSettings printer;
        Window w(printer);
        w.form.setDocument(wordPages(2));
        w.form.show();
        // Waits for the window to be active, not merely exposed, because hasFocus() is true only
        // inside the active window.
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        // Focus starts on the combo box, so the later check shows that choosing an item hands it
        // to the pages, where the paging keys work.
        w.child<QComboBox>("zoomCB")->setFocus();
        w.choose(item);
        TPrintPreview* preview = w.form.preview();
        QCOMPARE(int(preview->zoomState()), state);
        QVERIFY(preview->hasFocus());
        const QRect sheet = preview->sheetRect();
        const QRect view = preview->viewport()->rect();
        if (zoom > 0) {
            QCOMPARE(preview->Zoom(), zoom);
            // 100 % is the sheet's real size at the screen's logical DPI.
            const double width = 2100.0 / 254.0 * preview->logicalDpiX() * zoom / 100.0;
            QVERIFY2(std::abs(sheet.width() - width) <= 1, qPrintable(QString::number(width)));
        } else if (state == int(ZoomState::zsZoomToFit)) {
            // The whole sheet has to be visible and nearly fill the height, which is the limiting
            // side for an upright page in this wide, low window.
            QVERIFY(view.contains(sheet));
            QVERIFY(sheet.height() > view.height() - 40);
        } else {
            // Only the width has to fit here; the sheet may run out of view at the bottom.
            QVERIFY(sheet.left() >= 0 && sheet.right() < view.width());
            QVERIFY(sheet.width() > view.width() - 40);
        }

        // Fit width and fit page follow the window's size.
        if (zoom < 0) {
            const int before = sheet.width();
            w.form.resize(w.form.width() + 200, w.form.height() + 200);
            // Polled, because the new size may reach the preview only once events have been
            // processed.
            QTRY_VERIFY(preview->sheetRect().width() > before);
        }
    }

    void narrowWindowSnapsBack_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expected");
        QTest::newRow("below 600") << 450 << 600;
        QTest::newRow("600") << 600 << 600;
        QTest::newRow("default") << 801 << 801;
        QTest::newRow("wide") << 1200 << 1200;
    }
    void narrowWindowSnapsBack() {
        QFETCH(int, width);
        QFETCH(int, expected);
        PrinterSettings printer;
        Window w(printer);
        w.form.setDocument(wordPages(12));
        w.click("lastSB"); // the longest page label: "Strana 12 z 12"
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        w.form.resize(width, 400);
        // The width may be corrected after resize() has returned, hence the retry. A request for
        // 450 has to settle at 600, while 600 and above is kept.
        QTRY_COMPARE(w.form.width(), expected);
        const QRect zavrit = w.child<QWidget>("zavritBtn")->geometry();
        const QRect print = w.child<QWidget>("printBtn")->geometry();
        const QRect setup = w.child<QWidget>("printerSetupSB")->geometry();
        const QRect pdf = w.child<QWidget>("ulozitPdfBtn")->geometry();
        // Gaps are measured from the right edge inwards, so the same numbers hold at every width:
        // in a 600 wide window "Zavřít" ends at 580, and "Tisk" ends 30 before "Zavřít" begins.
        // x() + width() is used because QRect::right() is one less.
        QCOMPARE(expected - (zavrit.x() + zavrit.width()), 20);
        QCOMPARE(zavrit.x() - (print.x() + print.width()), 30);
        QCOMPARE(print.x() - (setup.x() + setup.width()), 15);
        QVERIFY(pdf.x() + pdf.width() < setup.x());
        // The page label's text stays readable left of "Uložit PDF".
        QLabel* page = w.child<QLabel>("pageNL");
        // sizeHint() is the room the text needs; the label's actual width would not reveal text
        // that is cut off.
        QVERIFY2(
            page->x() + page->sizeHint().width() <= pdf.x(),
            qPrintable(u"label ends %1, button at %2"_s.arg(page->x() + page->sizeHint().width())
                           .arg(pdf.x())));
    }

    void printerSetupThenTisk_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("range");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<int>("jobs");
        // Each copy is a job of its own, so two copies give two followed jobs, while the file
        // holds the chosen pages once.
        QTest::newRow("range 2-3, two copies")
            << 2 << true << 2 << 3 << QStringList({u"Beta"_s, u"Gama"_s}) << 2;
        // With no range chosen, the 2 to 2 in the answer has to be ignored and all three pages
        // printed.
        QTest::newRow("all pages")
            << 1 << false << 2 << 2 << QStringList({u"Alfa"_s, u"Beta"_s, u"Gama"_s}) << 1;
        QTest::newRow("zero copies count as one")
            << 0 << true << 3 << 3 << QStringList({u"Gama"_s}) << 1;
    }
    void printerSetupThenTisk() {
        QFETCH(int, copies);
        QFETCH(bool, range);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, printed);
        QFETCH(int, jobs);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tisk.pdf"_s);
        PrinterSettings printer;
        // Printing to a file also makes the path the printer's name, which the status line and the
        // followed jobs are compared with below.
        printer.printToPdfFile(path);
        FakeFollower follower;
        Window w(printer, &follower);
        w.form.setDocument(wordPages(3));
        w.dialogAnswers = {choice(copies, range, from, to)};
        w.click("printerSetupSB");
        QCOMPARE(w.dialogPages, QList<int>({3}));
        // Before any choice the dialog is offered one copy and the full span of pages, 1 to 3,
        // with the range switched off.
        const TpreviewF::PrintChoice opened = w.dialogOpenedWith.value(0);
        QCOMPARE(opened.copies, 1);
        QCOMPARE(opened.pageRange, false);
        QCOMPARE(opened.from, 1);
        QCOMPARE(opened.to, 3);
        QCOMPARE(w.form.PocetKopii(), std::max(copies, 1));
        QCOMPARE(w.form.odStrany(), range ? from : 1);
        QCOMPARE(w.form.doStrany(), range ? to : 3);
        // Set-up prints nothing; the status line says what "Tisk" will do.
        QCOMPARE(w.form.statusText(),
                 u"Tisk vytiskne strany %1 až %2 na tiskárnu %3, počet kopií %4."_s
                     .arg(w.form.odStrany())
                     .arg(w.form.doStrany())
                     .arg(path)
                     .arg(w.form.PocetKopii()));

        w.click("printBtn");
        // The notice takes the number of pages, counting both ends: range 2 to 3 gives 3 - 2 + 1 =
        // 2.
        QCOMPARE(w.form.statusText(),
                 sentNotice(path, w.form.doStrany() - w.form.odStrany() + 1, w.form.PocetKopii()));
        QVERIFY2(w.messages.calls.isEmpty(), qPrintable(w.messages.calls.value(0).text));
        // A null text is taken to mean that the tool is absent, and the rest of the test is then
        // skipped. Checks that must run on every machine belong above this point.
        if (kv::test::pdfFileText(path).isNull())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QCOMPARE(pageWords(path), printed);
        QCOMPARE(follower.jobs.size(), jobs);
        for (const Job& job : follower.jobs) {
            QCOMPARE(job.title, u"KVKCH.pdf"_s);
            QCOMPARE(job.printer, path);
        }
    }

    void cancelLeavesRangeAndCopies() {
        PrinterSettings printer;
        // The temporary folder is gone again at the end of this statement. That is enough, since
        // the path only has to name a printer and nothing is printed here.
        printer.printToPdfFile(QTemporaryDir().filePath(u"x.pdf"_s));
        Window w(printer);
        w.form.setDocument(wordPages(3));
        // One answer for two clicks: the first sets two copies of pages 2 to 3, the second finds
        // the queue empty.
        w.dialogAnswers = {choice(2, true, 2, 3)};
        w.click("printerSetupSB");
        w.click("printerSetupSB"); // no answer queued: cancelled
        QCOMPARE(w.dialogPages.size(), 2);
        // The second opening shows the first choice.
        const TpreviewF::PrintChoice opened = w.dialogOpenedWith.value(1);
        QCOMPARE(opened.copies, 2);
        QCOMPARE(opened.pageRange, true);
        QCOMPARE(opened.from, 2);
        QCOMPARE(opened.to, 3);
        QCOMPARE(w.form.PocetKopii(), 2);
        QCOMPARE(w.form.odStrany(), 2);
        QCOMPARE(w.form.doStrany(), 3);
    }

    // The platform's dialog itself: opened on the pages of the document with
    // the range and copies of the window; cancelling it changes nothing.
    void platformPrintDialog() {
        QTemporaryDir dir;
        PrinterSettings printer;
        printer.printToPdfFile(dir.filePath(u"x.pdf"_s));
        FakeMessages messages;
        TpreviewF form(printer, messages);
        form.setDocument(wordPages(4));
        // The range and copies of an earlier choice.
        form.setPrintDialogRun([](QPrinter&, int, const TpreviewF::PrintChoice&, QWidget*) {
            return std::optional(choice(2, true, 2, 3));
        });
        form.findChild<QToolButton*>(u"printerSetupSB"_s)->click();
        // Only now is the real dialog put in place; the choice above was made through a substitute
        // so that it could not block.
        form.setPrintDialogRun(&TpreviewF::runPrintDialog);
        messages.calls.clear();
        QList<int> seen;
        // Starts as true so that the test fails if the timer never gets to examine the dialog.
        bool pagesFieldShown = true;
        QString confirm;
        // Has to be queued before the click below. The click does not return while the dialog is
        // open, and the timer fires in the dialog's own event loop, where it can inspect and close
        // it.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* pages = dialog->findChild<QWidget*>(u"pagesRadioButton"_s);
            pagesFieldShown = pages && !pages->isHidden();
            // The dialog only chooses: its button does not say "Tisk".
            if (auto* box = dialog->findChild<QDialogButtonBox*>())
                confirm = box->button(QDialogButtonBox::Ok)->text();
            // Same order as in the comparison below: the limits 1 to 4, the range 2 to 3, the kind
            // of range, and the copies read from the printer while the dialog is still open.
            seen = {dialog->minPage(), dialog->maxPage(),         dialog->fromPage(),
                    dialog->toPage(),  int(dialog->printRange()), printer.printer().copyCount()};
            // Ends the dialog as a cancel, which lets the click return.
            dialog->reject();
        });
        form.findChild<QToolButton*>(u"printerSetupSB"_s)->click();
        QCOMPARE(seen, QList<int>({1, 4, 2, 3, int(QAbstractPrintDialog::PageRange), 2}));
        QVERIFY(!pagesFieldShown);
        QCOMPARE(confirm, u"OK"_s);
        QVERIFY(messages.calls.isEmpty());
        QCOMPARE(form.PocetKopii(), 2);
        QCOMPARE(form.odStrany(), 2);
        QCOMPARE(form.doStrany(), 3);
    }

    void withoutPrinterTheUserIsTold_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Tisk") << u"printBtn"_s;
        QTest::newRow("Nastavení tiskárny") << u"printerSetupSB"_s;
    }
    void withoutPrinterTheUserIsTold() {
        QFETCH(QString, button);
        PrinterSettings printer;
        if (printer.hasPrinter())
            QSKIP("this machine has a printer");
        FakeFollower follower;
        Window w(printer, &follower);
        w.form.setDocument(wordPages(2));
        w.click(qPrintable(button));
        QCOMPARE(w.messages.calls.size(), 1);
        QCOMPARE(w.messages.calls.at(0).kind, FakeMessages::Kind::Warning);
        QCOMPARE(w.messages.calls.at(0).text, NoPrinterText.toString());
        // The warning replaces the action: no dialog opens, no job is followed, and the window has
        // to stay usable afterwards.
        QVERIFY(w.dialogPages.isEmpty());
        QVERIFY(follower.jobs.isEmpty());
        QVERIFY(w.form.isEnabled());
    }

    void suggestedPdfName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("protocol") << u"KVKCH.pdf"_s << u"KVKCH.pdf"_s;
        QTest::newRow("record") << u"KVT2.pdf"_s << u"KVT2.pdf"_s;
        QTest::newRow("default title") << u"VOLBY"_s << u"VOLBY.pdf"_s;
        // The extension is recognised whatever its case, so no second ".pdf" is added.
        QTest::newRow("upper-case extension") << u"ZAPIS.PDF"_s << u"ZAPIS.PDF"_s;
        // A slash would be read as a folder separator, so it becomes an underscore in the file
        // name.
        QTest::newRow("slash") << u"a/b"_s << u"a_b.pdf"_s;
    }
    void suggestedPdfName() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Guards the next line, which deletes the folder with everything in it: the test stops
        // here unless the folder lies in the temporary home.
        QVERIFY(documents.startsWith(m_home.path()));
        // Removed first, so that finding the folder at the end proves that suggestedPdfPath
        // creates it.
        QDir(documents).removeRecursively();
        QCOMPARE(TpreviewF::suggestedPdfPath(title), QDir(documents).filePath(name));
        QVERIFY(QFileInfo(documents).isDir());
    }

    void savePdf() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"protokol.pdf"_s);
        PrinterSettings printer;
        Window w(printer);
        w.form.setDocument(wordPages(3));
        // Leaves page 1 to show that saving writes the whole document whichever page is on view.
        w.click("nextSB");
        QStringList suggested;
        w.form.setPdfFileChooser([&](const QString& offered, QWidget*) {
            suggested.append(offered);
            return path;
        });
        w.click("ulozitPdfBtn");
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(suggested, QStringList({QDir(documents).filePath(u"KVKCH.pdf"_s)}));
        QCOMPARE(w.messages.calls.size(), 1);
        QCOMPARE(w.messages.calls.at(0).kind, FakeMessages::Kind::Information);
        QCOMPARE(w.messages.calls.at(0).text, u"Dokument byl uložen do souboru %1."_s.arg(path));
        if (kv::test::pdfFileText(path).isNull())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QCOMPARE(pageWords(path), QStringList({u"Alfa"_s, u"Beta"_s, u"Gama"_s}));
        // Also checks that accented letters come back from the PDF as text.
        QVERIFY(kv::test::pdfFileText(path).contains(u"Stránka Beta"_s));
    }

    void savePdfCancelledOrFailing() {
        QTemporaryDir dir;
        PrinterSettings printer;
        Window w(printer);
        w.form.setDocument(wordPages(1));
        // An empty path is how the chooser reports a cancel, and that has to pass without any
        // message.
        w.form.setPdfFileChooser([](const QString&, QWidget*) { return QString(); });
        w.click("ulozitPdfBtn");
        QVERIFY(w.messages.calls.isEmpty());

        // The folder "chybí" does not exist, so the file cannot be created. The warning has to
        // name the path that failed.
        const QString unwritable = dir.filePath(u"chybí/soubor.pdf"_s);
        w.form.setPdfFileChooser([&](const QString&, QWidget*) { return unwritable; });
        w.click("ulozitPdfBtn");
        QCOMPARE(w.messages.calls.size(), 1);
        QCOMPARE(w.messages.calls.at(0).kind, FakeMessages::Kind::Warning);
        QVERIFY2(w.messages.calls.at(0).text.contains(unwritable),
                 qPrintable(w.messages.calls.at(0).text));
    }

    void helpAndClosing() {
        QTemporaryDir dir;
        PrinterSettings printer;
        // The printer set-up needs a printer; without one Ctrl+P would bring a warning instead of
        // the dialog.
        printer.printToPdfFile(dir.filePath(u"x.pdf"_s));
        Window w(printer);
        w.form.setDocument(wordPages(2));
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QTest::keyClick(w.form.preview(), Qt::Key_F1);
        QCOMPARE(w.helpContexts, QList<int>({20}));
        QTest::keyClick(w.form.preview(), Qt::Key_Escape);
        QVERIFY(!w.form.isVisible());
        QCOMPARE(w.form.result(), int(QDialog::Rejected));

        // Ctrl+P opens the printer set-up; Enter on the pages closes.
        w.form.show();
        // Shortcuts work only in the active window, so being exposed would not be enough here.
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QTest::keyClick(w.form.preview(), Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE(w.dialogPages, QList<int>({2})); // a shortcut clicks after a moment
        // No answer was queued, so the set-up counts as cancelled and the status line says that
        // nothing changed.
        QCOMPARE(w.form.statusText(), u"Nastavení tisku se nezměnilo."_s);
        // The pages have no use for Enter, so it reaches the default button, "Zavřít".
        QTest::keyClick(w.form.preview(), Qt::Key_Return);
        QVERIFY(!w.form.isVisible());

        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        w.click("zavritBtn");
        QVERIFY(!w.form.isVisible());
    }

    void showModalEndsWithZavrit() {
        PrinterSettings printer;
        Window w(printer);
        QString shownText;
        // Queued before showModal, which returns only once the window is closed. The callback runs
        // meanwhile, reads the label and presses "Zavřít"; without it the test would hang.
        QTimer::singleShot(0, this, [&] {
            shownText = w.pageText();
            w.click("zavritBtn");
        });
        w.form.showModal(wordPages(2));
        QCOMPARE(shownText, u"Strana 1 z 2"_s);
        QVERIFY(!w.form.isVisible());
    }
};

// Supplies main() with a QApplication. The moc file is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
