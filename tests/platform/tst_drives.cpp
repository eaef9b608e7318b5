// The part of the removable drives that no drive service decides: the order
// and retries of a safe removal, the size of a mounted file system, the wait
// that keeps a window painted, and the fake the dialog tests stand on.

#include "platform/drives.h"
#include "support/fakedrives.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv::platform;
using Outcome = DriveRemovalResult::Outcome;

// Has to stand outside any namespace and before the first use of Outcome as a test data column.
Q_DECLARE_METATYPE(DriveRemovalResult::Outcome)

namespace {

// A step that answers from a script: 'B' busy, 'F' failed, 'D' done; done
// once the script is used up.
struct ScriptedStep {
    // Counts its own calls, so it has to be passed by std::ref: a copy would count for itself and
    // leave this one at 0. With "BBB" the calls 0 to 2 are busy and the fourth is done, which
    // makes 4 attempts.
    QString script;
    int calls = 0;
    DriveStepResult operator()() {
        const QChar c = calls < script.size() ? script.at(calls) : u'D';
        ++calls;
        if (c == u'B')
            return DriveStepResult::busy();
        if (c == u'F')
            return DriveStepResult::failed(u"chyba kroku"_s);
        return DriveStepResult::done();
    }
};

} // namespace

class TestDrives : public QObject {
    Q_OBJECT
private slots:
    void removeSafely_data() {
        QTest::addColumn<QStringList>("unmounts"); // one script per file system
        QTest::addColumn<QString>("release");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("attempts"); // unmount calls in all
        QTest::addColumn<int>("waits");
        QTest::addColumn<bool>("released");

        // The two lengths lie on either side of the limit of 20 attempts: after 19 busy answers
        // the twentieth attempt succeeds, after 20 the removal gives up.
        const QString busy19(19, u'B');
        const QString busy20(20, u'B');
        QTest::newRow("free at once")
            << QStringList{u""_s} << u"D"_s << Outcome::Removed << 1 << 0 << true;
        QTest::newRow("busy three times")
            << QStringList{u"BBB"_s} << u"D"_s << Outcome::Removed << 4 << 3 << true;
        QTest::newRow("free on the twentieth attempt")
            << QStringList{busy19} << u"D"_s << Outcome::Removed << 20 << 19 << true;
        // The D would be reached only by a twenty-first attempt, so a limit one too high shows as
        // Removed. There are 19 waits for 20 attempts, as none follows the last.
        QTest::newRow("stays busy")
            << QStringList{busy20 + u"D"_s} << u"D"_s << Outcome::NotRemoved << 20 << 19 << false;
        QTest::newRow("unmount fails, no retry")
            << QStringList{u"F"_s} << u"D"_s << Outcome::Failed << 1 << 0 << false;
        QTest::newRow("busy, then the unmount fails")
            << QStringList{u"BF"_s} << u"D"_s << Outcome::Failed << 2 << 1 << false;
        // One call for the first file system and three for the second make 4 attempts. The only
        // waits are the two after a busy answer, none between file systems.
        QTest::newRow("second file system busy a while")
            << QStringList{u""_s, u"BB"_s} << u"D"_s << Outcome::Removed << 4 << 2 << true;
        // 1 + 20 = 21 attempts: each file system has its own 20. A limit shared by both would stop
        // at 20 in all.
        QTest::newRow("second file system stays busy")
            << QStringList{u""_s, busy20} << u"D"_s << Outcome::NotRemoved << 21 << 19 << false;
        // The last column says that the release was called, not that it succeeded.
        QTest::newRow("power-off fails")
            << QStringList{u""_s} << u"F"_s << Outcome::Failed << 1 << 0 << true;
        // A busy release is not tried again: one call, no wait, and the drive counts as not
        // removed.
        QTest::newRow("busy again at power-off")
            << QStringList{u""_s} << u"B"_s << Outcome::NotRemoved << 1 << 0 << true;
    }
    void removeSafely() {
        QFETCH(QStringList, unmounts);
        QFETCH(QString, release);
        QFETCH(Outcome, outcome);

        // Filled completely before references to its elements are taken below, since a growing
        // vector moves its elements and would leave them dangling.
        std::vector<ScriptedStep> steps;
        for (const QString& s : unmounts)
            steps.push_back({s});
        QList<std::function<DriveStepResult()>> calls;
        for (ScriptedStep& s : steps)
            calls.append(std::ref(s));
        ScriptedStep releaseStep{release};
        int waits = 0;
        // Counts the pauses instead of sleeping. The 7 ms only have to arrive unchanged; with
        // another interval QCOMPARE leaves the lambda before the count.
        const UnmountPause pause{std::chrono::milliseconds(7), [&waits](auto interval) {
                                     QCOMPARE(interval, std::chrono::milliseconds(7));
                                     ++waits;
                                 }};

        // The full name is needed: inside the class, removeSafely alone means the test method.
        const DriveRemovalResult r =
            kv::platform::removeSafely(calls, std::ref(releaseStep), pause);
        QCOMPARE(r.outcome, outcome);
        // Only a failed step gives a text. Giving up on a busy drive leaves the error empty.
        QCOMPARE(r.error, outcome == Outcome::Failed ? u"chyba kroku"_s : QString());
        int attempts = 0;
        for (const ScriptedStep& s : steps)
            attempts += s.calls;
        QTEST(attempts, "attempts");
        QTEST(waits, "waits");
        QTEST(releaseStep.calls == 1, "released");
    }

    // The window behind a removal keeps being painted while it waits.
    void waitLetsEventsThrough() {
        // A zero timer fires only when an event loop runs, so a wait that merely slept would leave
        // this false.
        bool delivered = false;
        QTimer::singleShot(0, this, [&delivered] { delivered = true; });
        UnmountPause::waitKeepingEventsFlowing(std::chrono::milliseconds(20));
        QVERIFY(delivered);
    }

    void space() {
        QTemporaryDir dir;
        TZarExp mounted{dir.path()};
        readSpace(mounted);
        QVERIFY(mounted.Size > 0);
        QVERIFY(mounted.Free >= 0 && mounted.Free <= mounted.Size);

        for (const QString& unreadable : {dir.filePath(u"gone"_s), QString()}) {
            // Starts at 5 and 5, so that the -1 in both can come only from readSpace. An empty
            // path counts as unreadable too.
            TZarExp d{unreadable, 5, 5};
            readSpace(d);
            QCOMPARE(d.Size, -1);
            QCOMPARE(d.Free, -1);
        }
    }

    void onlyDrivesWithMediumAreOffered() {
        // A size of 0 is left out just like the -1 of an unreadable drive.
        const QList<TZarExp> offered =
            withMedium({{u"/media/a"_s, 100, 50}, {u"/media/b"_s, -1, -1}, {u"/media/c"_s, 0, 0}});
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.constFirst().Pozice, u"/media/a"_s);
    }

    // What the dialog tests rely on: real folders in order, a missing medium,
    // and removal with the real retry rule.
    void fake() {
        kv::test::FakeDrives drives;
        const QString a = drives.addDrive();
        const QString b = drives.addDrive();
        drives.drive(b).medium = false;
        QList<TZarExp> list = drives.NactiZarizeni();
        QCOMPARE(list.size(), 2);
        QVERIFY(list.at(0).Pozice < list.at(1).Pozice);
        // The entry is picked by its path, as the list is ordered by path and not by which drive
        // was added first.
        QCOMPARE(list.at(list.at(0).Pozice == b ? 0 : 1).Size, -1);
        QVERIFY(list.at(list.at(0).Pozice == a ? 0 : 1).Size > 0);

        QCOMPARE(drives.OdeberZarizeni(b).outcome, Outcome::NotRemoved);
        drives.drive(a).busyAttempts = kUnmountAttempts;
        QCOMPARE(drives.OdeberZarizeni(a).outcome, Outcome::NotRemoved);
        // The waits add up over all removals, so this also shows that the drive without a medium
        // was given up without waiting.
        QCOMPARE(drives.waits, kUnmountAttempts - 1);
        drives.drive(a).busyAttempts = 0;
        drives.drive(a).releaseError = u"vadné zařízení"_s;
        QCOMPARE(drives.OdeberZarizeni(a).error, u"vadné zařízení"_s);
        drives.drive(a).releaseError.clear();
        QVERIFY(drives.OdeberZarizeni(a).isRemoved());
        QCOMPARE(drives.NactiZarizeni().size(), 1);
        // Refused and failed removals are recorded as well, in the order of the calls.
        QCOMPARE(drives.removalRequests, (QStringList{b, a, a, a}));
    }
};

// A QCoreApplication is enough for the timer and the waiting; no display is needed.
QTEST_GUILESS_MAIN(TestDrives)
#include "tst_drives.moc"
