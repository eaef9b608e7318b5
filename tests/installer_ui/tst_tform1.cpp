/*
 * Drives the installer's window through start-up, the disk panel, the precinct panel, the
 * installation and the removal, over a core whose checks are real. Harness sets up a temporary
 * folder, fakes for messages, printers and fonts, and the form. A test first prepares settings,
 * disks and queued answers, then calls start(), then fills fields and calls their exit handlers or
 * sends keys. RecordingActions notes the name of each core step, so the order of steps can be
 * checked beside what the window shows and says.
 */
#include "installer/installrecord.h"
#include "installer/package.h"
#include "installer/shortcuts.h"
#include "installer/ui/coreinstallactions.h"
#include "installer/ui/tform1.h"
#include "platform/clock.h"
#include "platform/filenames.h"
#include "storage/fileio.h"
#include "ui/sedit.h"

#include "support/accessiblenames.h"
#include "support/fakemessages.h"
#include "support/fakeprinting.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using kv::test::FakeMessages;

namespace {

// The unit of the free space given to the form. A disk is offered from 31 whole units on: 31 *
// 1028576 = 31885856 is enough, one less is not.
constexpr qint64 kUnit = 1028576;

// Two municipalities: one with precincts 1 to 3, one whose first range
// starts at 0 (no valid precinct).
const QByteArray kKvcoco =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OBCE>"
    "<OBEC_ROW><OBEC>500011</OBEC><NAZEVOBCE>Želechovice</NAZEVOBCE><OKRES>CZ0101</OKRES>"
    "<MINOKRSEK1>1</MINOKRSEK1><MAXOKRSEK1>3</MAXOKRSEK1></OBEC_ROW>"
    "<OBEC_ROW><OBEC>500020</OBEC><NAZEVOBCE>Nula</NAZEVOBCE><OKRES>CZ0101</OKRES>"
    "<MINOKRSEK1>0</MINOKRSEK1><MAXOKRSEK1>9</MAXOKRSEK1></OBEC_ROW>"
    "</OBCE>\n";

// The installation core with the package and the installation itself left
// out: the package step puts the municipality list in place, the
// installation step only says it ran. The checks are the core's own.
class RecordingActions : public CoreInstallActions {
public:
    RecordingActions(platform::PrinterList& printers, platform::FontResolver& fonts,
                     InstallServices services)
        : CoreInstallActions(printers, fonts, services) {}

    // The names of the steps in the order the form called them. A test may clear the list to look
    // at the steps from that point on.
    QStringList calls;
    // A copy of what the form passed to begin(), kept to check the target folder and needed by
    // preparePackage().
    InstallContext context;
    // When false, the package step still succeeds but leaves no list, so the failure appears only
    // at the check of the municipality.
    bool withMunicipalityList = true;
    // What install() answers while realPackage is false; it lets a test play a refusal or a stop.
    StepResult installResult = StepResult::Ok;
    bool realPackage = false; // the core's own package and installation steps

    void begin(const InstallContext& c) override {
        calls << u"begin"_s;
        context = c;
        CoreInstallActions::begin(c);
    }
    StepResult readInstalledPrecinct(bool* found) override {
        calls << u"readInstalledPrecinct"_s;
        return CoreInstallActions::readInstalledPrecinct(found);
    }
    // Relies on begin() having run, because the target folder is taken from the context stored
    // there.
    StepResult preparePackage() override {
        calls << u"preparePackage"_s;
        if (realPackage)
            return CoreInstallActions::preparePackage();
        if (withMunicipalityList) {
            // The work folder has to be created before the list can be written into the core's
            // temporary folder.
            installer().workFolder().create(context.InstallDir);
            writeFileAtomic(installer().tempFolder() + u"kvcoco.xml"_s, kKvcoco);
        }
        return StepResult::Ok;
    }
    // Noted and passed on. The count of these calls shows whether the form checks a field once or
    // again.
    StepResult checkMunicipality(const QString& obec) override {
        calls << u"checkMunicipality"_s;
        return CoreInstallActions::checkMunicipality(obec);
    }
    // With the recorded step the entries are not looked at; only the real core uses them.
    StepResult install(const PointEntries& entries) override {
        calls << u"install"_s;
        return realPackage ? CoreInstallActions::install(entries) : installResult;
    }
    void finish() override {
        calls << u"finish"_s;
        if (realPackage)
            CoreInstallActions::finish();
    }
    // Lets a test look for the unpacked lists while the installer is still alive.
    QString tempFolder() const { return installer().tempFolder(); }
};

// A window over the recording core in a folder of its own: the package
// folder with the settings, the user's folders and the home folder.
struct Harness {
    // The order of members matters. The form holds on to the messages, actions and log, so it is
    // declared after them and destroyed before them, and the folder comes first so that it
    // outlives whatever still cleans up in it.
    QTemporaryDir dir;
    FakeMessages messages;
    test::FakePrinters printers;
    test::FakeFonts fonts;
    platform::SystemClock clock;
    InstallLog log;
    RecordingActions actions{printers, fonts, {&messages, &clock, &log, nullptr}};
    // The form gets the disks through a function that reads this list when it is called, so a test
    // may replace the list after construction, as long as it does so before start().
    QList<FixedDisk> disks;
    // The folders at which the folder dialog was asked to open, one entry for each call.
    QStringList dialogRoots;
    // The folder the user picks in the dialog; empty means that the dialog was cancelled.
    QString dialogAnswer;
    TForm1 form{messages, actions, log, [this] { return disks; },
                [this](QWidget*, const QString&, const QString& root) {
                    dialogRoots << root;
                    return dialogAnswer;
                }};
    // The exit code from the form's ended signal, or -1 as long as the installer has not ended.
    int endedWith = -1;

    Harness() {
        QObject::connect(&form, &TForm1::ended, [this](int code) { endedWith = code; });
        QDir().mkpath(path(u"package"_s));
        QDir().mkpath(path(u"home"_s));
        // The only disk is the temporary folder itself with plenty of room, so the home folder
        // lies on it and the ordinary start reaches the disk panel.
        disks = {{dir.path(), 100 * kUnit}};
        settings(u"[Instalace]\r\nMisto=Okrsek\r\n"_s);
    }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    // Without a name this replaces the settings written by the constructor. Another name puts a
    // second file beside it, which makes the form ask.
    void settings(const QString& text, const QString& name = u"KVinstal.ini"_s) {
        writeFileAtomic(path(u"package/"_s + name), text.toUtf8());
    }
    // Both folders end with a slash, because file names are appended to them directly.
    ShellFolders folders() const { return {path(u"desktop/"_s), path(u"apps/Volby2024/"_s)}; }
    // The installer's path selects how the form starts: its folder is the package, and the
    // uninstaller's name leads to the removal panel. Settings, disks and fakes have to be ready by
    // now.
    void start(const QString& installer = u"KVinstal"_s) {
        form.Inicializace({path(u"package/"_s + installer), folders(), path(u"home"_s)});
    }
    // The demo package of the demo lists in the package folder.
    void demoPackage() {
        const QString bin = path(u"bin"_s);
        QDir().mkpath(bin);
        // Short texts are enough for the program and the installer, since the tests only compare
        // their bytes and never run them.
        writeFileAtomic(bin + u"/Tallydesk"_s, "the program");
        writeFileAtomic(bin + u"/KVinstal"_s, "the installer");
        PackageOptions options;
        options.xmlDir = QStringLiteral(KV_DEMO_DATA "/demo");
        options.programFile = bin + u"/Tallydesk"_s;
        options.installerFile = bin + u"/KVinstal"_s;
        options.demo = true;
        // The package's own demo settings take the place of those the constructor wrote, so a
        // start after this shows the demo.
        buildPackage(options, path(u"package"_s));
    }
    // An earlier installation in `installDir` of municipality 500011.
    void earlierInstallation(const QString& installDir) {
        QDir().mkpath(installDir + u"/Tallydesk"_s);
        // The name is written without its accent on purpose of comparison: "Zelechovice" on the
        // label comes from this file, "Želechovice" from the municipality list.
        writeFileAtomic(installDir + u"/Tallydesk/coco.txt"_s,
                        "OBEC=500011\r\nNAZEVOBCE=Zelechovice\r\nOBVOD=00\r\n");
        QDir().mkpath(folders().startMenu);
        CreateShortcut(installDir + u"/Odebrat2024"_s, QString(),
                       folders().startMenu + u"Odebrat2024.desktop"_s, QString());
        // The record names what the installation made, with folders ending in a slash. The removal
        // tests add their data folders to it and then expect the folder to disappear completely.
        addToInstallRecord(installDir, {u"./"_s, u"Tallydesk/"_s, u"Odebrat2024"_s});
    }

    // Finds a control by its object name. A wrong name or type gives null, and the callers use the
    // result at once, so a renamed control crashes the test rather than failing a check.
    template <typename T>
    T* child(const char* name) {
        return form.findChild<T*>(QLatin1StringView(name));
    }
    TSEdit* edit(const char* name) { return child<TSEdit>(name); }
    // Asks isHidden() and not isVisible(), because most tests never show the form, and then no
    // child is visible. It tells only about the control itself: one on a hidden panel may still
    // count as shown.
    bool shown(const char* name) { return !child<QWidget>(name)->isHidden(); }
    QString title() { return child<QLabel>("Panel1")->text(); }
    QStringList texts() const {
        QStringList t;
        for (const auto& call : messages.calls)
            t << call.text;
        return t;
    }
};

} // namespace

class TestTForm1 : public QObject {
    Q_OBJECT
private slots:
    void startUpWithoutEarlierInstallationShowsDiskPanel() {
        Harness h;
        h.start();
        QCOMPARE(h.form.windowTitle(), u"Volby do Evropského parlamentu"_s);
        QCOMPARE(h.title(), u"Instalace programu pro okrskové volební komise"_s);
        QVERIFY(h.shown("PDiskAdresar"));
        QVERIFY(!h.shown("POkrsek"));
        QVERIFY(!h.shown("MDemoverze"));
        QVERIFY(!h.shown("MLog"));
        QCOMPARE(h.form.width(), 622);
        // The core is not touched before the user has chosen a folder.
        QVERIFY(h.actions.calls.isEmpty());
        QVERIFY(h.messages.calls.isEmpty());
        QVERIFY(!h.form.isEnded());
        QCOMPARE(h.form.context().KodWindows, u"99"_s);
        QCOMPARE(h.form.context().FontSuffix, QString());
        QCOMPARE(h.log.lines(), QStringList{u"vw=99"_s});
    }

    // With an installation already there the folder is known, so the disk panel is skipped and the
    // steps that "Pokračovat" would start run during start-up.
    void startUpWithEarlierInstallationGoesToPrecinct() {
        Harness h;
        h.earlierInstallation(h.path(u"inst"_s));
        h.start();
        QVERIFY(!h.shown("PDiskAdresar"));
        QVERIFY(h.shown("POkrsek"));
        QCOMPARE(h.actions.calls,
                 (QStringList{u"begin"_s, u"readInstalledPrecinct"_s, u"preparePackage"_s}));
        QCOMPARE(h.form.context().InstallDir, h.path(u"inst/"_s));
        QCOMPARE(h.edit("ECisloObce")->text(), u"500011"_s);
        QCOMPARE(h.child<QLabel>("LNazevObce")->text(), u"Zelechovice"_s);
        QCOMPARE(h.edit("EKolo")->text(), u"0"_s);

        // The municipality came from the earlier installation: the precinct
        // is checked against it without the user passing its field.
        h.edit("ECisloOkrsku")->setText(u"2"_s);
        // The exit handler is called directly: the form is not on screen, so no change of focus
        // would call it.
        h.form.ECisloOkrskuExit();
        // The precinct is filled up with zeros to five digits.
        QCOMPARE(h.edit("ECisloOkrsku")->text(), u"00002"_s);
        QVERIFY(h.shown("BInstalovaOkrsek"));
        // The accented name shows that the municipality was looked up in the list during the
        // precinct's check, replacing the name from the earlier installation.
        QCOMPARE(h.child<QLabel>("LNazevObce")->text(), u"Želechovice"_s);
        QVERIFY(h.messages.calls.isEmpty());
    }

    void demoOverRealInstallationStops() {
        Harness h;
        h.settings(u"[Instalace]\r\nMisto=Okrsek\r\ndemo=A\r\n"_s);
        h.earlierInstallation(h.path(u"inst"_s));
        h.start();
        QCOMPARE(h.texts(),
                 QStringList{
                     u"Před instalací demoverze je třeba odebrat aktuálně nainstalované okrsky"_s});
        QCOMPARE(h.endedWith, 1);
        // The start stops at the reading of the earlier installation, so no package is unpacked
        // for a demo that cannot be installed.
        QCOMPARE(h.actions.calls, (QStringList{u"begin"_s, u"readInstalledPrecinct"_s}));
    }

    void startUpSettings_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("log");
        QTest::newRow("plain") << "Misto=Okrsek"
                               << "Instalace programu pro okrskové volební komise" << false
                               << false;
        QTest::newRow("demo") << "Misto=Okrsek\r\ndemo=A"
                              << "Instalace programu pro okrskové volební komise - demoverze"
                              << true << false;
        // Only a capital "A" turns the demo on. This row and the next have no "Misto" either, and
        // get the title for a precinct.
        QTest::newRow("demo in small letters is no demo")
            << "demo=a"
            << "Instalace programu pro okrskové volební komise" << false << false;
        QTest::newRow("log") << "Log=A"
                             << "Instalace programu pro okrskové volební komise" << false << true;
        QTest::newRow("collection point")
            << "Misto=PrebiraciMisto"
            << "Instalace programu pro pořízení okrskových výsledků" << false << false;
    }
    void startUpSettings() {
        QFETCH(QString, settings);
        QFETCH(bool, log);
        Harness h;
        h.settings(u"[Instalace]\r\n"_s + settings + u"\r\n"_s);
        h.start();
        QTEST(h.title(), "title");
        // Every kind of package goes on to the disk panel.
        QVERIFY(h.shown("PDiskAdresar"));
        QCOMPARE(h.endedWith, -1);
        QTEST(h.shown("MDemoverze"), "demo");
        QCOMPARE(h.shown("MLog"), log);
        // The log's text field needs room, so the window is 1000 wide with it and 622 without.
        QCOMPARE(h.form.width(), log ? 1000 : 622);
        if (log)
            QCOMPARE(h.child<QPlainTextEdit>("MLog")->toPlainText(), u"vw=99"_s);
    }

    void bothSettingsFilesAskOkrsek() {
        // The constructor has already written KVinstal.ini, so the second file makes the choice
        // ambiguous. A fresh Harness is used for each answer, as the question comes up during
        // start-up.
        for (const bool yes : {true, false}) {
            Harness h;
            h.settings(u"[Instalace]\r\nMisto=PrebiraciMisto\r\n"_s, u"KVinstalO.ini"_s);
            // The answer has to be waiting before start(), which asks the question and goes on
            // with the answer inside the same call.
            h.messages.answers.enqueue(yes);
            h.start();
            QCOMPARE(h.messages.calls.first().kind, FakeMessages::Kind::Question);
            QCOMPARE(h.messages.calls.first().text, u"Okrsek"_s);
            QCOMPARE(QFileInfo(h.form.context().settingsFile).fileName(),
                     yes ? u"KVinstalO.ini"_s : u"KVinstal.ini"_s);
        }
    }

    // Start-ups that end before a panel: what is said and whether the
    // installer ends.
    void startUpEnds_data() {
        QTest::addColumn<QString>("installer");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<bool>("fixedFont");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("exitCode");
        // The missing printer ends the installer with exit code 1.
        QTest::newRow("no printer")
            << "KVinstal"
            << "Misto=Okrsek" << false << true
            << "Pro použití okrskového programu je potřeba mít instalovánu tiskárnu!!!\r\r"
               "Tiskárnu přidejte v Nastavení systému v části Tiskárny (nebo v prohlížeči na "
               "adrese http://localhost:631, Administrace – Přidat tiskárnu) a instalaci spusťte "
               "znovu."
            << 1;
        // Here -1 means that the installer does not end: the message appears and the window stays
        // open without a panel.
        QTest::newRow("no fixed-pitch font")
            << "KVinstal"
            << "Misto=Okrsek" << true << false
            << "Nepodařilo se nastavit font\rCourier New (Courier New CE)" << -1;
    }
    void startUpEnds() {
        QFETCH(QString, installer);
        QFETCH(QString, settings);
        QFETCH(int, exitCode);
        Harness h;
        QFETCH(bool, printer);
        QFETCH(bool, fixedFont);
        // The printer and font fakes are set before start(), since the checks run inside it. Both
        // fonts get the same value, so no second font can help out when the row says there is
        // none.
        h.printers.any = printer;
        h.fonts.ceFixed = fixedFont;
        h.fonts.courierFixed = fixedFont;
        h.settings(u"[Instalace]\r\n"_s + settings + u"\r\n"_s);
        h.start(installer);
        QCOMPARE(h.messages.calls.size(), 1);
        QTEST(h.messages.calls.first().text, "message");
        QCOMPARE(h.endedWith, exitCode);
        QCOMPARE(h.form.isEnded(), exitCode != -1);
        QVERIFY(!h.shown("PDiskAdresar"));
        QVERIFY(!h.shown("POkrsek"));
        QVERIFY(h.actions.calls.isEmpty());
    }

    // Started under the uninstaller's name: only the removal panel, whatever
    // the settings say, no printer or font check.
    void uninstallerRemovesTickedInstallations() {
        // Goes through the removal twice: first one of two precincts, which keeps the program,
        // then the last one, which takes everything away.
        Harness h;
        h.settings(u"[Instalace]\r\nMisto=PrebiraciMisto\r\n"_s);
        const QString installDir = h.path(u"Volby"_s);
        h.earlierInstallation(installDir);
        QDir().mkpath(h.folders().desktop);
        for (const QString& okrsek : {u"00001"_s, u"00002"_s}) {
            // The data folder's name ends with a dot, "00001.", and the record below has to name
            // it the same way.
            QDir().mkpath(installDir + u"/Tallydesk/Data/"_s + okrsek + u'.');
            addToInstallRecord(installDir, {u"Tallydesk/Data/"_s + okrsek + u"./"_s});
            // Each precinct has a shortcut in both folders, four in all, yet the list further down
            // must have only two lines.
            for (const QString& folder : {h.folders().desktop, h.folders().startMenu})
                CreateShortcut(installDir + u"/Tallydesk/Tallydesk"_s, okrsek + u'.',
                               folder + u"KV-Pořízení "_s + okrsek + u".desktop"_s, QString());
        }

        // The name is given in capitals and is still taken for the uninstaller's, so its case does
        // not matter.
        h.start(u"ODEBRAT2024"_s);
        QCOMPARE(h.form.windowTitle(), u"Volby"_s);
        QCOMPARE(h.title(), u"Odebrání programu"_s);
        QVERIFY(h.shown("POdinstalace"));
        QVERIFY(!h.shown("PDiskAdresar"));
        QVERIFY(!h.shown("POkrsek"));
        QVERIFY(h.actions.calls.isEmpty());
        QVERIFY(!h.form.isEnded());
        auto* list = h.child<QListWidget>("CheckListBox1");
        QCOMPARE(list->count(), 2);

        // The line is looked up by its text, so that the test does not rely on the order of the
        // list.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().endsWith(u"00001"_s))
                list->item(i)->setCheckState(Qt::Checked);
        // One of two precincts is removed: its data and its line go, the other's stay, and the
        // window remains open for more.
        h.child<QPushButton>("BOdebrat")->click();
        QVERIFY(!h.form.isEnded());
        QVERIFY(!QFileInfo::exists(installDir + u"/Tallydesk/Data/00001."_s));
        QVERIFY(QFileInfo::exists(installDir + u"/Tallydesk/Data/00002."_s));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), u"KV-Pořízení 00002"_s);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);

        // The box ticks all lines and unticks them again. After the third click the remaining line
        // is ticked, ready for the final removal.
        h.child<QCheckBox>("CheckBox2")->click();
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        h.child<QCheckBox>("CheckBox2")->click();
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        h.child<QCheckBox>("CheckBox2")->click();
        // The partial removal was silent; only the complete one below has a message.
        QVERIFY(h.messages.calls.isEmpty());
        h.child<QPushButton>("BOdebrat")->click();
        QCOMPARE(h.texts(), QStringList{u"Byla provedena úplná odinstalce"_s});
        QCOMPARE(h.endedWith, 0);
        // With the last precinct gone the whole folder goes, including the uninstaller and the
        // record, and so does the folder in the application menu.
        QVERIFY(!QFileInfo::exists(installDir));
        QVERIFY(!QFileInfo::exists(h.folders().startMenu));
    }

    // Space ticks a line, Enter goes on to "Odebrat" from the list and from
    // "Vše", and Enter there removes.
    void uninstallerByKeyboard() {
        Harness h;
        const QString installDir = h.path(u"Volby"_s);
        h.earlierInstallation(installDir);
        QDir().mkpath(installDir + u"/Tallydesk/Data/00001."_s);
        addToInstallRecord(installDir, {u"Tallydesk/Data/00001./"_s});
        for (const QString& folder : {h.folders().desktop, h.folders().startMenu}) {
            QDir().mkpath(folder);
            CreateShortcut(installDir + u"/Tallydesk/Tallydesk"_s, u"00001."_s,
                           folder + u"KV-Pořízení 00001.desktop"_s, QString());
        }
        // Focus and key presses work only in an active window, so the form is shown before the
        // keyboard is used.
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        h.start(u"Odebrat2024"_s);
        auto* list = h.child<QListWidget>("CheckListBox1");
        auto* odebrat = h.child<QPushButton>("BOdebrat");
        // The casts give both controls the common type QWidget*, which the braced list needs.
        for (QWidget* from : {static_cast<QWidget*>(h.child<QCheckBox>("CheckBox2")),
                              static_cast<QWidget*>(list)}) {
            from->setFocus();
            // Focus moves while events are handled, so the checks wait for it instead of looking
            // once.
            QTRY_VERIFY(from->hasFocus());
            QTest::keyClick(from, Qt::Key_Return);
            QTRY_VERIFY(odebrat->hasFocus());
        }
        list->setFocus();
        // Space acts on the current line, so one has to be chosen first.
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(odebrat->hasFocus());
        QTest::keyClick(odebrat, Qt::Key_Return);
        QCOMPARE(h.texts(), QStringList{u"Byla provedena úplná odinstalce"_s});
        QCOMPARE(h.endedWith, 0);
        QVERIFY(!QFileInfo::exists(installDir));
    }

    // An empty list is no error: the button just ends with exit code 0, without claiming that
    // something was removed.
    void uninstallerWithNothingListedEnds() {
        Harness h;
        h.start(u"Odebrat2024"_s);
        QVERIFY(h.shown("POdinstalace"));
        QCOMPARE(h.child<QListWidget>("CheckListBox1")->count(), 0);
        h.child<QPushButton>("BOdebrat")->click();
        QCOMPARE(h.endedWith, 0);
        QVERIFY(h.messages.calls.isEmpty());
    }

    void diskPanelOffersDisksWithRoom() {
        Harness h;
        const QString home = h.path(u"home"_s);
        // Tries the limit from both sides. "/full" and "/exactly30" have the same space, 31 units
        // less one, which makes 30 whole units and is too little; "/" with exactly 31 is enough. A
        // free space of -1 also keeps a disk off the list.
        h.disks = {{u"/"_s, 31 * kUnit},
                   {u"/full"_s, 31 * kUnit - 1},
                   {u"/exactly30"_s, 30 * kUnit + kUnit - 1},
                   {u"/unreadable"_s, -1},
                   {u"/srv"_s, 500 * kUnit}};
        h.start();
        QCOMPARE(h.child<QLabel>("LDisky")->text(), u"[/, /srv]"_s);
        // The home folder lies on "/": the folder is offered in it.
        QCOMPARE(h.edit("EInstalovatNaDisk")->text(), u"/"_s);
        QCOMPARE(h.edit("EAdresar")->text(), home + u"/Volby"_s);
        QVERIFY(h.child<QPushButton>("BPokracovat")->isEnabled());
        QVERIFY(h.child<QPushButton>("BZmenitAdresar")->isEnabled());

        // Another listed disk: "Volby" at its root; an unlisted one goes back
        // to the disk offered first.
        h.edit("EInstalovatNaDisk")->setText(u"/srv"_s);
        // An accepted disk changes the offered folder: "/srv" is not the home folder's disk, so
        // the folder becomes "/srv/Volby".
        h.form.EInstalovatNaDiskExit();
        QCOMPARE(h.edit("EAdresar")->text(), u"/srv/Volby"_s);
        h.edit("EInstalovatNaDisk")->setText(u"/full"_s);
        // "/full" is a real disk of the machine but has no room, so it is treated like any
        // unlisted text and both fields return to the first offer.
        h.form.EInstalovatNaDiskExit();
        QCOMPARE(h.edit("EInstalovatNaDisk")->text(), u"/"_s);
        QCOMPARE(h.edit("EAdresar")->text(), home + u"/Volby"_s);

        // A click empties the disk and the folder together, so that the folder never belongs to a
        // disk no longer shown.
        h.form.EInstalovatNaDiskClick();
        QCOMPARE(h.edit("EInstalovatNaDisk")->text(), QString());
        QCOMPARE(h.edit("EAdresar")->text(), QString());
        QVERIFY(h.messages.calls.isEmpty());
    }

    void homeOnNoUsableDiskOffersFirstDisk() {
        Harness h;
        // The home folder lies on a disk of its own with only 3 units free. That disk is not
        // listed, so the offer falls to the first disk that is.
        h.disks = {{h.path(u"home"_s), 3 * kUnit}, {u"/srv"_s, 500 * kUnit}};
        h.start();
        QCOMPARE(h.child<QLabel>("LDisky")->text(), u"[/srv]"_s);
        QCOMPARE(h.edit("EInstalovatNaDisk")->text(), u"/srv"_s);
        QCOMPARE(h.edit("EAdresar")->text(), u"/srv/Volby"_s);
    }

    void noDiskWithRoomStops() {
        Harness h;
        // The single disk has one less than 31 units, so the list comes out empty and the
        // installer says so and ends with code 1.
        h.disks = {{u"/"_s, 30 * kUnit + kUnit - 1}};
        h.start();
        QCOMPARE(h.texts(), QStringList{u"Málo místa pro instalaci"_s});
        QCOMPARE(h.messages.calls.first().kind, FakeMessages::Kind::Plain);
        QCOMPARE(h.endedWith, 1);
        QCOMPARE(h.child<QLabel>("LDisky")->text(), u"[]"_s);
    }

    // "Volby" is added to whatever folder is chosen, and a disk root gives "/Volby" with a single
    // slash. A cancelled dialog leaves the folder from the disk panel.
    void folderDialog_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("folder");
        QTest::newRow("disk root") << "/"
                                   << "/Volby";
        QTest::newRow("folder") << "/srv/elections"
                                << "/srv/elections/Volby";
        QTest::newRow("cancelled keeps the folder") << ""
                                                    << "/srv/Volby";
    }
    void folderDialog() {
        QFETCH(QString, chosen);
        Harness h;
        h.disks = {{u"/srv"_s, 500 * kUnit}};
        h.start();
        // May be set after start(), as the dialog function reads it only when it is called.
        h.dialogAnswer = chosen;
        h.form.ZmenitAdresar();
        QCOMPARE(h.dialogRoots, QStringList{h.path(u"home"_s)}); // the home folder
        QTEST(h.edit("EAdresar")->text(), "folder");
    }

    // By keyboard: Tab reaches every control of the disk panel, Enter in
    // the disk field goes on to "Pokračovat".
    void diskPanelByKeyboard() {
        Harness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        h.start();
        // Start-up leaves the focus on the button, so Enter alone accepts the offered folder.
        QCOMPARE(h.form.focusWidget()->objectName(), u"BPokracovat"_s);
        QStringList reached;
        // Four steps go once round the panel: from the button through the three other controls and
        // back to the button.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(h.form.focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents(); // the field's exit runs queued
            reached << h.form.focusWidget()->objectName();
        }
        QCOMPARE(reached, (QStringList{u"EInstalovatNaDisk"_s, u"EAdresar"_s, u"BZmenitAdresar"_s,
                                       u"BPokracovat"_s}));
        h.edit("EInstalovatNaDisk")->setFocus();
        QTest::keyClick(h.form.focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(h.form.focusWidget()->objectName(), u"BPokracovat"_s);
        QVERIFY(h.messages.calls.isEmpty());
        // The panel's help speaks of mounted disks, not of drive letters.
        const QString help = h.form.findChild<QPlainTextEdit*>(u"MDiskAdresar"_s)->toPlainText();
        QVERIFY2(!help.contains(u"písmen"_s) && help.contains(u"místa připojení"_s),
                 qPrintable(help));
    }

    // The real folder dialog: Qt's own, in Czech, at the folder given.
    void folderDialogInCzech() {
        QTemporaryDir home;
        QStringList texts;
        QString at;
        // browseForFolder() does not return until the dialog closes. The zero timer fires inside
        // the dialog's own event loop, which is the only moment at which its texts can be read.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            at = dialog->directory().absolutePath();
            texts << dialog->windowTitle();
            // Only what the user sees counts; hidden buttons and labels are passed over, as their
            // texts may be untranslated.
            for (auto* b : dialog->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    texts << b->text();
            for (auto* l : dialog->findChildren<QLabel*>())
                if (l->isVisible())
                    texts << l->text();
            // Closes the dialog as "Cancel" would. Without it the call below would never return.
            dialog->reject();
        });
        // A cancelled dialog gives an empty string, the same value the Harness uses for
        // "cancelled".
        QCOMPARE(browseForFolder(nullptr, QString(), home.path()), QString());
        QCOMPARE(at, home.path());
        for (const QString& english : {u"Look in"_s, u"Directory"_s, u"Files of type"_s,
                                       u"Choose"_s, u"Cancel"_s, u"Find"_s, u"Open"_s})
            for (const QString& t : texts)
                QVERIFY2(!t.contains(english), qPrintable(t));
        QVERIFY(texts.contains(u"Vyberte adresář pro instalaci"_s));
        QVERIFY(texts.contains(u"Zrušit"_s));
    }

    void continueCreatesFolderAndShowsPrecinctPanel() {
        Harness h;
        h.start();
        // None of the three levels exists, so the folder has to be made together with its parents.
        const QString folder = h.path(u"a/b/Volby"_s);
        h.edit("EAdresar")->setText(folder);
        h.child<QPushButton>("BPokracovat")->click();
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(h.form.context().InstallDir, folder + u'/');
        // The core gets the same folder as the form keeps, with the closing slash added to what
        // was typed.
        QCOMPARE(h.actions.context.InstallDir, folder + u'/');
        QVERIFY(!h.shown("PDiskAdresar"));
        QVERIFY(h.shown("POkrsek"));
        QVERIFY(!h.shown("BInstalovaOkrsek"));
        QCOMPARE(h.actions.calls,
                 (QStringList{u"begin"_s, u"readInstalledPrecinct"_s, u"preparePackage"_s}));
    }

    void continueRefusesFolderThatCannotBeMade() {
        Harness h;
        h.start();
        // A folder below an ordinary file cannot be made by anyone, so the test works whatever
        // rights its user has.
        writeFileAtomic(h.path(u"file"_s), "x");
        h.edit("EAdresar")->setText(h.path(u"file/Volby"_s));
        h.child<QPushButton>("BPokracovat")->click();
        QCOMPARE(h.messages.calls.size(), 1);
        QCOMPARE(h.messages.calls.first().kind, FakeMessages::Kind::Warning);
        QVERIFY(h.messages.calls.first().text.startsWith(u"Složku nelze vytvořit"_s));
        QVERIFY(h.shown("PDiskAdresar"));
        QVERIFY(!h.form.isEnded());
        // The folder is checked before begin(), so after a refusal the core has nothing to take
        // back.
        QVERIFY(h.actions.calls.isEmpty());
    }

    // A folder with a symbolic link under a name the installation writes
    // is refused on the disk panel: the user chooses again.
    void continueRefusesAFolderWithALink() {
        Harness h;
        h.start();
        const QString folder = h.path(u"Volby"_s);
        QDir().mkpath(folder);
        QDir().mkpath(h.path(u"jinde"_s));
        // The link has the name of the program's folder; followed, it would lead the
        // installation's files into "jinde".
        QVERIFY(QFile::link(h.path(u"jinde"_s), folder + u"/Tallydesk"_s));
        h.edit("EAdresar")->setText(folder);
        h.child<QPushButton>("BPokracovat")->click();
        QCOMPARE(h.messages.calls.size(), 1);
        QCOMPARE(h.messages.calls.first().kind, FakeMessages::Kind::Warning);
        QVERIFY(h.messages.calls.first().text.contains(folder + u"/Tallydesk"_s));
        QVERIFY(h.shown("PDiskAdresar"));
        QVERIFY(!h.form.isEnded());
        QVERIFY(h.actions.calls.isEmpty());
    }

    // The window closed after the package was prepared: the deciphered code
    // lists go with the installer, and so does the folder made for nothing.
    void closingTheWindowLeavesNothing() {
        // A place outside the Harness's own folder. Otherwise that folder's removal would hide
        // files the installer had left.
        QTemporaryDir place;
        const QString installDir = place.filePath(u"Volby"_s);
        {
            // The inner block ends the life of the Harness, and with it the form and the core,
            // before the folder is looked at.
            Harness h;
            h.demoPackage();
            h.actions.realPackage = true;
            h.start();
            h.edit("EAdresar")->setText(installDir);
            h.child<QPushButton>("BPokracovat")->click();
            QVERIFY2(h.messages.calls.isEmpty(), qPrintable(h.texts().join(u'|')));
            // Shows that the lists really were unpacked; without this the emptiness below would
            // prove nothing.
            QVERIFY(!platform::findFileNoCase(h.actions.tempFolder(), u"kvcoco.xml"_s).isEmpty());
        }
        QVERIFY(!QFileInfo::exists(installDir));
        QCOMPARE(
            QDir(place.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    // The precinct panel's checks, as the core makes them.
    void fieldChecks_data() {
        QTest::addColumn<QString>("obec");
        QTest::addColumn<QString>("okrsek");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("obecAfter");
        QTest::addColumn<QString>("okrsekAfter");
        QTest::addColumn<bool>("install");
        QTest::newRow("first precinct") << "500011"
                                        << "1"
                                        << ""
                                        << "500011"
                                        << "00001" << true;
        QTest::newRow("last precinct") << "500011"
                                       << "00003"
                                       << ""
                                       << "500011"
                                       << "00003" << true;
        // The list gives this municipality precincts 1 to 3, so "4" is the first one refused. The
        // field is emptied, while the municipality stays.
        QTest::newRow("precinct above the range") << "500011"
                                                  << "4"
                                                  << "Chybně zadané číslo okrsku\r"
                                                     "Obec Želechovice má okrsky 1 až 3."
                                                  << "500011"
                                                  << "" << false;
        QTest::newRow("empty precinct") << "500011"
                                        << ""
                                        << "Chybně zadané číslo okrsku\r"
                                           "Obec Želechovice má okrsky 1 až 3."
                                        << "500011"
                                        << "" << false;
        // The range in the list is 0 to 9, and "1" would lie in it, but a range beginning at 0
        // counts as having no precinct at all.
        QTest::newRow("range starting at zero") << "500020"
                                                << "1"
                                                << "Chybně zadané číslo okrsku\r"
                                                   "Obec Nula nemá žádný okrsek k instalaci."
                                                << "500020"
                                                << "" << false;
        // The municipality fails first and its field is emptied, so the precinct is not even
        // entered.
        QTest::newRow("unknown municipality") << "123456"
                                              << ""
                                              << "Chybně zadané číslo obce"
                                              << ""
                                              << "" << false;
    }
    void fieldChecks() {
        QFETCH(QString, obec);
        QFETCH(QString, okrsek);
        QFETCH(QString, message);
        Harness h;
        h.start();
        h.edit("EAdresar")->setText(h.path(u"Volby"_s));
        h.child<QPushButton>("BPokracovat")->click();
        h.edit("ECisloObce")->setText(obec);
        h.form.ECisloObceExit();
        // Goes on to the precinct only when the municipality passed, as a user would. Otherwise
        // the second check would add its own message.
        if (h.messages.calls.isEmpty()) {
            QCOMPARE(h.child<QLabel>("LNazevObce")->text().isEmpty(), false);
            h.edit("ECisloOkrsku")->setText(okrsek);
            h.form.ECisloOkrskuExit();
        }
        QCOMPARE(h.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QTEST(h.edit("ECisloObce")->text(), "obecAfter");
        QTEST(h.edit("ECisloOkrsku")->text(), "okrsekAfter");
        QTEST(h.shown("BInstalovaOkrsek"), "install");
        // A wrong entry is never the end: the user can type again.
        QVERIFY(!h.form.isEnded());
    }

    // Enter on a button does what it says: the whole precinct panel by
    // keyboard, from "Pokračovat" to "Instalovat".
    void enterPressesTheButton() {
        Harness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        h.start();
        h.edit("EAdresar")->setText(h.path(u"Volby"_s));
        auto* pokracovat = h.child<QPushButton>("BPokracovat");
        QTRY_VERIFY(pokracovat->hasFocus());
        // The main Return key is used here and the keypad's Enter on "Instalovat" below; the two
        // are different keys in Qt, and both have to press the button.
        QTest::keyClick(pokracovat, Qt::Key_Return);
        QVERIFY(h.shown("POkrsek"));
        QTRY_VERIFY(h.edit("ECisloObce")->hasFocus());
        test::typeText(h.edit("ECisloObce"), u"500011"_s);
        QTest::keyClick(h.edit("ECisloObce"), Qt::Key_Return);
        QTRY_VERIFY(h.edit("ECisloOkrsku")->hasFocus());
        test::typeText(h.edit("ECisloOkrsku"), u"2"_s);
        QTest::keyClick(h.edit("ECisloOkrsku"), Qt::Key_Return);
        auto* instalovat = h.child<QPushButton>("BInstalovaOkrsek");
        // The button appears and takes the focus only after the precinct has passed its check, so
        // waiting for the focus waits for the check as well.
        QTRY_VERIFY(instalovat->hasFocus());
        QTest::keyClick(instalovat, Qt::Key_Enter);
        QTRY_COMPARE(h.endedWith, 0);
        QVERIFY(h.actions.calls.contains(u"install"_s));
        QVERIFY(h.messages.calls.isEmpty());
    }

    // The demo's memo reads as two lines; F1 asks for the panel on show,
    // which the help has a section for.
    void demoMemoAndHelpSections() {
        Harness h;
        h.settings(u"[Instalace]\r\nMisto=Okrsek\r\ndemo=A\r\n"_s);
        h.start();
        QCOMPARE(h.child<QPlainTextEdit>("MDemoverze")->toPlainText(),
                 u"Demoverze programu:\nZadejte obec = 999999, okrsek = 999"_s);
        // The help page is compiled into the program as a resource, so it can be read without the
        // form asking for it.
        QFile help(u":/help/KVinstal.html"_s);
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(help.readAll());
        // The section's name is the object name of the panel on show, so renaming a panel means
        // changing the id in the page too.
        QCOMPARE(h.form.helpSection(), u"PDiskAdresar"_s);
        QVERIFY(page.contains(u"id=\"PDiskAdresar\""_s));
        h.edit("EAdresar")->setText(h.path(u"Volby"_s));
        h.child<QPushButton>("BPokracovat")->click();
        QCOMPARE(h.form.helpSection(), u"POkrsek"_s);
        QVERIFY(page.contains(u"id=\"POkrsek\""_s));
        // Panels this test does not open need their section as well.
        for (const char* panel : {"PPrebiraciMisto", "POdinstalace", "PTest"})
            QVERIFY2(page.contains(u"id=\""_s + QLatin1StringView(panel) + u'"'), panel);
    }

    void missingMunicipalityListStops() {
        Harness h;
        // The package step reports success without the list, so the precinct panel opens and the
        // gap is found only when the municipality is looked up. That ends the installer, since no
        // other entry could help.
        h.actions.withMunicipalityList = false;
        h.start();
        h.edit("EAdresar")->setText(h.path(u"Volby"_s));
        h.child<QPushButton>("BPokracovat")->click();
        h.edit("ECisloObce")->setText(u"500011"_s);
        h.form.ECisloObceExit();
        QCOMPARE(h.texts(), QStringList{u"Nenalezen číselník obcí"_s});
        QCOMPARE(h.endedWith, 1);
    }

    void installRunsOnlyTheCheckedPrecinct() {
        Harness h;
        h.start();
        h.edit("EAdresar")->setText(h.path(u"Volby"_s));
        h.child<QPushButton>("BPokracovat")->click();
        h.edit("ECisloObce")->setText(u"500011"_s);
        h.form.ECisloObceExit();
        h.edit("ECisloOkrsku")->setText(u"2"_s);
        h.form.ECisloOkrskuExit();
        QVERIFY(h.shown("BInstalovaOkrsek"));

        // Typed over after the check: the click waits for the field's check.
        h.edit("ECisloOkrsku")->setText(u"3"_s);
        // The text changed from the checked "00002" to "3" without the field's exit, so the click
        // must not install either of them.
        h.form.BInstalovat();
        QVERIFY(!h.actions.calls.contains(u"install"_s));

        // Another municipality: the precinct has to pass its check again.
        h.edit("ECisloOkrsku")->setText(u"00002"_s);
        h.edit("ECisloObce")->setText(u"500020"_s);
        // The precinct field again holds the text that was checked, but for the other
        // municipality. The new check hides the button, and a direct call of its handler does
        // nothing either.
        h.form.ECisloObceExit();
        QVERIFY(!h.shown("BInstalovaOkrsek"));
        h.form.BInstalovat();
        QVERIFY(!h.actions.calls.contains(u"install"_s));
    }

    void installEnds_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("testPanel");
        // The result travels as an int, and the test casts it back to StepResult.
        QTest::newRow("installed") << "Misto=Okrsek" << int(StepResult::Ok)
                                   << QStringList{u"install"_s, u"finish"_s} << 0 << false;
        // In log mode the installer stays open on the test panel after a success, and finish() is
        // not called.
        QTest::newRow("log mode keeps running")
            << "Log=A" << int(StepResult::Ok) << QStringList{u"install"_s} << -1 << true;
        // A refusal leaves the precinct panel in place for another try, whereas a stop, in the
        // next row, ends the installer with code 1. Neither calls finish().
        QTest::newRow("refused") << "Misto=Okrsek" << int(StepResult::Refused)
                                 << QStringList{u"install"_s} << -1 << false;
        QTest::newRow("stopped") << "Misto=Okrsek" << int(StepResult::Stopped)
                                 << QStringList{u"install"_s} << 1 << false;
    }
    void installEnds() {
        QFETCH(QString, settings);
        QFETCH(int, result);
        QFETCH(bool, testPanel);
        Harness h;
        h.settings(u"[Instalace]\r\n"_s + settings + u"\r\n"_s);
        h.actions.installResult = static_cast<StepResult>(result);
        h.start();
        h.edit("EAdresar")->setText(h.path(u"Volby"_s));
        h.child<QPushButton>("BPokracovat")->click();
        h.edit("ECisloObce")->setText(u"500011"_s);
        h.form.ECisloObceExit();
        h.edit("ECisloOkrsku")->setText(u"1"_s);
        h.form.ECisloOkrskuExit();
        // The steps of start-up and of the checks are dropped, so the comparison below sees only
        // what the click caused.
        h.actions.calls.clear();
        h.form.BInstalovat();
        QTEST(h.actions.calls, "after");
        QTEST(h.endedWith, "exitCode");
        QCOMPARE(h.shown("PTest"), testPanel);
        QCOMPARE(h.shown("POkrsek"), !testPanel);
        // The text about the running installation is taken away however it ended.
        QCOMPARE(h.child<QLabel>("LInstaluji")->text(), QString());
    }

    // The whole road through the window over the real core: a package of the
    // demo lists, the disk panel, the demo precinct, the installation. The
    // installer runs from the package folder, or is the installed one with
    // the package's settings file named (a stick whose files lost their
    // execute bits): the package is the settings file's folder, and the
    // uninstaller is a copy of the installer that runs.
    void installsDemoPrecinctFromPackage_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("from the package folder") << false;
        QTest::newRow("installed, --nastaveni") << true;
    }
    void installsDemoPrecinctFromPackage() {
        QFETCH(bool, installed);
        Harness h;
        h.demoPackage();
        h.actions.realPackage = true;

        QString installer = h.path(u"package/KVinstal"_s);
        if (installed) {
            installer = h.path(u"usr/bin/KVinstal"_s);
            QDir().mkpath(h.path(u"usr/bin"_s));
            // The bytes differ from those of the package's installer, so the last comparison can
            // tell which of the two was copied as the uninstaller.
            writeFileAtomic(installer, "the installed installer");
            // Takes the execute bit from every file of the package, so the installation must not
            // depend on it.
            for (const QFileInfo& file : QDir(h.path(u"package"_s)).entryInfoList(QDir::Files))
                QFile::setPermissions(file.filePath(), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ReadGroup | QFile::ReadOther);
            h.form.Inicializace(
                {installer, h.folders(), h.path(u"home"_s), h.path(u"package/KVinstal.ini"_s)});
            // The package folder follows the settings file named as the fourth value, not the
            // folder of the running installer.
            QCOMPARE(h.form.context().packageDir, h.path(u"package/"_s));
        } else {
            h.start();
        }
        QCOMPARE(h.title(), u"Instalace programu pro okrskové volební komise - demoverze"_s);
        QVERIFY(h.shown("MDemoverze"));
        const QString installDir = h.path(u"Volby/"_s);
        h.edit("EAdresar")->setText(h.path(u"Volby"_s));
        h.child<QPushButton>("BPokracovat")->click();
        QVERIFY2(h.messages.calls.isEmpty(), qPrintable(h.texts().join(u'|')));
        h.edit("ECisloObce")->setText(u"999999"_s);
        h.form.ECisloObceExit();
        h.edit("ECisloOkrsku")->setText(u"999"_s);
        h.form.ECisloOkrskuExit();
        QVERIFY2(h.messages.calls.isEmpty(), qPrintable(h.texts().join(u'|')));
        h.child<QPushButton>("BInstalovaOkrsek")->click();

        QCOMPARE(h.texts().size(), 1);
        QCOMPARE(h.endedWith, 0);
        // "999" becomes "00999", and the data folder's name has a dot at its end.
        const QString data = installDir + u"Tallydesk/Data/00999./"_s;
        // The end says what went where and where the shortcut is.
        QCOMPARE(h.texts().first(),
                 u"Konec instalace\r\rProgram Tallydesk pro okrsek 00999 obce "_s +
                     h.child<QLabel>("LNazevObce")->text() +
                     u" (999999) je nainstalován v "
                     u"adresáři\r"_s +
                     installDir + u"Tallydesk/,\rdata okrsku jsou v adresáři\r"_s + data +
                     u".\rProgram spustíte zástupcem na ploše\r"_s + h.folders().desktop +
                     u"KV-Pořízení 00999.desktop\rnebo z nabídky aplikací (složka Volby2024)."_s);
        QVERIFY(QFileInfo(data + u"STANICE.RCD"_s).isFile());
        QVERIFY(QFileInfo(data + u"HLASO.RCD"_s).isFile());
        QVERIFY(QFileInfo(h.folders().desktop + u"KV-Pořízení 00999.desktop"_s).isFile());
        // Nothing else may lie at the top of the folder, hidden files included, so the work folder
        // with the unpacked lists has to be gone.
        QCOMPARE(QDir(installDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({u"Odebrat2024"_s, u"Odebrat2024.seznam"_s, u"Tallydesk"_s}));
        // The window's log lines reach the installation's log file.
        QVERIFY(readWholeFile(installDir + u"Tallydesk/setup.log"_s, kv::kMaxAnyFileSize)
                    .startsWith("vw=99\n"));
        QCOMPARE(readWholeFile(installDir + u"Odebrat2024"_s, kv::kMaxAnyFileSize),
                 readWholeFile(installer, kv::kMaxAnyFileSize));
    }

    // As a person types: a refused municipality keeps the focus, and the
    // precinct field, only passed through, is not checked.
    void refusedMunicipalityKeepsFocus() {
        Harness h;
        h.start();
        h.edit("EAdresar")->setText(h.path(u"Volby"_s));
        h.child<QPushButton>("BPokracovat")->click();
        // From here on real focus changes call the exit handlers, so the form has to be active.
        QVERIFY(test::showActive(&h.form));
        TSEdit* obec = h.edit("ECisloObce");
        QTRY_VERIFY(obec->hasFocus());
        // The field drops the letter and keeps the six digits, an unknown municipality.
        QTest::keyClicks(obec, u"12x3456"_s);
        QCOMPARE(obec->text(), u"123456"_s);
        QTest::keyClick(obec, Qt::Key_Return);
        QTRY_COMPARE(h.texts(), QStringList{u"Chybně zadané číslo obce"_s});
        QTRY_VERIFY(obec->hasFocus());
        QCOMPARE(obec->text(), QString());
        // The field's exit check is queued. The short wait gives a second check the time to run,
        // so that a repeated message would be caught by the count.
        QTest::qWait(50);
        QCOMPARE(h.messages.calls.size(), 1);

        QTest::keyClicks(obec, u"500011"_s);
        QTest::keyClick(obec, Qt::Key_Return);
        QTRY_VERIFY(h.edit("ECisloOkrsku")->hasFocus());
        QTRY_COMPARE(h.child<QLabel>("LNazevObce")->text(), u"Želechovice"_s);
        QTest::keyClicks(h.edit("ECisloOkrsku"), u"3"_s);
        QTest::keyClick(h.edit("ECisloOkrsku"), Qt::Key_Return);
        QTRY_VERIFY(h.child<QPushButton>("BInstalovaOkrsek")->hasFocus());
        QCOMPARE(h.edit("ECisloOkrsku")->text(), u"00003"_s);
        // The municipality field the Tab passed on the way to the button is
        // not checked again (which would take the checked precinct back).
        QTest::qWait(50);
        QVERIFY(h.child<QPushButton>("BInstalovaOkrsek")->hasFocus());
        // One call for the refused number and one for the accepted one. A third would mean that
        // passing through the field checked it again.
        QCOMPARE(h.actions.calls.count(u"checkMunicipality"_s), 2);
        QCOMPARE(h.messages.calls.size(), 1);
        QTest::keyClick(h.child<QPushButton>("BInstalovaOkrsek"), Qt::Key_Space);
        QTRY_COMPARE(h.endedWith, 0);
    }

    // Every panel as a screen reader finds it: each control that takes the
    // focus has a name.
    void everyControlIsNamed() {
        Harness h;
        h.start();
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        // Only one panel is on show at a time, so all are opened here to have their controls
        // examined together.
        for (QFrame* panel : h.form.findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
            panel->show();
        // Controls that are hidden until some step, such as the install button, are shown as well.
        for (QWidget* hidden : h.form.findChildren<QWidget*>())
            hidden->setVisible(true);
        const QStringList unnamed = test::unnamedControls(&h.form);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestTForm1)
#include "tst_tform1.moc"
