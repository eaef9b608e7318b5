// A long day at the precinct: the entry form's save, the check command and
// the export, round after round on one precinct, wired as the program wires
// them. Memory (resident set) and open handles must not grow, and every
// file must be the same after the last round as after the first: with the
// clock and the random source held still, a round writes identical bytes
// (nothing in these commands writes the event log, which would grow).
//
// KV_SOAK_ROUNDS sets the number of rounds (10,000 unless set; about three
// minutes on two cores); scripts/soak [ROUNDS] builds and runs it alone.

#include "entry/entryform.h"
#include "entry/entryhost.h"
#include "shell/exportcommand.h"
#include "shell/session.h"
#include "storage/exportfile.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"
#include "support/filesnapshot.h"
#include "support/sessioncommands.h"
#include "support/typing.h"
#include "testutil_precinct.h"
#include "ui/guard.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;

namespace {

constexpr int kDefaultRounds = 10000;
// What may come on top of the first round's pages: the allocator's noise,
// and Qt's own: closing a dialog with accept() (QDialog::done) keeps
// some 100-160 bytes per close with Qt 6.4 on the offscreen platform,
// a bare QDialog as much as this form.
constexpr qint64 kRssMarginKb = 4 * 1024;

int roundsToRun() {
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("KV_SOAK_ROUNDS", &ok);
    return ok && rounds > 0 ? rounds : kDefaultRounds;
}

qint64 residentKb() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

qsizetype openHandles() {
    return QDir(u"/proc/self/fd"_s)
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoPrecinct> m_precinct;
    FakeMessages m_messages;
    FakeClock m_clock;
    FakeRandom m_random{4242};
    std::unique_ptr<shell::TallySession> m_session;
    std::unique_ptr<EntryHost> m_host;
    std::unique_ptr<TR_Vstupni_Form> m_form;

    // The entry form's save (F2, the export offered declined), the menu's
    // check command, then the export to the program's Export folder.
    bool round() {
        m_messages.calls.clear();
        if (!m_form->FormShow(nullptr) || !showActive(m_form.get()))
            return false;
        m_messages.answers.enqueue(false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        if (m_form->isVisible())
            return false;

        m_session->commandKontroly();
        m_session->commandExportTisk(nullptr, Vybrano::ExportKontroly);
        QCoreApplication::processEvents();

        // The only box: the export offered after saving, declined.
        return m_messages.calls.size() == 1 && m_messages.answers.isEmpty() &&
               m_messages.calls.last().kind == FakeMessages::Kind::Question &&
               m_session->station().Stav.text() == "A"_L1;
    }

private slots:
    void initTestCase() {
        // The precinct in memory where there is /dev/shm: otherwise the
        // rounds measure the disk's syncs.
        if (QFileInfo(u"/dev/shm"_s).isWritable())
            qputenv("TMPDIR", "/dev/shm");
        m_precinct = std::make_unique<DemoPrecinct>();
        QVERIFY(m_precinct->isValid());
        m_precinct->storeRecord(false);

        const shell::StartupDirs& dirs = m_precinct->dirs();
        // As the export dialog does for the hard disk: the program's folder;
        // the record goes nowhere.
        shell::SessionCommands commands = test::notingCommands();
        commands.exportAndPrint = shell::exportCommand({
            .inform = [](QWidget*, const QString&, const QString&, const QString&) {},
            .exportData =
                [dirs](QWidget*, const PrecinctContext& ctx) {
                    const QString target = dirs.programDir + u"Export/"_s;
                    QDir().mkpath(target);
                    return KopirujVysledky(ctx.dataDir, target, ctx.obec, ResultsKind::Confirmed,
                                           ctx.okrsek)
                        .ok();
                },
            .askCopies = [](QWidget*) { return 1; },
            .printRecordDirect = [](const shell::TallySession&, int) {},
            .previewRecord = [](const shell::TallySession&) {},
            .offerRemoval = [](QWidget*) {},
        });
        m_session = std::make_unique<shell::TallySession>(dirs, m_messages, m_clock, m_random,
                                                          std::move(commands));
        m_session->start();
        shell::TallySession& session = *m_session;
        const PrecinctRecords records = session.records();
        m_host = std::make_unique<EntryHost>(EntryHost{
            .vysledky = records.vysledky,
            .hlasovani = records.hlasovani,
            .komise = records.komise,
            .messages = m_messages,
            .programDir = dirs.programDir,
            .dataDir = dirs.dataDir,
            .station = [&session] { return session.station(); },
            .procDopoctiTS = [&session] { session.ProcDopoctiTS(); },
            .setStav = [&session](const QString& stav) { session.setStav(stav); },
            .kontroly =
                [&session](Vybrano vybrano) {
                    session.Kontroly(vybrano);
                    return session.KontrolyOK();
                },
            .exportTisk = [] {},
            .guard =
                [this](const std::function<void()>& body) {
                    return ui::runGuarded(m_messages, body);
                },
            .textChyby =
                [&session](int code) { return session.cisChyb()->NajdiChybu(code).ZkrText.text(); },
            .mainCaption = u"Tallydesk"_s,
        });
        m_form = std::make_unique<TR_Vstupni_Form>(*m_host);
        m_form->setBeeper([] {});
    }

    void cleanupTestCase() {
        m_form.reset();
        m_session.reset();
    }

    void roundsLeaveNoTrace() {
        const int rounds = roundsToRun();
        const QString root = QFileInfo(m_precinct->dirs().programDir).absolutePath();

        QVERIFY2(round(), "the warm-up round failed");
        const QMap<QString, QByteArray> afterFirst = fileContents(root);
        const qint64 rssStart = residentKb();
        const qsizetype fdStart = openHandles();

        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= rounds; ++i) {
            if (!round())
                QFAIL(qPrintable(u"round %1 failed: %2"_s.arg(i).arg(
                    m_messages.calls.isEmpty() ? QString() : m_messages.calls.first().text)));
        }
        const qint64 ms = timer.elapsed();
        const qint64 rssEnd = residentKb();
        const qsizetype fdEnd = openHandles();

        qInfo("soak: %d rounds in %.1f s (%.2f ms a round); RSS %lld kB -> %lld kB (%+lld kB); "
              "open handles %lld -> %lld",
              rounds, ms / 1000.0, double(ms) / rounds, rssStart, rssEnd, rssEnd - rssStart,
              qlonglong(fdStart), qlonglong(fdEnd));
        QCOMPARE(fdEnd, fdStart);
        QVERIFY2(rssEnd - rssStart <= kRssMarginKb,
                 qPrintable(u"resident set grew by %1 kB"_s.arg(rssEnd - rssStart)));
        QCOMPARE(fileContents(root), afterFirst);
    }
};

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
