// KVinstal's window with large text: run on a 1366x768 screen at a scale
// factor of 1.5 (and once at 1, see tests/CMakeLists.txt). Every panel lies
// within the screen and shows its texts whole; the log mode, wider than the
// screen at 1.5, scrolls sideways.

#include "installer/ui/coreinstallactions.h"
#include "installer/ui/tform1.h"
#include "platform/clock.h"
#include "storage/fileio.h"
#include "support/fakemessages.h"
#include "support/fakeprinting.h"
#include "support/largetext.h"
#include "ui/fitscreen.h"

#include <QDir>
#include <QFrame>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv;
using namespace kv::test;

namespace {

struct Harness {
    QTemporaryDir dir;
    FakeMessages messages;
    test::FakePrinters printers;
    test::FakeFonts fonts;
    platform::SystemClock clock;
    InstallLog log;
    CoreInstallActions actions{printers, fonts, {&messages, &clock, &log, nullptr}};
    TForm1 form{messages, actions, log, [this] {
                    return QList<FixedDisk>{{dir.path(), 1LL << 32}};
                }};

    explicit Harness(const QString& settings) {
        QDir().mkpath(path(u"package"_s));
        QDir().mkpath(path(u"home"_s));
        writeFileAtomic(path(u"package/KVinstal.ini"_s),
                        (u"[Instalace]\r\n"_s + settings + u"\r\n"_s).toUtf8());
    }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    void start() {
        form.Inicializace({path(u"package/KVinstal"_s),
                           {path(u"desktop/"_s), path(u"apps/Volby2024/"_s)},
                           path(u"home"_s)});
    }
};

bool largeText() { return qApp->devicePixelRatio() > 1.0; }

} // namespace

class TestTForm1LargeText : public QObject {
    Q_OBJECT
private slots:
    void everyPanelFits() {
        Harness h(u"Misto=Okrsek"_s);
        h.start();
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        QCOMPARE(outsideScreen(&h.form), QString());
        QVERIFY(!h.form.findChild<QScrollArea*>()); // fits, at 1.5 too
        const QList<QFrame*> panels = h.form.findChildren<QFrame*>(Qt::FindDirectChildrenOnly);
        QVERIFY(panels.size() >= 5);
        for (QFrame* panel : panels) {
            for (QFrame* other : panels)
                other->setVisible(other == panel);
            for (QWidget* control : panel->findChildren<QWidget*>())
                control->setVisible(true); // the texts a panel shows only at times
            const QStringList clipped = clippedTexts(&h.form);
            QVERIFY2(clipped.isEmpty(),
                     qPrintable(panel->objectName() + u": "_s + clipped.join(u" | "_s)));
        }
    }

    // The log mode widens the window to 1000 pixels: on start-up before the
    // window shows, or while it is shown.
    void logModeFits_data() {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("started, then shown") << false;
        QTest::newRow("shown, then started") << true;
    }
    void logModeFits() {
        QFETCH(bool, shownFirst);
        Harness h(u"Misto=Okrsek\r\nLog=A"_s);
        if (shownFirst) {
            h.form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        }
        h.start();
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        auto* log = h.form.findChild<QPlainTextEdit*>(u"MLog"_s);
        QVERIFY(log->isVisibleTo(&h.form));
        QTRY_COMPARE(outsideScreen(&h.form), QString());
        auto* fit = h.form.findChild<ui::ScreenFit*>();
        QVERIFY(fit);
        QCOMPARE(fit->naturalSize(), QSize(1000, 330));
        QCOMPARE(fit->scrollArea() != nullptr, largeText());
        if (!largeText())
            QCOMPARE(h.form.size(), QSize(1000, 330));
        // The focus stays where the start-up put it.
        QVERIFY(h.form.focusWidget());
        QVERIFY(shownWhole(h.form.focusWidget()));
    }
};

QTEST_MAIN(TestTForm1LargeText)
#include "tst_tform1_largetext.moc"
