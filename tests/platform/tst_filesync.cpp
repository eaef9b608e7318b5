// The atomic replace: what a save cut short leaves behind is taken over by
// the next save of the same file, two writers of one file take turns, and
// content written in pieces replaces the file only when it is complete.

#include "platform/filesync.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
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
};

QTEST_GUILESS_MAIN(TestFileSync)
#include "tst_filesync.moc"
