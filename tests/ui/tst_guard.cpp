/*
 * Calls ui::runGuarded with a callable that either finishes or throws one of three kinds of
 * exception, then checks the returned flag and what the FakeMessages recorder received. The
 * expected text also picks the branch: an empty one means that no box may appear, any other that
 * there is exactly one warning.
 */
#include "storage/kverror.h"
#include "support/fakemessages.h"
#include "ui/guard.h"

#include <QtTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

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
        // Message and path are expected as one text, joined by a colon and a space.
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
            if (thrown == "kv"_L1)
                throw KvError(u"Chyba při čtení souboru"_s, u"/data/HLASO.RCD"_s);
            if (thrown == "std"_L1)
                throw std::out_of_range("vector::at");
            if (thrown == "int"_L1)
                throw 42;
            after = true;
        });
        QTEST(completed, "completed");
        // The flag is set on the callable's last line, so this ties a true result to a body that
        // ran to its end.
        QCOMPARE(after, completed);
        if (shown.isEmpty()) {
            QVERIFY(messages.calls.isEmpty());
            return;
        }
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].kind, FakeMessages::Kind::Warning);
        QCOMPARE(messages.calls[0].caption, u"Chyba"_s);
        QCOMPARE(messages.calls[0].text, shown);
    }
};

QTEST_MAIN(TestGuard)
#include "tst_guard.moc"
