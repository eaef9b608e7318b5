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
#include <cerrno>
#include <thread>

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
