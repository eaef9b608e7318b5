/*
 * Checks the rules for the offered folder and for the keyboard focus as plain functions, without a
 * window. The disks are lists made up in the tests, so no result depends on the machine's mounts.
 */
#include "installer/ui/installrules.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;

class TestInstallRules : public QObject {
    Q_OBJECT
private slots:
    // The folder offered on a disk: in the home folder only when the home
    // folder lies on that very disk (the longest mount point holding it).
    void defaultFolder_data() {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("folder");
        QTest::newRow("home's own disk") << "/home"
                                         << "/home/anna/Volby";
        QTest::newRow("root, home is elsewhere") << "/"
                                                 << "/Volby";
        // "/home/ann" is a prefix of "/home/anna" as text but not as a path. The home folder is
        // therefore not on that disk, and the folder is offered at the disk's root.
        QTest::newRow("name prefix is no parent") << "/home/ann"
                                                  << "/home/ann/Volby";
        QTest::newRow("other disk") << "/srv"
                                    << "/srv/Volby";
    }
    void defaultFolder() {
        QFETCH(QString, disk);
        const QList<FixedDisk> disks = {
            {u"/"_s, 0}, {u"/home"_s, 0}, {u"/home/ann"_s, 0}, {u"/srv"_s, 0}};
        QCOMPARE(diskHolding(u"/home/anna"_s, disks), u"/home"_s);
        QTEST(defaultFolderOn(disk, u"/home/anna"_s, disks), "folder");
    }

    void partialBoxFocus() {
        QCOMPARE(partialBoxKey(true, true), PartialBoxFocus::EInstaluje);
        QCOMPARE(partialBoxKey(true, false), PartialBoxFocus::EHesloSpravce);
        QCOMPARE(partialBoxKey(false, false), PartialBoxFocus::Box);
    }

    void homeOnRootOnly() {
        const QList<FixedDisk> disks = {{u"/"_s, 0}, {u"/srv"_s, 0}};
        QCOMPARE(defaultFolderOn(u"/"_s, u"/root"_s, disks), u"/root/Volby"_s);
        // No mount point in the list holds the path, so the result is an empty string.
        QCOMPARE(diskHolding(u"/media/x"_s, {{u"/srv"_s, 0}}), QString());
    }
};

QTEST_MAIN(TestInstallRules)
#include "tst_installrules.moc"
