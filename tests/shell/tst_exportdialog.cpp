// The export dialog and its result dialog on real widgets (offscreen) over a
// demo precinct and fake drives (temporary folders): the list of targets,
// the combo box's rules, the copy to a drive and to the hard disk with the
// texts that follow, a failed copy, cancelling, the safe removal's three
// outcomes, and the whole command run through the real export dialog.

#include "printing/ui/previewwindow.h"
#include "printing/ui/printout.h"
#include "shell/exportcommand.h"
#include "shell/exportdialog.h"
#include "shell/infodialog.h"
#include "shell/printcommands.h"
#include "shell/session.h"
#include "shell/smalldialogs.h"
#include "storage/fileio.h"
#include "support/fakeclock.h"
#include "support/fakedrives.h"
#include "support/fakemessages.h"
#include "support/pdftext.h"
#include "support/sessioncommands.h"
#include "testutil_precinct.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

using namespace kv;
using kv::shell::ExportReport;
using kv::shell::TZ_ExportDat_F;
using kv::shell::TZ_infoE_F;
using kv::test::DemoPrecinct;
using kv::test::FakeDrives;
using kv::test::FakeMessages;

namespace {

// The confirmed results file of municipality 999999 and precinct 999, with the precinct padded to
// five digits.
const QString kFile = u"OE999999.00999"_s;
// The closing part that the reports for a removable drive and for the hard disk have in common;
// each test puts its own beginning in front.
const QString kPredat = u"\r\rS tímto souborem je nutno na PM předat jen zápis,\r který bude nyní "
                        u"vytisknut.\rZápis je nutno vytisknout ve 2 kopiích."_s;

// A precinct whose record is confirmed by a clean check run.
void confirm(DemoPrecinct& precinct) {
    // Stores the clean record first, since the check run works on what is on the disk and turns it
    // into the confirmed file.
    precinct.storeRecord(false);
    precinct.checkStored();
    QVERIFY(precinct.hasFile(kFile));
}

// Counts the print jobs handed to it.
struct CountingFollower : platform::PrintJobFollower {
    // Keeps just the titles: their number tells how many jobs were sent, and the job name and time
    // are of no interest here.
    QStringList titles;
    void follow(const QString&, const QString& title, const QDateTime&) override {
        titles << title;
    }
};

// Reads the list in the order shown, so comparisons also cover the sequence of the targets.
QStringList items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// The order of the members matters. The dialog is built from the drives, the messages and the
// precinct's folder and reports into the list, so it comes last and is destroyed first.
struct DialogHarness {
    DemoPrecinct precinct;
    FakeDrives drives;
    FakeMessages messages;
    QList<ExportReport> reports;
    // Collects the report instead of opening the result dialog, which would wait for a user.
    TZ_ExportDat_F dialog{drives, messages, precinct.dirs().programDir,
                          [this](const ExportReport& r) { reports << r; }};

    // Widgets are found by object name, so renaming one in the dialog makes these lookups return
    // null.
    QComboBox* combo() { return dialog.findChild<QComboBox*>(u"Z_SeznZar_CB"_s); }
    QPushButton* button(const char* name) {
        return dialog.findChild<QPushButton*>(QLatin1StringView(name));
    }
    // The space at the end belongs to the item's text; comparisons fail without it.
    QString hardDiskItem() const {
        return u"do adresáře "_s + precinct.dirs().programDir + u"Export "_s;
    }
};

// Where the export goes, or what gets in its way. The same values drive the dialog alone in
// exportTo and the whole command in commandThroughTheDialog, which uses the first four.
enum class Target { Drive, HardDisk, VanishedDrive, Cancel, LinkOnDrive, ExportFolderLink };

} // namespace

Q_DECLARE_METATYPE(Target)

class TestExportDialog : public QObject {
    Q_OBJECT
private slots:
    // Drives with a medium in order, then the hard-disk folder; a disk
    // plugged in later shows after "Znovu načíst zařízení".
    void targetList() {
        DialogHarness h;
        const QString b = h.drives.addDrive();
        const QString a = h.drives.addDrive();
        const QString empty = h.drives.addDrive();
        // A drive without a medium must not be offered, so just two of the three drives are
        // expected in the list.
        h.drives.drive(empty).medium = false;
        QStringList drives{a, b};
        // The dialog lists the drives by path and not in the order they were added, so the
        // expected pair is sorted too.
        std::sort(drives.begin(), drives.end());

        h.dialog.show();
        QCOMPARE(items(h.combo()),
                 (QStringList{drives[0] + u" - vyjímatelné zařízení"_s,
                              drives[1] + u" - vyjímatelné zařízení"_s, h.hardDiskItem()}));
        QCOMPARE(h.combo()->currentText(), items(h.combo()).first());
        QVERIFY(h.hardDiskItem().startsWith(u"do adresáře /"_s));

        const QString later = h.drives.addDrive();
        // Still two drives and the hard disk: a new drive does not appear by itself, the list has
        // to be loaded again.
        QCOMPARE(h.combo()->count(), 3);
        h.button("Z_ZnovuNacist_Btn")->click();
        QCOMPARE(h.combo()->count(), 4);
        QVERIFY(items(h.combo()).contains(later + u" - vyjímatelné zařízení"_s));
        // The hard disk stays last after reloading. Other tests rely on this when they choose it
        // by the index count - 1.
        QCOMPARE(items(h.combo()).last(), h.hardDiskItem());
        h.dialog.reject();
    }

    // Which drive is it: every item is shown whole in the open list, and
    // the line under the list names the chosen target with its name, size,
    // free space and place.
    void eachTargetNamedWhole() {
        DialogHarness h;
        const QString drive = h.drives.addDrive();
        h.dialog.show();
        // Sizes are compared below, and they are settled only once the window has really been
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(&h.dialog));
        QComboBox* combo = h.combo();
        auto* view = combo->view();
        QCOMPARE(view->textElideMode(), Qt::ElideNone);
        // The open list must be wider than the longest text, because with eliding off a longer
        // item would be cut at the edge.
        for (const QString& item : items(combo))
            QVERIFY2(combo->fontMetrics().horizontalAdvance(item) < view->minimumWidth(),
                     qPrintable(item));
        // The last part of the mount path serves as the disk's name in the description.
        const QString name = drive.section(u'/', -1);
        const QString line = h.dialog.descriptionText();
        QVERIFY2(line.startsWith(u"USB disk „"_s + name + u"“, "_s), qPrintable(line));
        // Size and free space depend on the machine running the test, so just the form is checked:
        // a number with at most one decimal after a comma, then the unit, as in "12,5 GB (volno ".
        QVERIFY2(line.contains(QRegularExpression(u"\\d+(,\\d)? [kMGT]?B \\(volno "_s)),
                 qPrintable(line));
        QVERIFY2(line.endsWith(u"připojený v "_s + drive + u'/'), qPrintable(line));
        auto* popis = h.dialog.findChild<QLabel*>(u"Z_Popis_Lbl"_s);
        QVERIFY(popis->isVisible());
        // At its present width the label needs no more height than it has, so a wrapped
        // description is not cut off.
        QVERIFY(popis->heightForWidth(popis->width()) <= popis->height());
        QVERIFY(combo->accessibleDescription().contains(drive));

        // With one drive in the list, a single step down reaches the hard disk.
        QTest::keyClick(combo, Qt::Key_Down); // the hard disk
        QCOMPARE(combo->currentText(), h.hardDiskItem());
        // Here the folder is written with a slash at the end, unlike in the list item, where a
        // space follows the name.
        QCOMPARE(h.dialog.descriptionText(), u"Adresář na pevném disku tohoto počítače:\n"_s +
                                                 h.precinct.dirs().programDir + u"Export/"_s);
        h.dialog.reject();
    }

    void onlyTheHardDiskWithoutDrives() {
        DialogHarness h;
        h.dialog.show();
        // With no drive present the list is not empty: the hard disk is the first and chosen item,
        // so OK always has a target.
        QCOMPARE(items(h.combo()), QStringList{h.hardDiskItem()});
        QCOMPARE(h.combo()->currentText(), h.hardDiskItem());
        h.dialog.reject();
    }

    // A text that names no target goes back to the first item; Enter moves
    // on as Tab does.
    void comboBoxKeys() {
        DialogHarness h;
        const QString drive = h.drives.addDrive();
        h.dialog.show();
        // Keys and focus need an active window; being merely visible is not enough.
        QVERIFY(QTest::qWaitForWindowActive(&h.dialog));
        // Starts away from the first item, so that the jump back to it can be seen.
        h.combo()->setCurrentIndex(1); // the hard disk
        QLineEdit* edit = h.combo()->lineEdit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        // One letter after the full text is enough for it to match no item, and the choice falls
        // back to the drive.
        QTest::keyClicks(edit, u"x"_s);
        QCOMPARE(h.combo()->currentText(), drive + u" - vyjímatelné zařízení"_s);
        QTest::keyClick(edit, Qt::Key_Return);
        // Waits for the focus to arrive instead of expecting it at once.
        QTRY_VERIFY(h.button("Z_ExportDatOK_Btn")->hasFocus());
        // Enter in the edit line must move the focus without pressing the button: the dialog is
        // still open and nothing was exported.
        QVERIFY(h.dialog.isVisible());
        QVERIFY(h.reports.isEmpty());
        h.dialog.reject();
    }

    void exportTo_data() {
        QTest::addColumn<Target>("target");
        QTest::newRow("drive") << Target::Drive;
        QTest::newRow("hard disk") << Target::HardDisk;
        QTest::newRow("drive gone before the copy") << Target::VanishedDrive;
        QTest::newRow("cancel") << Target::Cancel;
        // Links never lead the export elsewhere: one under the export name
        // on the disk is replaced, one in place of the Export folder refused.
        QTest::newRow("link to HLASO.RCD on the drive") << Target::LinkOnDrive;
        QTest::newRow("Export folder is a link") << Target::ExportFolderLink;
    }
    void exportTo() {
        QFETCH(Target, target);
        DialogHarness h;
        confirm(h.precinct);
        const QString drive = h.drives.addDrive();
        const QString exportDir = h.precinct.dirs().programDir + u"Export/"_s;
        // Also clears the name for the row that puts a link in the folder's place.
        QDir(exportDir).removeRecursively(); // the export creates its folder
        // The link on the drive points at this file. If the export wrote through the link, the
        // precinct's own voting data would be overwritten, so the content is kept for comparison.
        const QString voting = h.precinct.dirs().dataDir + u"HLASO.RCD"_s;
        const QByteArray votingBefore = readWholeFile(voting, kv::kMaxAnyFileSize);
        QTemporaryDir elsewhere;
        if (target == Target::LinkOnDrive)
            QVERIFY(QFile::link(voting, drive + u'/' + kFile));
        // The link leads to an empty folder elsewhere, which must still be empty after the refused
        // export.
        if (target == Target::ExportFolderLink)
            QVERIFY(QFile::link(elsewhere.path(), h.precinct.dirs().programDir + u"Export"_s));

        // Has to be set before exportuj, which does not return until the dialog closes. The timer
        // fires inside the dialog's event loop and plays the user.
        QTimer::singleShot(0, &h.dialog, [&] {
            switch (target) {
            case Target::Drive:
            case Target::LinkOnDrive:
                h.button("Z_ExportDatOK_Btn")->click();
                break;
            case Target::ExportFolderLink:
                // The hard disk, the last item, is the target that uses the Export folder.
                h.combo()->setCurrentIndex(h.combo()->count() - 1);
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Export: "_s));
                h.button("Z_ExportDatOK_Btn")->click();
                break;
            case Target::HardDisk:
                h.combo()->setCurrentIndex(h.combo()->count() - 1);
                h.button("Z_ExportDatOK_Btn")->click();
                break;
            case Target::VanishedDrive:
                // Deleted while the dialog is open, so the drive is still in the list and the
                // failure comes with the copy itself.
                QVERIFY(QDir(drive).removeRecursively());
                // The failed copy logs a warning with this beginning. Announcing it keeps the log
                // quiet, and the test fails if the warning does not come.
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Export: "_s));
                h.button("Z_ExportDatOK_Btn")->click();
                break;
            case Target::Cancel:
                // Escape is sent to the dialog itself; the cancel button is tried in
                // commandThroughTheDialog.
                QTest::keyClick(&h.dialog, Qt::Key_Escape);
                break;
            }
        });
        const bool done = h.dialog.exportuj(h.precinct.context());

        QVERIFY(!h.dialog.isVisible());
        // Read after the export, so the copies below are compared with the precinct's file as it
        // is now.
        const QByteArray source =
            readWholeFile(h.precinct.dirs().dataDir + kFile, kv::kMaxAnyFileSize);
        // Checked for each target, though it is the link on the drive that could have changed this
        // file.
        QCOMPARE(readWholeFile(voting, kv::kMaxAnyFileSize), votingBefore);
        switch (target) {
        case Target::ExportFolderLink:
            QVERIFY(!done);
            QVERIFY(h.reports.isEmpty());
            // One box and no report: a refused export must not also announce a success.
            QCOMPARE(h.messages.calls.size(), 1);
            QVERIFY2(h.messages.calls[0].text.startsWith(u"Export se nepovedl.\r\r"_s) &&
                         h.messages.calls[0].text.contains(u"odkaz"_s),
                     qPrintable(h.messages.calls[0].text));
            QVERIFY(QDir(elsewhere.path()).isEmpty());
            break;
        case Target::LinkOnDrive:
            QVERIFY(done);
            // The link was replaced by a real file, and the next line checks that this file holds
            // the exported data.
            QVERIFY(!QFileInfo(drive + u'/' + kFile).isSymLink());
            QCOMPARE(readWholeFile(drive + u'/' + kFile, kv::kMaxAnyFileSize), source);
            QVERIFY(h.messages.calls.isEmpty());
            break;
        case Target::Drive:
            QVERIFY(done);
            QCOMPARE(readWholeFile(drive + u'/' + kFile, kv::kMaxAnyFileSize), source);
            QCOMPARE(h.reports.size(), 1);
            QCOMPARE(h.reports[0].title, u"Export dat na vyjímatelné zařízení proveden."_s);
            // The text adds a slash to the mount point, while the report's own field below carries
            // the path without it, in the form the drives use.
            QCOMPARE(h.reports[0].body, u"Soubor "_s + kFile +
                                            u"\rje uložen na vyjímatelné zařízení v jednotce "_s +
                                            drive + u"/."_s + kPredat);
            QCOMPARE(h.reports[0].mountPoint, drive);
            QVERIFY(h.messages.calls.isEmpty());
            break;
        case Target::HardDisk:
            QVERIFY(done);
            QCOMPARE(readWholeFile(exportDir + kFile, kv::kMaxAnyFileSize), source);
            QCOMPARE(h.reports.size(), 1);
            QCOMPARE(h.reports[0].title, u"Export dat na pevný disk proveden."_s);
            QCOMPARE(h.reports[0].body, u"Soubor "_s + kFile + u"\rje uložen v adresáři "_s +
                                            h.precinct.dirs().programDir +
                                            u"Export.\rVe správci souborů jej překopírujte na "
                                            u"USB disk."_s +
                                            kPredat);
            QVERIFY(h.reports[0].mountPoint.isEmpty()); // no removal for the hard disk
            QVERIFY(h.messages.calls.isEmpty());
            break;
        case Target::VanishedDrive:
            QVERIFY(!done);
            QVERIFY(h.reports.isEmpty());
            QCOMPARE(h.messages.calls.size(), 1);
            QCOMPARE(h.messages.calls[0].kind, FakeMessages::Kind::Plain);
            // The plain fact, then the reason with the file.
            QVERIFY(h.messages.calls[0].text.startsWith(u"Export se nepovedl.\r\r"_s));
            QVERIFY2(h.messages.calls[0].text.contains(kFile),
                     qPrintable(h.messages.calls[0].text));
            break;
        case Target::Cancel:
            QVERIFY(!done);
            QVERIFY(h.reports.isEmpty());
            // The cancel ends with a word: nothing was exported or printed.
            QCOMPARE(h.messages.calls.size(), 1);
            QCOMPARE(h.messages.calls[0].caption, u"Export dat"_s);
            QCOMPARE(h.messages.calls[0].text,
                     u"Export byl zrušen: data nebyla exportována a zápis nebyl vytištěn."_s);
            // Escape must leave no file behind on the drive that was chosen in the list.
            QVERIFY(!QFile::exists(drive + u'/' + kFile));
            break;
        }
    }

    // The removal button: shown only while a drive export's result is open,
    // and the dialog stays open whatever the removal comes to.
    void removal_data() {
        QTest::addColumn<int>("busyAttempts");
        QTest::addColumn<QString>("releaseError");
        QTest::addColumn<int>("kind"); // FakeMessages::Kind
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text"); // "%1": the mount point
        QTest::addColumn<int>("waits");
        // Three busy attempts mean three pauses, and the fourth attempt succeeds.
        QTest::newRow("removed after a busy while")
            << 3 << QString() << int(FakeMessages::Kind::Plain) << QString()
            << u"Odebrán vyjímatelný disk %1.\rUSB disk nyní můžete vytáhnout."_s << 3;
        // The removal gives up after 20 attempts. There are 19 pauses because none follows the
        // last attempt.
        QTest::newRow("stays busy") << 20 << QString() << int(FakeMessages::Kind::Plain)
                                    << QString() << u"Odebrání se nepovedlo."_s << 19;
        // The disk is not busy, so there is no pause, but releasing it fails. The reason is shown
        // word for word in a warning box instead of the plain one.
        QTest::newRow("power-off fails")
            << 0 << u"Zařízení nelze vypnout."_s << int(FakeMessages::Kind::Warning) << u"Chyba"_s
            << u"Zařízení nelze vypnout."_s << 0;
    }
    void removal() {
        QFETCH(int, busyAttempts);
        QFETCH(QString, releaseError);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, waits);

        // While the removal waits for a busy disk the cursor says so.
        bool busyCursorWhileWaiting = true;
        // Replaces the pause between attempts: zero length keeps the test fast, and the function
        // called in its place looks at the cursor.
        FakeDrives drives(platform::UnmountPause{std::chrono::milliseconds(0), [&](auto) {
                                                     const QCursor* c =
                                                         QGuiApplication::overrideCursor();
                                                     // Combined with &=, so one pause without the wait
                                                     // cursor is enough to fail the test. With no pauses
                                                     // the value stays true.
                                                     busyCursorWhileWaiting &=
                                                         c && c->shape() == Qt::WaitCursor;
                                                 }});
        FakeMessages messages;
        const QString drive = drives.addDrive();
        drives.drive(drive).busyAttempts = busyAttempts;
        drives.drive(drive).releaseError = releaseError;

        TZ_infoE_F dialog;
        QPushButton* odebrat = dialog.findChild<QPushButton*>(u"Odebrat_Btn"_s);
        QCOMPARE(odebrat->toolTip(), u"Bezpečně odebrat USB disk"_s);
        // Starts as false, so a timer that never ran would fail the test instead of passing
        // unnoticed.
        bool shownWhileOpen = false;
        // showExportResult blocks until the dialog closes, so the click and the checks have to run
        // from inside its event loop.
        QTimer::singleShot(0, &dialog, [&] {
            shownWhileOpen = odebrat->isVisible();
            odebrat->click();
            QVERIFY(dialog.isVisible());
            QVERIFY(!QGuiApplication::overrideCursor()); // the busy cursor is gone again
            // Nothing else closes the dialog; without this the call below would not return.
            dialog.accept();
        });
        dialog.showExportResult(u"Export dat na vyjímatelné zařízení proveden."_s, u"..."_s, drives,
                                messages, drive);

        QVERIFY(shownWhileOpen);
        // The button must not stay for the next use of the dialog, which may have nothing to
        // remove.
        QVERIFY(odebrat->isHidden());
        // One click makes one request, however many attempts follow and however they end.
        QCOMPARE(drives.removalRequests, QStringList{drive});
        QCOMPARE(drives.waits, waits);
        QVERIFY(busyCursorWhileWaiting);
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(int(messages.calls[0].kind), kind);
        QCOMPARE(messages.calls[0].caption, caption);
        // Works on a copy, as replace changes the string in place. Rows without "%1" are compared
        // as they are.
        QCOMPARE(messages.calls[0].text, QString(text).replace(u"%1"_s, drive));
    }

    // By keyboard: after a drive export the labelled removal button has the
    // focus, so Enter removes the disk and the next Enter goes on with OK. A
    // disk passed over with Tab is offered again after the print, unless it
    // is gone by then.
    void removalByKeyboard_data() {
        QTest::addColumn<bool>("skipFirst");
        QTest::addColumn<bool>("pulledOut"); // taken out before the print ended
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("removals");
        const QString result = u"Export dat na vyjímatelné zařízení proveden."_s;
        // The disk is removed in the first dialog, so the later offers open nothing and one title
        // is seen.
        QTest::newRow("Enter removes at once") << false << false << QStringList{result} << 1;
        QTest::newRow("passed over, offered after the print")
            << true << false << QStringList{result, u"USB disk je stále připojen."_s} << 1;
        // The second offer is dropped because the drive is no longer there, which leaves one title
        // and no removal.
        QTest::newRow("passed over, pulled out meanwhile")
            << true << true << QStringList{result} << 0;
    }
    void removalByKeyboard() {
        QFETCH(bool, skipFirst);
        QFETCH(bool, pulledOut);
        QFETCH(QStringList, titles);
        QFETCH(int, removals);
        FakeDrives drives;
        FakeMessages messages;
        const QString drive = drives.addDrive();
        TZ_infoE_F dialog;
        QPushButton* odebrat = dialog.findChild<QPushButton*>(u"Odebrat_Btn"_s);
        QCOMPARE(odebrat->text(), u"&Bezpečně odebrat USB disk"_s);

        QStringList shown;
        QList<bool> removalFocused;
        // A repeating timer, because the dialog may open a second time for the offer after the
        // print and needs its keys then too.
        QTimer keys;
        keys.setInterval(20);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            // Acts only while this dialog is in front. The limit on recorded titles stops the keys
            // if the dialog keeps coming back.
            if (QApplication::activeModalWidget() != &dialog || shown.size() > 3)
                return;
            shown << dialog.titleText();
            // Noted before any key is pressed, since the first key already moves the focus.
            removalFocused << (dialog.focusWidget() == odebrat);
            // Only the first showing is passed over; the second must end with the removal.
            const bool skip = skipFirst && shown.size() == 1;
            if (skip)
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            else
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            QVERIFY(dialog.isVisible()); // the removal never closes the dialog
            // After a removal the button disappears; when passed over with Tab it has to stay.
            QVERIFY(odebrat->isHidden() || skip);
            // Both ways lead to OK: Tab moves there, and after a removal the focus goes there by
            // itself.
            QCOMPARE(dialog.focusWidget()->objectName(), u"OK_Btn"_s);
            // This second Enter presses OK and closes the dialog, so one tick of the timer handles
            // one showing.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
        keys.start();
        dialog.showExportResult(u"Export dat na vyjímatelné zařízení proveden."_s, u"..."_s, drives,
                                messages, drive);
        if (pulledOut)
            drives.drive(drive).removed = true;       // the desktop lists it no more
        dialog.offerPendingRemoval(drives, messages); // the record has printed meanwhile
        dialog.offerPendingRemoval(drives, messages); // offered once only
        keys.stop();

        QCOMPARE(shown, titles);
        // In each showing the removal button must have had the focus from the start, hence one
        // true for each title.
        QCOMPARE(removalFocused, QList<bool>(titles.size(), true));
        QCOMPARE(drives.removalRequests.size(), removals);
        // Each removal ends with exactly one message; a disk that was passed over or pulled out
        // brings none.
        QCOMPARE(messages.calls.size(), removals);
        if (removals)
            QCOMPARE(messages.calls[0].text, TZ_infoE_F::removedText(drive));
    }

    void noRemovalAfterAHardDiskExport() {
        FakeDrives drives;
        FakeMessages messages;
        TZ_infoE_F dialog;
        QPushButton* odebrat = dialog.findChild<QPushButton*>(u"Odebrat_Btn"_s);
        // Starts as true, the value that fails, so the test also notices a timer that never ran.
        bool shownWhileOpen = true;
        QTimer::singleShot(0, &dialog, [&] {
            shownWhileOpen = odebrat->isVisible();
            dialog.accept();
        });
        // The empty mount point at the end says that there is no disk to remove.
        dialog.showExportResult(u"Export dat na pevný disk proveden."_s, u"..."_s, drives, messages,
                                {});
        QVERIFY(!shownWhileOpen);
    }

    // The command with the real export dialog: after a copy the station is
    // marked exported and the record prints; after a failed copy or a
    // cancel nothing prints and the flag stays.
    void commandThroughTheDialog_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("stav");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("plain");
        // "result" stands between the instructions and the copies, because the dialog reports a
        // successful copy before the command goes on.
        const QStringList whole{u"inform"_s,  u"result"_s,  u"copies"_s,
                                u"print 3"_s, u"preview"_s, u"offer removal"_s};
        QTest::newRow("drive") << Target::Drive << "A" << whole << QStringList{};
        QTest::newRow("hard disk") << Target::HardDisk << "A" << whole << QStringList{};
        // The command ends after the failed copy: no result, no copies, no print, and the flag
        // stays "N".
        QTest::newRow("failed copy") << Target::VanishedDrive << "N" << QStringList{u"inform"_s}
                                     << QStringList{u"Export se nepovedl."_s};
        QTest::newRow("cancel")
            << Target::Cancel << "N" << QStringList{u"inform"_s}
            << QStringList{u"Export byl zrušen: data nebyla exportována a zápis nebyl vytištěn."_s};
    }
    void commandThroughTheDialog() {
        QFETCH(Target, target);
        QFETCH(QString, stav);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, plain);

        DemoPrecinct precinct;
        // Leaves the flag at "N", so an "A" at the end can come only from the command.
        confirm(precinct);
        FakeDrives drives;
        const QString drive = drives.addDrive();
        FakeMessages messages;
        test::FakeClock clock;
        test::FakeRandom random;

        QStringList ran;
        // The record goes to a PDF printer: one job per copy, each followed.
        QTemporaryDir out;
        const QString pdf = out.filePath(u"zapis.pdf"_s);
        printing::PrinterSettings printer;
        printer.printToPdfFile(pdf);
        CountingFollower follower;
        // Writes into the same list as the services below, so the place of the report among the
        // steps is checked too.
        TZ_ExportDat_F dialog(drives, messages, precinct.dirs().programDir,
                              [&](const ExportReport&) { ran << u"result"_s; });
        shell::SessionCommands commands = test::notingCommands();
        commands.exportAndPrint = shell::exportCommand({
            .inform = [&](QWidget*, const QString&, const QString&,
                          const QString&) { ran << u"inform"_s; },
            .exportData = [&](QWidget*,
                              const PrecinctContext& ctx) { return dialog.exportuj(ctx); },
            .askCopies =
                [&](QWidget*) {
                    ran << u"copies"_s;
                    return 3;
                },
            .printRecordDirect =
                [&](const shell::TallySession& session, int n) {
                    ran << u"print "_s + QString::number(n);
                    const printing::Document record = shell::buildRecord(session);
                    // Prints from page 1 to the last page of the record, in as many copies as were
                    // asked for.
                    printing::printDocument(record, printer, n, 1, int(record.pages.size()),
                                            &follower);
                },
            .previewRecord = [&](const shell::TallySession&) { ran << u"preview"_s; },
            .offerRemoval = [&](QWidget*) { ran << u"offer removal"_s; },
        });
        shell::TallySession s(precinct.dirs(), messages, clock, random, commands);
        s.start();
        // The instructions are just noted and open no window, so the first event loop the timer
        // can fire in is the export dialog's.
        QTimer::singleShot(0, &dialog, [&] {
            auto* combo = dialog.findChild<QComboBox*>(u"Z_SeznZar_CB"_s);
            auto* ok = dialog.findChild<QPushButton*>(u"Z_ExportDatOK_Btn"_s);
            if (target == Target::HardDisk)
                combo->setCurrentIndex(combo->count() - 1);
            if (target == Target::VanishedDrive) {
                // Removed after the list was filled, so the dialog still offers the drive and the
                // copy fails.
                QVERIFY(QDir(drive).removeRecursively());
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Export: "_s));
            }
            if (target == Target::Cancel)
                dialog.findChild<QPushButton*>(u"Z_ExportDatZrus_Btn"_s)->click();
            else
                ok->click();
        });

        s.commandExportTisk(nullptr);

        QCOMPARE(ran, calls);
        QCOMPARE(precinct.stav(), stav);
        const bool printed = calls.contains(u"print 3"_s);
        // One job for each of the three copies, or none at all when the export did not succeed.
        QCOMPARE(follower.titles, printed ? QStringList(3, u"KVT2.pdf"_s) : QStringList());
        if (printed) {
            const QStringList pages = test::splitPdfPages(test::pdfFileText(pdf));
            QVERIFY(pages.isEmpty() || pages.size() == 4); // empty: no pdftotext
        }
        // Each box's first paragraph (a failed copy adds the reason after it).
        QStringList plainShown;
        // Cuts the text at the first empty line, so "Export se nepovedl." can be compared without
        // the reason, which depends on the system.
        for (const FakeMessages::Call& c : messages.calls)
            plainShown << c.text.section(u"\r\r"_s, 0, 0);
        QCOMPARE(plainShown, plain);
    }
    // Election night by keyboard: on a confirmed precinct F4 runs to its end
    // with nothing but Enter, through the real dialogs: the instructions, the
    // export dialog (Enter in the list reaches "Uložit", Enter saves), the
    // result (Enter removes the USB disk, Enter goes on), the copies (Enter,
    // Enter: the 2 offered), the print, and the
    // preview, which Enter closes and which says what was sent.
    void wholeCommandByEnter() {
        DemoPrecinct precinct;
        confirm(precinct);
        FakeDrives drives;
        const QString drive = drives.addDrive();
        FakeMessages messages;
        test::FakeClock clock;
        test::FakeRandom random;

        QTemporaryDir out;
        printing::PrinterSettings printer;
        printer.printToPdfFile(out.filePath(u"zapis.pdf"_s));
        CountingFollower follower;
        // One dialog serves the instructions, the result and the later offer. The offer relies on
        // it, since the dialog itself remembers whether the disk was passed over.
        shell::TZ_infoE_F notice;
        TZ_ExportDat_F dialog(
            drives, messages, precinct.dirs().programDir, [&](const ExportReport& r) {
                // Opens the result while exportuj is still running, so the command goes on to the
                // copies only after this dialog has closed.
                notice.showExportResult(r.title, r.body, drives, messages, r.mountPoint);
            });
        shell::TZ_PocetKopii_F copiesDialog;
        printing::TpreviewF preview(printer, messages);
        // Carries the sentence returned by the print over to the preview, which shows it as its
        // status.
        QString sent;
        QString shownNotice;
        shell::SessionCommands commands = test::notingCommands();
        commands.exportAndPrint = shell::exportCommand({
            .inform = [&](QWidget*, const QString& caption, const QString& title,
                          const QString& body) { notice.showModal(caption, title, body); },
            .exportData = [&](QWidget*,
                              const PrecinctContext& ctx) { return dialog.exportuj(ctx); },
            .askCopies =
                [&](QWidget*) {
                    copiesDialog.exec();
                    // Read after the dialog has closed, so it is the number the user confirmed.
                    return copiesDialog.pocetKopii();
                },
            .printRecordDirect =
                [&](const shell::TallySession& session, int n) {
                    const printing::Document record = shell::buildRecord(session);
                    sent = printing::printDocument(record, printer, n, 1, int(record.pages.size()),
                                                   &follower);
                },
            .previewRecord =
                [&](const shell::TallySession& session) {
                    preview.showModal(shell::buildRecord(session), sent);
                    // Copied while the preview still holds this text, for the check after the
                    // command has ended.
                    shownNotice = preview.statusText();
                },
            .offerRemoval = [&](QWidget*) { notice.offerPendingRemoval(drives, messages); },
        });
        shell::TallySession s(precinct.dirs(), messages, clock, random, commands);
        s.start();

        // Enter, pressed where the focus is, whatever window is up.
        QStringList windows;
        QTimer enter;
        enter.setInterval(30);
        QObject::connect(&enter, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Between two dialogs there is no modal window and the tick does nothing. The limit
            // stops the keys if windows keep opening in turn.
            if (!modal || windows.size() > 40)
                return;
            // Several ticks may fall into one window, so a title is added only when it differs
            // from the last one.
            if (windows.isEmpty() || windows.last() != modal->windowTitle())
                windows << modal->windowTitle();
            // A window without a focused widget gets the key itself, so it cannot hold up the run.
            QWidget* focus = modal->focusWidget() ? modal->focusWidget() : modal;
            // Posted: the key opens the next window's own event loop, and
            // the timer must go on meanwhile.
            QCoreApplication::postEvent(
                focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            // Qt takes over posted events and deletes them after delivery, so nothing is freed
            // here. The release is queued after its press to keep the order of a real keystroke.
            QCoreApplication::postEvent(
                focus, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
        });
        enter.start();
        // Returns only after the last dialog has closed; until then the timer is the only user.
        s.commandExportTisk(nullptr);
        enter.stop();

        QCOMPARE(precinct.stav(), u"A"_s);
        QVERIFY(QFileInfo::exists(drive + u'/' + kFile));
        // Two jobs for the two copies that the dialog offers and Enter accepts unchanged.
        QCOMPARE(follower.titles, QStringList(2, u"KVT2.pdf"_s));
        // The page count is left open; both Czech plural forms are accepted, "strany" for 2 to 4
        // pages and "stran" from 5 on.
        QVERIFY2(shownNotice.startsWith(u"Odesláno na tiskárnu "_s) &&
                     (shownNotice.endsWith(u" stran, 2 kopie"_s) ||
                      shownNotice.endsWith(u" strany, 2 kopie"_s)),
                 qPrintable(shownNotice));
        // The first and the third title are the same dialog, once with the instructions and once
        // with the result. No further notice follows the preview, because the disk is already
        // removed.
        QCOMPARE(windows,
                 (QStringList{u"Export dat a tisk zápisu"_s, u"Export dat"_s,
                              u"Export dat a tisk zápisu"_s, u"Tisk zápisu"_s, u"Preview"_s}));
        // The first Enter on the result removed the disk; the next went on.
        QCOMPARE(drives.removalRequests, QStringList{drive});
        // The only box of the whole run is the one about the removed disk, so a clean export
        // brings no other message.
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].text, TZ_infoE_F::removedText(drive));
    }
};

// Creates the application object that the widgets need, then runs the private slots as tests.
QTEST_MAIN(TestExportDialog)
#include "tst_exportdialog.moc"
