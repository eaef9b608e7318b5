// Every writer of a precinct's files against what a user, or bad luck, may
// leave under the name it writes or under its temporary and work names: a
// link to a document outside the data folder, a link to nowhere, a FIFO.
// Nothing outside the folder is ever written or created, no save waits at a
// FIFO, and a refusal is a Czech error naming the file.

#include "storage/eventlog.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/kverror.h"
#include "storage/precinctrecords.h"
#include "storage/secondentry.h"
#include "support/resultsrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kWhen(QDate(2024, 6, 8), QTime(22, 15, 30));
const PrecinctContext kCtx(const QString& dir) { return {dir, u"500011"_s, 1}; }

// The writers, each as a save of the program calls it.
void runWriter(const QString& writer, const QString& dir) {
    if (writer == "event log"_L1) {
        logSecondEntryOutcome(dir, 0, kWhen);
    } else if (writer == "voting record"_L1) {
        THlasovani h;
        ZapisHlasovani(dir, h);
    } else if (writer == "members"_L1) {
        TKomiseList komise;
        UlozClenyKomise(dir, u"3"_s, {u"Jana Nová"_s, u"Petr Malý"_s}, komise);
    } else {
        storeSavedResults(kCtx(dir), test::resultsRecord({.obec = 500011, .okrsek = 1}));
    }
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestWriters : public QObject {
    Q_OBJECT
private slots:
    void nothingOutsideNoWaitAtAFifo_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("name");     // where the obstacle is
        QTest::addColumn<QString>("obstacle"); // "link", "dangling", "fifo"
        QTest::addColumn<bool>("refused");
        const struct {
            const char* writer;
            const char* file;
            bool fifoRefused; // a FIFO under the name itself: an append refuses it
        } writers[] = {
            {"event log", "MONITOR.RCD", true},
            {"voting record", "HLASO.RCD", false},
            {"members", "KOMISE.RCD", false},
            {"results", "EE500011.00001", false},
        };
        for (const auto& w : writers) {
            const QString writer = QString::fromLatin1(w.writer);
            const QString file = QString::fromLatin1(w.file);
            QTest::addRow("%s: link", w.writer) << writer << file << u"link"_s << true;
            QTest::addRow("%s: dangling link", w.writer) << writer << file << u"dangling"_s << true;
            QTest::addRow("%s: FIFO", w.writer) << writer << file << u"fifo"_s << w.fifoRefused;
            if (!w.fifoRefused)
                QTest::addRow("%s: FIFO at its temporary name", w.writer)
                    << writer << u'.' + file + u".kvtmp"_s << u"fifo"_s << false;
        }
        QTest::newRow("results: link at the work file")
            << u"results"_s << u"data.temp"_s << u"link"_s << true;
        QTest::newRow("results: FIFO at the work file")
            << u"results"_s << u"data.comp"_s << u"fifo"_s << true;
    }
    void nothingOutsideNoWaitAtAFifo() {
        QFETCH(QString, writer);
        QFETCH(QString, name);
        QFETCH(QString, obstacle);
        QFETCH(bool, refused);
        QTemporaryDir dir, outside;
        // A document of a size the event log would take as whole records.
        const QByteArray document(2 * kUdalostRecordSize, 'd');
        const QString victim = outside.filePath(u"dokument.odt"_s);
        const QString gone = outside.filePath(u"gone"_s);
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(document);
        }
        const QString at = dir.filePath(name);
        if (obstacle == u"link"_s)
            QVERIFY(QFile::link(victim, at));
        if (obstacle == u"dangling"_s)
            QVERIFY(QFile::link(gone, at));
        if (obstacle == u"fifo"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(at).constData(), 0600), 0);

        // A writer that waits at the FIFO is let go after a few seconds, so
        // the test fails instead of hanging.
        std::atomic<bool> done{false}, waited{false};
        std::thread watchdog([&] {
            for (int i = 0; i < 500 && !done; ++i)
                QThread::msleep(10);
            if (!done && obstacle == u"fifo"_s) {
                waited = true;
                const int fd = ::open(QFile::encodeName(at).constData(), O_RDWR | O_NONBLOCK);
                QThread::msleep(200);
                if (fd >= 0)
                    ::close(fd);
            }
        });
        QString error;
        try {
            runWriter(writer, dir.path());
        } catch (const KvError& e) {
            error = e.text();
        }
        done = true;
        watchdog.join();
        QVERIFY2(!waited, "the save waited at the FIFO");
        QCOMPARE(contentOf(victim), document);
        QVERIFY(!QFileInfo::exists(gone));
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"dokument.odt"_s});
        QVERIFY2(error.isEmpty() != refused, qPrintable(error));
        if (refused)
            QVERIFY2(error.contains(u"odkaz"_s) || error.contains(u"roura"_s), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestWriters)
#include "tst_writers.moc"
