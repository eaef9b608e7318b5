#include "platform/filenames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kv::platform;

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void findsAnySpelling() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        touch(dir.filePath("Strany.rcd"));
        QDir(dir.path()).mkdir("OKRSKY.RCD"); // a folder is never taken for the file

        QCOMPARE(findFileNoCase(dir.path(), "STRANY.RCD"), dir.filePath("Strany.rcd"));
        QCOMPARE(findFileNoCase(dir.path() + "/", "strany.RCD"), dir.filePath("Strany.rcd"));
        QVERIFY(findFileNoCase(dir.path(), "OKRSKY.RCD").isEmpty());
        QCOMPARE(pathNoCase(dir.path(), "KANDIDAT.RCD"), dir.filePath("KANDIDAT.RCD"));
    }

    void exactSpellingWins() {
        QTemporaryDir dir;
        touch(dir.filePath("hlaso.rcd"));
        touch(dir.filePath("HLASO.RCD"));
        QCOMPARE(findFileNoCase(dir.path(), "HLASO.RCD"), dir.filePath("HLASO.RCD"));
    }

    void masksAreCaseInsensitiveAndSorted() {
        QTemporaryDir dir;
        touch(dir.filePath("kvrkl_b.xml"));
        touch(dir.filePath("KVRKL_a.XML"));
        touch(dir.filePath("kvrkp.xml"));
        touch(dir.filePath(".KVRKL_hidden.xml"));
        const QStringList found = filesMatchingNoCase(dir.path(), "KVRKL*.XML");
        QCOMPARE(found, QStringList({dir.filePath("KVRKL_a.XML"), dir.filePath("kvrkl_b.xml")}));
    }

private:
    static void touch(const QString& path) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
