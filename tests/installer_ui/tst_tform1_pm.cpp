// The installer's collection-point panel over the real installation core, as
// a person types into it: the checks in their focus order, the masked upper-
// case password, the partial-installation offer of an earlier set-up.

#include "codelists/station.h"
#include "installer/accesslist.h"
#include "installer/package.h"
#include "installer/ui/coreinstallactions.h"
#include "installer/ui/tform1.h"
#include "platform/clock.h"
#include "storage/eventlog.h"
#include "storage/fileio.h"
#include "ui/sedit.h"

#include "support/fakemessages.h"
#include "support/fakeprinting.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv;
using kv::test::FakeMessages;

namespace {

// KV_TEST_DATA has to be a quoted string: it is joined with the literal beside it at compile time,
// and QStringLiteral takes nothing else.
const QString kLists = QStringLiteral(KV_TEST_DATA "/installer/lists");
const QString kPointList = QStringLiteral(KV_TEST_DATA "/installer/package/cispm.xml");

// One computer with the collection-point package of point 7.
struct Computer {
    // The folder holds the package and all that is installed, and goes with the Computer, so a
    // Computer has to outlive the windows opened on it.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    ShellFolders folders() const { return {path(u"desktop/"_s), path(u"apps/Volby2024/"_s)}; }
    QString program() const { return path(u"Volby/Tallypm/"_s); }

    Computer() {
        const QString xml = path(u"xml"_s);
        // QFile::copy makes no folders, so the folder has to exist before the lists are copied
        // into it.
        QDir().mkpath(xml);
        for (const QString& name : QDir(kLists).entryList(QDir::Files))
            QFile::copy(kLists + u'/' + name, xml + u'/' + name);
        QFile::copy(kPointList, xml + u"/cispm.xml"_s);
        writeFileAtomic(path(u"Tallypm"_s), "the program");
        writeFileAtomic(path(u"KVinstalO"_s), "the installer");
        PackageOptions options;
        options.kind = PackageKind::CollectionPoint;
        options.xmlDir = xml;
        options.programFile = path(u"Tallypm"_s);
        options.installerFile = path(u"KVinstalO"_s);
        // The bare 7 comes back from the form padded to three digits, as 007.
        options.pointNumber = u"7"_s;
        buildPackage(options, path(u"package"_s));
        QDir().mkpath(path(u"home"_s));
    }
};

// One run of the installer's window on `computer`.
struct Window {
    FakeMessages messages;
    test::FakePrinters printers;
    test::FakeFonts fonts;
    platform::SystemClock clock;
    InstallLog log;
    // The members above are handed over here and to the form below, so they have to be declared
    // first: members are built in the order of declaration and destroyed in reverse.
    CoreInstallActions actions{printers, fonts, {&messages, &clock, &log, nullptr}};
    TForm1 form;
    // Stays -1 until the form emits ended, so a run that has not finished cannot pass for the code
    // 0 the tests wait for.
    int endedWith = -1;

    explicit Window(const Computer& computer)
        : form(messages, actions, log, [&computer] {
              // The form is told of one disk, the computer's temporary folder, instead of the
              // machine's own. The lambda keeps a reference to the computer.
              return QList<FixedDisk>{{computer.dir.path(), 100 * qint64(1028576)}};
          }) {
        // Connected before Inicializace, so that an end during the start-up would be recorded too.
        QObject::connect(&form, &TForm1::ended, [this](int code) { endedWith = code; });
        form.Inicializace(
            {computer.path(u"package/KVinstalO"_s), computer.folders(), computer.path(u"home"_s)});
    }
    template <typename T>
    T* child(const char* name) {
        return form.findChild<T*>(QLatin1StringView(name));
    }
    TSEdit* edit(const char* name) { return child<TSEdit>(name); }
    // Types as a person would, into the field that has the focus. Waiting for the focus first
    // makes each call a check of the field order as well: if the previous field did not pass it
    // on, the wait runs out and the failure carries the field's name.
    void type(const char* name, const QString& text) {
        QTRY_VERIFY2(edit(name)->hasFocus(), name);
        QTest::keyClicks(edit(name), text);
        QTest::keyClick(edit(name), Qt::Key_Return);
    }
    QStringList texts() const {
        QStringList t;
        for (const auto& call : messages.calls)
            t << call.text;
        return t;
    }
};

} // namespace

class TestTForm1Pm : public QObject {
    Q_OBJECT
private slots:
    // Two windows run in turn on one Computer. The first does a full installation, and the inner
    // block destroys it before the second starts, so that all the second knows comes from the
    // files left in the folder.
    void fullThenPartialInstallation() {
        Computer computer;
        {
            Window w(computer);
            QCOMPARE(w.child<QLabel>("Panel1")->text(),
                     u"Instalace programu pro pořízení okrskových výsledků"_s);
            // program() lies in Volby/Tallypm below the same folder, so the folder entered here
            // has to be Volby for the later reads to find the installation.
            w.edit("EAdresar")->setText(computer.path(u"Volby"_s));
            w.child<QPushButton>("BPokracovat")->click();
            QVERIFY2(w.messages.calls.isEmpty(), qPrintable(w.texts().join(u'|')));
            // The window is not shown yet, so isVisible() would be false for each panel.
            // isHidden() tells only whether the widget itself was hidden.
            QVERIFY(!w.child<QWidget>("PPrebiraciMisto")->isHidden());
            QVERIFY(w.child<QCheckBox>("CheckBox1")->isHidden());
            // A widget has the keyboard focus only in an active window, so this has to come before
            // the first type().
            QVERIFY(test::showActive(&w.form));

            w.type("EStanice", u"0"_s); // zero is not a station: the focus stays
            // A focus change may still be waiting in the event queue. Without this pause the next
            // check could pass before the focus had a chance to move.
            QTest::qWait(50);
            QVERIFY(w.edit("EStanice")->hasFocus());
            // Emptied so that the 5 typed next cannot follow a left-over 0: that would give 05
            // without the form padding anything.
            w.edit("EStanice")->clear();
            w.type("EStanice", u"5"_s);
            QTRY_VERIFY(w.edit("EHesloSpravce")->hasFocus());
            QCOMPARE(w.edit("EStanice")->text(), u"05"_s);
            // The point's number and name are there without being typed, and the focus went from
            // the station straight to the password.
            QCOMPARE(w.edit("ECisloPM")->text(), u"007"_s);
            QCOMPARE(w.child<QLabel>("LNazevPM")->text(), u"Přebírací místo Cvičná"_s);

            // Too short: emptied, the focus stays.
            w.type("EHesloSpravce", u"kratke"_s);
            QTest::qWait(50);
            QVERIFY(w.edit("EHesloSpravce")->hasFocus());
            QCOMPARE(w.edit("EHesloSpravce")->text(), QString());
            // Lower case typed, upper case kept, masked.
            w.type("EHesloSpravce", u"tajneheslo"_s);
            QCOMPARE(w.edit("EHesloSpravce")->text(), u"TAJNEHESLO"_s);
            QCOMPARE(w.edit("EHesloSpravce")->echoMode(), QLineEdit::Password);
            // A different repetition empties both and goes back to the password.
            w.type("EOpakovaniHesla", u"tajneheslx"_s);
            QTRY_VERIFY(w.edit("EHesloSpravce")->hasFocus());
            QCOMPARE(w.edit("EOpakovaniHesla")->text(), QString());
            QCOMPARE(w.edit("EHesloSpravce")->text(), QString());
            w.type("EHesloSpravce", u"tajneheslo"_s);
            // Mixed case is accepted as the same password: TAJNEheslo and tajneheslo are both
            // TAJNEHESLO in upper case. The next type() proves it by waiting for the focus in
            // EInstaluje.
            w.type("EOpakovaniHesla", u"TAJNEheslo"_s);
            QVERIFY(w.child<QPushButton>("BInstalovatPM")->isHidden());
            // Two letters are refused as a name and three are accepted below. The install button
            // stays hidden until then.
            w.type("EInstaluje", u"Ev"_s);
            QTest::qWait(50);
            QVERIFY(w.edit("EInstaluje")->hasFocus());
            QVERIFY(w.child<QPushButton>("BInstalovatPM")->isHidden());
            w.type("EInstaluje", u"Eva"_s);
            QTRY_VERIFY(w.child<QPushButton>("BInstalovatPM")->hasFocus());
            QTest::keyClick(w.child<QPushButton>("BInstalovatPM"), Qt::Key_Space);
            QTRY_COMPARE(w.endedWith, 0);
            QCOMPARE(w.texts().size(), 1);
            // A double carriage return ends the heading, and only the heading is compared.
            QCOMPARE(w.texts().value(0).section(u"\r\r"_s, 0, 0), u"Konec instalace"_s);
            // The start of the password is enough to find it, in the upper case the field holds.
            QVERIFY(!readWholeFile(computer.program() + u"setup.log"_s, kv::kMaxAnyFileSize)
                         .contains("TAJNE"));
        }
        // The hash is that of the upper-case form, although lower case was typed.
        QCOMPARE(readAccessList(computer.program()).at(0).Heslo.text(),
                 accessPasswordHash(u"TAJNEHESLO"_s));
        QCOMPARE(ReadStation(computer.program()).Stanice.text(), u"05"_s);

        // The next start finds the set-up and offers the partial installation.
        Window w(computer);
        QVERIFY(test::showActive(&w.form));
        auto* box = w.child<QCheckBox>("CheckBox1");
        // No folder is entered and BPokracovat is not clicked in this run: the form comes up at
        // the offer by itself.
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(box->isChecked());
        QCOMPARE(w.edit("EStanice")->text(), u"05"_s);
        QCOMPARE(w.edit("ECisloPM")->text(), u"007"_s);
        QTest::keyClick(box, Qt::Key_Space); // any key but Enter ticks it again
        QVERIFY(box->isChecked());
        QVERIFY(box->hasFocus());
        // Enter accepts the offer and leads straight to the name; station and password are not
        // asked for again.
        QTest::keyClick(box, Qt::Key_Return);
        w.type("EInstaluje", u"Petr"_s);
        QTRY_VERIFY(w.child<QPushButton>("BInstalovatPM")->hasFocus());
        QTest::keyClick(w.child<QPushButton>("BInstalovatPM"), Qt::Key_Space);
        QTRY_COMPARE(w.endedWith, 0);
        QCOMPARE(CistLog(computer.program()).last().Kod.text(), u"91"_s);
        QCOMPARE(CistLog(computer.program()).size(), 3);
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestTForm1Pm)
#include "tst_tform1_pm.moc"
