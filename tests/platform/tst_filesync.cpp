// The atomic replace: what a save cut short leaves behind is taken over by
// the next save of the same file, two writers of one file take turns, and
// content written in pieces replaces the file only when it is complete.
// Placing a file into a chosen folder: never through a link. The folder
// lock, and the Czech reasons for the system's errors.

#include "platform/fileplace.h"
#include "platform/filesync.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kv::platform;
using namespace Qt::StringLiterals;

namespace {

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

// Unblocks a write that waits at a FIFO (opening it for both ends) when a
// writer under test is still at it after some seconds: the test then fails
// instead of hanging.
class FifoWatchdog {
public:
    explicit FifoWatchdog(QStringList fifos) : m_fifos(std::move(fifos)) {
        m_thread = std::thread([this] {
            for (int i = 0; i < 500 && !m_done; ++i)
                QThread::msleep(10);
            if (m_done)
                return;
            m_fired = true;
            for (const QString& fifo : m_fifos)
                m_fds << ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        });
    }
    ~FifoWatchdog() { stop(); }
    // True when the writer had to be unblocked.
    bool stop() {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int fd : std::as_const(m_fds))
            if (fd >= 0)
                ::close(fd);
        m_fds.clear();
        return m_fired;
    }

private:
    QStringList m_fifos;
    QList<int> m_fds;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

// Runs one of the platform's writers on `path`; empty when it succeeded,
// else its reason.
QString runWriter(const QString& writer, const QString& path) {
    const QByteArray data("new content");
    if (writer == "replace"_L1)
        return replaceFileAtomically(path, data).error;
    if (writer == "pieces"_L1) {
        AtomicFileWriter w(path);
        FsResult r = w.open();
        if (r)
            r = w.write(data);
        if (r)
            r = w.commit();
        return r.error;
    }
    if (writer == "append"_L1) {
        FileAppender a(path);
        FsResult r = a.open();
        return (r ? a.append(data) : r).error;
    }
    if (writer == "scratch"_L1)
        return writeScratchFile(path, data).error;
    return placeFile(path, data).error;
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

class TestFileSync : public QObject {
    Q_OBJECT
private slots:
    // A killed save leaves its temporary file, whatever state it was in.
    void leftoverIsTakenOver_data() {
        QTest::addColumn<QString>("leftover"); // "junk", "read-only" or "link"
        QTest::newRow("half-written") << u"junk"_s;
        QTest::newRow("with a read-only mode") << u"read-only"_s;
        QTest::newRow("a link") << u"link"_s;
    }
    void leftoverIsTakenOver() {
        QFETCH(QString, leftover);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"STANICE.RCD"_s);
        const QString temp = dir.filePath(tempFileNameFor(u"STANICE.RCD"_s));
        QCOMPARE(temp, dir.filePath(u".STANICE.RCD.kvtmp"_s));
        QVERIFY(replaceFileAtomically(path, "old").ok());
        const QString elsewhere = dir.filePath(u"elsewhere"_s);
        if (leftover == u"link"_s) {
            QVERIFY(replaceFileAtomically(elsewhere, "not ours").ok());
            QVERIFY(QFile::link(elsewhere, temp));
        } else {
            QVERIFY(replaceFileAtomically(temp, "half a recor").ok());
            if (leftover == u"read-only"_s)
                QVERIFY(QFile::setPermissions(temp, QFile::ReadOwner));
        }

        const FsResult r = replaceFileAtomically(path, "new content");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(contentOf(path), QByteArray("new content"));
        QVERIFY(!QFile::exists(temp));
        if (leftover == u"link"_s)
            QCOMPARE(contentOf(elsewhere), QByteArray("not ours"));
    }

    // Saves one after another leave the file alone in its folder.
    void noTemporaryFilePilesUp() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"HLASO.RCD"_s);
        for (int i = 0; i < 20; ++i)
            QVERIFY(replaceFileAtomically(path, QByteArray::number(i)).ok());
        QCOMPARE(entries(dir.path()), QStringList{u"HLASO.RCD"_s});
        QCOMPARE(contentOf(path), QByteArray("19"));
    }

    // Content given in pieces lands whole at commit(); a writer given up
    // before that leaves the old content and no temporary file.
    void piecewiseWriter_data() {
        QTest::addColumn<bool>("commit");
        QTest::newRow("committed") << true;
        QTest::newRow("given up") << false;
    }
    void piecewiseWriter() {
        QFETCH(bool, commit);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"OKRSKY.RCD"_s);
        QVERIFY(replaceFileAtomically(path, "old").ok());
        {
            AtomicFileWriter writer(path);
            QVERIFY(writer.open().ok());
            for (int i = 0; i < 3; ++i)
                QVERIFY(writer.write(QByteArray::number(i)).ok());
            QCOMPARE(contentOf(path), QByteArray("old"));
            if (commit)
                QVERIFY(writer.commit().ok());
        }
        QCOMPARE(contentOf(path), commit ? QByteArray("012") : QByteArray("old"));
        QCOMPARE(entries(dir.path()), QStringList{u"OKRSKY.RCD"_s});
    }

    // Two writers of one file share its temporary name: each save still
    // lands whole, never a mixture of both.
    void twoWritersTakeTurns() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"KOMISE.RCD"_s);
        const QByteArray a(200000, 'a'), b(150000, 'b');
        bool ok[2] = {true, true};
        auto writer = [&path](const QByteArray& data, bool& allOk) {
            for (int i = 0; i < 40; ++i)
                allOk = replaceFileAtomically(path, data).ok() && allOk;
        };
        std::thread first(writer, std::cref(a), std::ref(ok[0]));
        std::thread second(writer, std::cref(b), std::ref(ok[1]));
        first.join();
        second.join();
        QVERIFY(ok[0] && ok[1]);
        const QByteArray content = contentOf(path);
        QVERIFY(content == a || content == b);
        QCOMPARE(entries(dir.path()), QStringList{u"KOMISE.RCD"_s});
    }

    // A link under the name is replaced by the new file itself; what it
    // pointed at stays. A folder there is an error and stays too.
    void placeFileNeverWritesThroughALink_data() {
        QTest::addColumn<QString>("present"); // "link", "dangling link", "file", "folder"
        QTest::newRow("link to a file elsewhere") << u"link"_s;
        QTest::newRow("link to nowhere") << u"dangling link"_s;
        QTest::newRow("older file") << u"file"_s;
        QTest::newRow("folder") << u"folder"_s;
    }
    void placeFileNeverWritesThroughALink() {
        QFETCH(QString, present);
        QTemporaryDir dir, elsewhere;
        const QString path = dir.filePath(u"zapis.pdf"_s);
        const QString victim = elsewhere.filePath(u"HLASO.RCD"_s);
        QVERIFY(replaceFileAtomically(victim, "voting record").ok());
        if (present == "link"_L1)
            QVERIFY(QFile::link(victim, path));
        if (present == "dangling link"_L1)
            QVERIFY(QFile::link(elsewhere.filePath(u"gone"_s), path));
        if (present == "file"_L1)
            QVERIFY(replaceFileAtomically(path, "older").ok());
        if (present == "folder"_L1)
            QVERIFY(QDir().mkpath(path + u"/inside"_s));

        const FsResult r = placeFile(path, "%PDF-new");
        QCOMPARE(contentOf(victim), QByteArray("voting record"));
        QVERIFY(!QFileInfo::exists(elsewhere.filePath(u"gone"_s)));
        QCOMPARE(entries(dir.path()), QStringList{u"zapis.pdf"_s});
        if (present == "folder"_L1) {
            QCOMPARE(r.error, describeErrno(EISDIR));
            QVERIFY(QFileInfo(path + u"/inside"_s).isDir());
            return;
        }
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(contentOf(path), QByteArray("%PDF-new"));
    }

    // A second holder of a folder's lock waits, and gives up with a reason
    // when the first one keeps it too long.
    void folderLockWaitsThenGivesUp() {
        QTemporaryDir dir;
        FolderLock first;
        QVERIFY(first.take(dir.path(), 0).ok());
        QVERIFY(first.held());
        {
            FolderLock second;
            const FsResult r = second.take(dir.path(), 100);
            QVERIFY(!r.ok());
            QVERIFY(!second.held());
            QVERIFY2(r.error.contains(u"jiný export"_s), qPrintable(r.error));
        }
        std::thread release([&first] {
            QThread::msleep(50);
            first.release();
        });
        FolderLock third;
        const FsResult r = third.take(dir.path(), 5000);
        release.join();
        QVERIFY2(r.ok() && third.held(), qPrintable(r.error));
    }

    // Every writer of the platform against what a user (or bad luck) may
    // leave under the name it writes or under its temporary name: a link to
    // a document elsewhere, a link to nowhere, a FIFO. Nothing outside is
    // ever written or created, no writer waits at a FIFO, and what is
    // refused says why in Czech.
    void writersNeverFollowALinkNorWaitAtAFifo_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("obstacle"); // "link", "dangling", "fifo", "fifo at temp"
        QTest::addColumn<QString>("reason");   // empty: written, the obstacle replaced
        const QString link = describeErrno(ELOOP);
        const QString fifo = u"místo souboru je tam roura (FIFO)"_s;
        const struct {
            const char* writer;
            QString link, dangling, fifo;
        } rows[] = {
            {"replace", link, link, QString()},
            {"pieces", link, link, QString()},
            {"append", link, link, fifo},
            {"scratch", link, link, fifo},
            {"place", QString(), QString(), QString()},
        };
        for (const auto& row : rows) {
            const QString w = QString::fromLatin1(row.writer);
            QTest::addRow("%s, link", row.writer) << w << u"link"_s << row.link;
            QTest::addRow("%s, dangling link", row.writer) << w << u"dangling"_s << row.dangling;
            QTest::addRow("%s, FIFO", row.writer) << w << u"fifo"_s << row.fifo;
        }
        QTest::newRow("replace, FIFO at its temporary name")
            << u"replace"_s << u"fifo at temp"_s << QString();
        QTest::newRow("pieces, FIFO at its temporary name")
            << u"pieces"_s << u"fifo at temp"_s << QString();
    }
    void writersNeverFollowALinkNorWaitAtAFifo() {
        QFETCH(QString, writer);
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        QTemporaryDir dir, elsewhere;
        const QString path = dir.filePath(u"MONITOR.RCD"_s);
        const QString victim = elsewhere.filePath(u"dokument.odt"_s);
        const QString gone = elsewhere.filePath(u"gone"_s);
        QVERIFY(replaceFileAtomically(victim, "the user's document").ok());
        QString fifo;
        if (obstacle == "link"_L1)
            QVERIFY(QFile::link(victim, path));
        if (obstacle == "dangling"_L1)
            QVERIFY(QFile::link(gone, path));
        if (obstacle == "fifo"_L1)
            fifo = path;
        if (obstacle == "fifo at temp"_L1) {
            QVERIFY(replaceFileAtomically(path, "old").ok());
            fifo = dir.filePath(tempFileNameFor(u"MONITOR.RCD"_s));
        }
        if (!fifo.isEmpty())
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        FifoWatchdog watchdog({fifo});
        const QString error = runWriter(writer, path);
        QVERIFY2(!watchdog.stop(), "the writer waited at the FIFO");
        QCOMPARE(error, reason);
        QCOMPARE(contentOf(victim), QByteArray("the user's document"));
        QVERIFY(!QFileInfo::exists(gone));
        QCOMPARE(entries(elsewhere.path()), QStringList{u"dokument.odt"_s});
        if (reason.isEmpty()) {
            QCOMPARE(contentOf(path), QByteArray("new content"));
            QCOMPARE(entries(dir.path()), QStringList{u"MONITOR.RCD"_s});
        } else {
            QVERIFY(QFileInfo(path).isSymLink() || !QFileInfo(path).isFile());
        }
    }

    // What the programs write and the folders they make are the user's
    // alone whatever the umask; a replaced file loses group's and others'
    // rights and keeps its owner's (a program stays runnable).
    void filesAndFoldersArePrivate_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 0") << 0;
        QTest::newRow("umask 0277") << 0277;
    }
    void filesAndFoldersArePrivate() {
        QFETCH(int, mask);
        QTemporaryDir dir;
        const QString older = dir.filePath(u"Tallydesk"_s);
        QVERIFY(replaceFileAtomically(older, "program").ok());
        QCOMPARE(::chmod(QFile::encodeName(older).constData(), 0755), 0);
        const mode_t before = ::umask(mode_t(mask));
        const QString folders = dir.filePath(u"Volby/Tallydesk/Data/00001."_s);
        const FsResult made = makePrivateFolders(folders);
        const FsResult replaced = replaceFileAtomically(older, "program 2");
        const FsResult written = replaceFileAtomically(folders + u"/KOMISE.RCD"_s, "names");
        const FsResult scratch = writeScratchFile(folders + u"/data.temp"_s, "work");
        const FsResult placed = placeFile(folders + u"/zapis.pdf"_s, "%PDF");
        ::umask(before);
        QVERIFY(made && replaced && written && scratch && placed);
        for (const QString& folder : {u"Volby"_s, u"Volby/Tallydesk"_s, u"Volby/Tallydesk/Data"_s,
                                      u"Volby/Tallydesk/Data/00001."_s})
            QCOMPARE(modeOf(dir.filePath(folder)), mode_t(0700));
        for (const QString& file : {u"KOMISE.RCD"_s, u"data.temp"_s, u"zapis.pdf"_s})
            QCOMPARE(modeOf(folders + u'/' + file), mode_t(0600));
        QCOMPARE(modeOf(older), mode_t(0700));
    }

    // An installation made before: its folder loses group's and others'
    // rights; a link is not followed to make another folder private.
    void anExistingFolderIsMadePrivate() {
        QTemporaryDir dir;
        const QString data = dir.filePath(u"00001."_s);
        const QString other = dir.filePath(u"other"_s);
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(other));
        QCOMPARE(::chmod(QFile::encodeName(data).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(other).constData(), 0755), 0);
        QVERIFY(makeFolderPrivate(data).ok());
        QCOMPARE(modeOf(data), mode_t(0700));
        QVERIFY(QFile::link(other, dir.filePath(u"link"_s)));
        QCOMPARE(makeFolderPrivate(dir.filePath(u"link"_s)).error, describeErrno(ELOOP));
        QCOMPARE(modeOf(other), mode_t(0755));
    }

    // A save refused by a read-only folder says so: the removal of a
    // leftover temporary file that follows the failed open (and fails
    // itself, there being none) does not replace the open's reason. Run as
    // an ordinary user, since root writes into a read-only folder.
    void aReadOnlyFolderIsNamedAsSuch() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"ro"_s);
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        int pipeFds[2];
        QCOMPARE(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(2);
            const QByteArray reason =
                replaceFileAtomically(folder + u"/HLASO.RCD"_s, "x").error.toUtf8();
            const bool sent = ::write(pipeFds[1], reason.constData(), size_t(reason.size())) ==
                              ssize_t(reason.size());
            ::_exit(sent ? 0 : 3);
        }
        ::close(pipeFds[1]);
        QByteArray said;
        char buffer[256];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(QString::fromUtf8(said), describeErrno(EACCES));

        // The same through the fault injection, which reaches the steps
        // after the open: the removal's own failure is not what is told.
        static int removals = 0;
        removals = 0;
        setFsFaultHook([](FsStep step, const QString&) {
            if (step == FsStep::Remove)
                ++removals;
            return step == FsStep::Create ? int(EACCES) : step == FsStep::Remove ? int(ENOENT) : 0;
        });
        const FsResult r = replaceFileAtomically(dir.filePath(u"KOMISE.RCD"_s), "x");
        setFsFaultHook(nullptr);
        QCOMPARE(removals, 1);
        QCOMPARE(r.error, describeErrno(EACCES));
    }

    // The system's errors in words, never as a bare number.
    void errorsInWords_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ENAMETOOLONG")
            << int(ENAMETOOLONG) << u"název souboru nebo cesta je příliš dlouhá"_s;
        QTest::newRow("EISDIR") << int(EISDIR) << u"místo souboru je tam složka"_s;
        QTest::newRow("ELOOP") << int(ELOOP) << u"místo souboru je tam odkaz"_s;
        QTest::newRow("EEXIST") << int(EEXIST) << u"soubor tohoto názvu již existuje"_s;
        QTest::newRow("EBUSY") << int(EBUSY) << u"soubor nebo zařízení je právě používáno"_s;
        QTest::newRow("EMFILE") << int(EMFILE) << u"je otevřeno příliš mnoho souborů"_s;
        QTest::newRow("EFBIG") << int(EFBIG) << u"soubor je pro tento disk příliš velký"_s;
        QTest::newRow("ESTALE") << int(ESTALE) << u"zařízení není připojeno"_s;
    }
    void errorsInWords() {
        QFETCH(int, error);
        QTEST(describeErrno(error), "reason");
    }
};

QTEST_GUILESS_MAIN(TestFileSync)
#include "tst_filesync.moc"
