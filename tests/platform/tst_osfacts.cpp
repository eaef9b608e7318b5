/*
 * Checks how the system's display name is read from an os-release file, using small files written
 * to a temporary directory, and which facts are reported for the machine running the test.
 */
#include "platform/osfacts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv::platform;

class TestOsFacts : public QObject {
    Q_OBJECT
private slots:
    void prettyName_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // The NAME line comes first and must not be taken for the wanted key.
        QTest::newRow("double quotes")
            << QByteArray("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                          "(bookworm)\"\nID=debian\n")
            << u"Debian GNU/Linux 12 (bookworm)"_s;
        QTest::newRow("single quotes") << QByteArray("PRETTY_NAME='Fedora 40'\n") << u"Fedora 40"_s;
        QTest::newRow("unquoted") << QByteArray("PRETTY_NAME=Alpine\n") << u"Alpine"_s;
        QTest::newRow("escaped quote")
            << QByteArray("PRETTY_NAME=\"My \\\"Linux\\\"\"\n") << u"My \"Linux\""_s;
        // A longer key that merely starts with PRETTY_NAME must not match either.
        QTest::newRow("no key") << QByteArray("NAME=Debian\nPRETTY_NAMES=x\n") << QString();
    }
    void prettyName() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"os-release"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the content before the function opens the file by name.
        file.close();
        QTEST(prettyNameFromOsRelease(file.fileName()), "expected");
    }

    void missingFileGivesEmptyName() {
        QTemporaryDir dir;
        QVERIFY(prettyNameFromOsRelease(dir.filePath(u"os-release"_s)).isEmpty());
    }

    // No Windows naming rule may fire on this system; the kernel stands in
    // for the service pack.
    void runningSystem() {
        const OsFacts facts = currentOsFacts();
        QCOMPARE(facts.platformId, 0);
        QCOMPARE(facts.majorVersion, 0);
        QCOMPARE(facts.windowsCode, u"99"_s);
        // Has to precede the next check, since at(0) needs a non-empty string; a failed QVERIFY
        // leaves the test.
        QVERIFY(!facts.servicePack.isEmpty());
        QVERIFY(facts.servicePack.at(0).isDigit());
    }
};

QTEST_MAIN(TestOsFacts)
#include "tst_osfacts.moc"
