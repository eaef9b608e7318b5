#include "ui/guard.h"
#include "storage/kverror.h"
#include "support/fakemessages.h"

#include <QtTest>
#include <stdexcept>

using namespace kv;
using kv::test::FakeMessages;

class TestGuard : public QObject {
    Q_OBJECT
private slots:
    void errorsBecomeWarningBoxes_data() {
        QTest::addColumn<QString>("thrown");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << "none" << true << "";
        QTest::newRow("kv error with file")
            << "kv" << false << "Chyba při čtení souboru: /data/HLASO.RCD";
        QTest::newRow("standard exception") << "std" << false << "vector::at";
        QTest::newRow("anything else") << "int" << false << "Neznámá chyba";
    }
    void errorsBecomeWarningBoxes() {
        QFETCH(QString, thrown);
        QFETCH(QString, shown);
        FakeMessages messages;
        bool after = false;
        const bool completed = ui::runGuarded(messages, [&] {
            if (thrown == QLatin1String("kv"))
                throw KvError(QStringLiteral("Chyba při čtení souboru"),
                              QStringLiteral("/data/HLASO.RCD"));
            if (thrown == QLatin1String("std"))
                throw std::out_of_range("vector::at");
            if (thrown == QLatin1String("int"))
                throw 42;
            after = true;
        });
        QTEST(completed, "completed");
        QCOMPARE(after, completed);
        if (shown.isEmpty()) {
            QVERIFY(messages.calls.isEmpty());
            return;
        }
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].kind, FakeMessages::Kind::Warning);
        QCOMPARE(messages.calls[0].caption, QStringLiteral("Chyba"));
        QCOMPARE(messages.calls[0].text, shown);
    }
};

QTEST_MAIN(TestGuard)
#include "tst_guard.moc"
