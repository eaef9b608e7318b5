// The entry form's save on a disk that refuses it: whichever step of the
// save fails (the working files, the station record's state, the check
// run's store), the user is told in Czech which file could not be written,
// the files stay as they were or as the save writes them, the form stays
// open, and saving again once the disk is back succeeds.

#include "entry/entryform.h"
#include "entry/entryrecords.h"
#include "support/faultinjection.h"
#include "support/filesnapshot.h"
#include "testutil_entry.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;

namespace {

// A clean record with section III complete, stored as a page change would
// (the party's line complete, as ticking it makes it).
void storeCleanRecord(EntryFixture& fx) {
    TVysledky v;
    demoHeader(v);
    zaskrtniStranu(v, 1, true);
    v.Strana[1].PocHl = 440;
    ZapisVysledky(fx.context(), ResultsKind::Saved, v);
    storeCommission(fx);
}

// Saves with F2 and declines the export offered afterwards.
void saveWithF2(EntryFixture& fx) {
    fx.messages.answers.clear();
    fx.messages.answers.enqueue(false);
    press(Qt::Key_F2);
}

QList<FakeMessages::Call> warnings(const FakeMessages& messages) {
    QList<FakeMessages::Call> out;
    for (const FakeMessages::Call& call : messages.calls) {
        if (call.kind == FakeMessages::Kind::Warning)
            out << call;
    }
    return out;
}

} // namespace

class TestVstupSaveFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The precinct in memory where there is /dev/shm: the cases sync
        // a few hundred times.
        if (QFileInfo(u"/dev/shm"_s).isWritable())
            qputenv("TMPDIR", "/dev/shm");
    }

    void refusedAtEveryStep_data() {
        QTest::addColumn<int>("error");
        for (const FaultKind& fault : kFaultKinds)
            QTest::newRow(fault.name) << fault.error;
    }

    void refusedAtEveryStep() {
        QFETCH(int, error);
        EntryFixture fx;
        QVERIFY(fx.isValid());
        storeCleanRecord(fx);
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);

        // The save undisturbed: its steps and the states it goes through.
        QVERIFY(fx.showForm());
        const SaveRecord record = recordSave(fx.dataDir, [&] { saveWithF2(fx); });
        const int steps = record.steps;
        QVERIFY(!form.isVisible());
        QVERIFY(warnings(fx.messages).isEmpty());
        QVERIFY(fx.hasResults(ResultsKind::Confirmed));

        for (int k = 1; k <= steps; ++k) {
            restoreContents(fx.dataDir, record.before);
            fx.messages.calls.clear();
            QVERIFY(fx.showForm());
            {
                FailingStep failing(k, error);
                saveWithF2(fx);
            }
            const QString where =
                u" at step %1 of %2 (%3)"_s.arg(k).arg(steps).arg(FailingStep::failedPath());

            const QList<FakeMessages::Call> shown = warnings(fx.messages);
            QVERIFY2(shown.size() == 1, qPrintable(u"no single warning"_s + where));
            const QString text = shown.first().text;
            QVERIFY2(text.contains(platform::describeErrno(error)), qPrintable(text + where));
            // The message ends with the file concerned, one of the precinct's.
            const QString named = text.mid(text.lastIndexOf(u": "_s) + 2);
            QVERIFY2(named.startsWith(fx.dataDir) && named.size() > fx.dataDir.size(),
                     qPrintable(text + where));
            const QString damage = damageAfterRefusal(record, k, fileContents(fx.dataDir),
                                                      QDir(fx.dataDir).relativeFilePath(named));
            QVERIFY2(damage.isEmpty(), qPrintable(damage + where));
            QVERIFY2(form.isVisible(), qPrintable(u"the form closed"_s + where));

            // The disk back, the same form saves.
            fx.messages.calls.clear();
            saveWithF2(fx);
            QVERIFY2(!form.isVisible(),
                     qPrintable(u"second save did not close the form"_s + where));
            QVERIFY2(warnings(fx.messages).isEmpty(), qPrintable(u"second save refused"_s + where));
            QVERIFY2(fileContents(fx.dataDir) == record.after,
                     qPrintable(u"second save differs"_s + where));
        }
    }
};

QTEST_MAIN(TestVstupSaveFaults)
#include "tst_vstup_savefaults.moc"
