/*
 * Checks how files are found when the case of their names is not known, each test in a temporary
 * folder of its own filled by touch(). A single name gives the path as spelled on disk, or an
 * empty one if no file fits. A mask gives a sorted list.
 */
#include "platform/filenames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace kv::platform;

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void findsAnySpelling() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        touch(dir.filePath(u"Strany.rcd"_s));
        QDir(dir.path()).mkdir(u"OKRSKY.RCD"_s); // a folder is never taken for the file

        QCOMPARE(findFileNoCase(dir.path(), u"STRANY.RCD"_s), dir.filePath(u"Strany.rcd"_s));
        QCOMPARE(findFileNoCase(dir.path() + u"/"_s, u"strany.RCD"_s),
                 dir.filePath(u"Strany.rcd"_s));
        QVERIFY(findFileNoCase(dir.path(), u"OKRSKY.RCD"_s).isEmpty());
        // With no such file pathNoCase returns the path in the spelling asked for, where
        // findFileNoCase would return an empty one.
        QCOMPARE(pathNoCase(dir.path(), u"KANDIDAT.RCD"_s), dir.filePath(u"KANDIDAT.RCD"_s));
    }

    void exactSpellingWins() {
        QTemporaryDir dir;
        // Needs a file system that tells case apart; elsewhere both calls would touch one file.
        touch(dir.filePath(u"hlaso.rcd"_s));
        touch(dir.filePath(u"HLASO.RCD"_s));
        QCOMPARE(findFileNoCase(dir.path(), u"HLASO.RCD"_s), dir.filePath(u"HLASO.RCD"_s));
    }

    void masksAreCaseInsensitiveAndSorted() {
        QTemporaryDir dir;
        touch(dir.filePath(u"kvrkl_b.xml"_s));
        touch(dir.filePath(u"KVRKL_a.XML"_s));
        touch(dir.filePath(u"kvrkp.xml"_s));
        touch(dir.filePath(u".KVRKL_hidden.xml"_s));
        const QStringList found = filesMatchingNoCase(dir.path(), u"KVRKL*.XML"_s);
        QCOMPARE(found,
                 QStringList({dir.filePath(u"KVRKL_a.XML"_s), dir.filePath(u"kvrkl_b.xml"_s)}));
    }

private:
    static void touch(const QString& path) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
