// The menu's check command and the export to a USB disk on a disk that
// refuses a write, at every step of each: the user is told in Czech which
// file (through the program's guard or the export dialog's message), the
// files stay as they were or as the command writes them, and the same
// command succeeds once the disk is back.

#include "shell/exportdialog.h"
#include "shell/session.h"
#include "support/fakeclock.h"
#include "support/fakedrives.h"
#include "support/fakemessages.h"
#include "support/faultinjection.h"
#include "support/filesnapshot.h"
#include "support/sessioncommands.h"
#include "testutil_precinct.h"
#include "ui/guard.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace kv;
using namespace kv::test;

namespace {

enum class Command { Check, Export };

// The command as the user starts it; what the boxes said.
struct Harness {
    DemoPrecinct precinct;
    FakeDrives drives;
    FakeMessages messages;
    FakeClock clock;
    FakeRandom random{4242};
    shell::TallySession session{precinct.dirs(), messages, clock, random, notingCommands()};
    shell::TZ_ExportDat_F dialog{drives, messages, precinct.dirs().programDir,
                                 [](const shell::ExportReport&) {}};
    QString drive = drives.addDrive();

    // The folder the command writes into.
    QString folder(Command command) const {
        return command == Command::Check ? precinct.dirs().dataDir : drive;
    }

    void run(Command command) {
        if (command == Command::Check) {
            ui::runGuarded(messages, [this] { session.commandKontroly(); });
            return;
        }
        // The first item is the USB disk.
        QTimer::singleShot(0, &dialog, [this] {
            dialog.findChild<QPushButton*>(u"Z_ExportDatOK_Btn"_s)->click();
        });
        dialog.exportuj(precinct.context());
    }
};

} // namespace

Q_DECLARE_METATYPE(Command)

class TestCommandFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QFileInfo(u"/dev/shm"_s).isWritable())
            qputenv("TMPDIR", "/dev/shm");
    }

    void refusedAtEveryStep_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("error");
        for (const auto& [name, command] : {std::pair{"check command", Command::Check},
                                            {"export to a USB disk", Command::Export}}) {
            for (const FaultKind& fault : kFaultKinds)
                QTest::addRow("%s, %s", name, fault.name) << command << fault.error;
        }
    }

    void refusedAtEveryStep() {
        QFETCH(Command, command);
        QFETCH(int, error);
        Harness h;
        QVERIFY(h.precinct.isValid());
        h.precinct.storeRecord(false);
        if (command == Command::Export) {
            h.precinct.checkStored();
            // An earlier export of other data on the disk.
            QFile earlier(h.drive + u"/OE999999.00999"_s);
            QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("older export") > 0);
        }
        h.session.start();
        const QString dir = h.folder(command);

        const SaveRecord record = recordSave(dir, [&] { h.run(command); });
        QVERIFY2(h.messages.calls.isEmpty(),
                 qPrintable(h.messages.calls.isEmpty() ? QString() : h.messages.calls[0].text));
        QVERIFY(record.steps > 0);
        QVERIFY(record.after != record.before);

        for (int k = 1; k <= record.steps; ++k) {
            restoreContents(dir, record.before);
            h.messages.calls.clear();
            if (command == Command::Export)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Export: "_s));
            {
                FailingStep failing(k, error);
                h.run(command);
            }
            const QString where =
                u" at step %1 of %2 (%3)"_s.arg(k).arg(record.steps).arg(FailingStep::failedPath());
            QVERIFY2(h.messages.calls.size() == 1, qPrintable(u"no single message"_s + where));
            const QString text = h.messages.calls[0].text;
            QVERIFY2(text.contains(platform::describeErrno(error)), qPrintable(text + where));
            // The file concerned is named; the export's message names the
            // export file after the plain fact.
            QString named;
            if (command == Command::Check) {
                named = text.mid(text.lastIndexOf(u": "_s) + 2);
            } else {
                QVERIFY2(text.startsWith(u"Export se nepovedl.\r\r"_s), qPrintable(text + where));
                named = h.drive + u"/OE999999.00999"_s;
            }
            QVERIFY2(text.contains(QFileInfo(named).fileName()), qPrintable(text + where));
            QVERIFY2(named.startsWith(dir), qPrintable(text + where));
            const QString damage =
                damageAfterRefusal(record, k, fileContents(dir), QDir(dir).relativeFilePath(named),
                                   command == Command::Export);
            QVERIFY2(damage.isEmpty(), qPrintable(damage + where));

            // The disk back, the command goes through.
            h.messages.calls.clear();
            h.run(command);
            QVERIFY2(h.messages.calls.isEmpty(), qPrintable(u"second run refused"_s + where));
            QVERIFY2(fileContents(dir) == record.after,
                     qPrintable(u"second run differs"_s + where));
        }
    }
};

QTEST_MAIN(TestCommandFaults)
#include "tst_commandfaults.moc"
