// Every reader of a file from a folder a user or a prepared package
// controls, against what may stand in the file's place: a FIFO nobody writes
// to, a link to an endless device, a file far larger than its format allows.
// Each ends at once with a KvError that says in Czech what it found; none
// waits, and none reads more than its bound.

#include "codelists/lookups.h"
#include "codelists/station.h"
#include "installer/accesslist.h"
#include "installer/package.h"
#include "installer/shortcuts.h"
#include "installer/xmlcodelist.h"
#include "installer/ziparchive.h"
#include "storage/eventlog.h"
#include "storage/exportfile.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/kverror.h"
#include "storage/secondentry.h"
#include "storage/vysledky.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace kv;

namespace {

// Reads the file `name` of the folder `dir` the way the programs do.
using Reader = std::function<void(const QString& dir)>;

enum class Thing { Fifo, Device, Huge };

struct ReaderCase {
    const char* title;
    QString name;
    Reader read;
    bool looksFirst = false; // asks whether a file is there before reading
};

const PrecinctContext precinct(const QString& dir, bool inMemory = false) {
    return {dir, u"500011"_s, 1, {}, inMemory};
}

QList<ReaderCase> readers() {
    return {
        {"voting record", u"HLASO.RCD"_s,
         [](const QString& dir) {
             THlasovani h;
             CistHlasovani(dir, h);
         }},
        {"members", u"KOMISE.RCD"_s,
         [](const QString& dir) {
             TKomiseList k;
             CistKomisi(dir, k);
         }},
        {"event log", u"MONITOR.RCD"_s, [](const QString& dir) { CistLog(dir); }},
        {"saved results", u"EE500011.00001"_s,
         [](const QString& dir) {
             TVysledky v;
             CistVysledky(precinct(dir), ResultsKind::Saved, v);
         }},
        {"saved results in memory (kvtool)", u"EE500011.00001"_s,
         [](const QString& dir) {
             TVysledky v;
             CistVysledky(precinct(dir, true), ResultsKind::Saved, v);
         }},
        {"second entry", u"KONTROLA.POR"_s,
         [](const QString& dir) { readSecondEntry(precinct(dir)); }},
        {"export of the confirmed results", u"OE500011.00001"_s,
         [](const QString& dir) {
             QTemporaryDir target;
             const ExportCopyResult r = KopirujVysledky(dir + u'/', target.path() + u'/',
                                                        u"500011"_s, ResultsKind::Confirmed, 1);
             if (!r.ok())
                 throw KvError(r.reason);
         }},
        {"station", u"STANICE.RCD"_s, [](const QString& dir) { ReadStation(dir); }},
        {"parties", u"STRANY.RCD"_s, [](const QString& dir) { LoadParties(dir); }},
        {"error catalogue", u"CISCHYB.RCD"_s, [](const QString& dir) { ReadErrorCatalogue(dir); }},
        {"access list", u"PRISTUPY.T"_s, [](const QString& dir) { readAccessList(dir); }},
        {"package settings", u"KVinstal.ini"_s,
         [](const QString& dir) { readPackageSettings(dir + u"/KVinstal.ini"_s); }},
        {"package archive", u"KVarchvo.compress"_s,
         [](const QString& dir) { ZipReader archive(dir + u"/KVarchvo.compress"_s); }},
        {"XML code list", u"KVcoco.xml"_s,
         [](const QString& dir) {
             XmlRecordReader list(dir + u"/KVcoco.xml"_s);
             XmlRecord r;
             while (list.next(r)) {
             }
         }},
        {"shortcut", u"Volby.desktop"_s,
         [](const QString& dir) { GetShellLinkInfo(dir + u"/Volby.desktop"_s); }, true},
    };
}

void put(Thing thing, const QString& path) {
    switch (thing) {
    case Thing::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return;
    case Thing::Device:
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
        return;
    case Thing::Huge: {
        // Sparse: costs no disk, and no reader may get as far as reading it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(8LL * 1024 * 1024 * 1024));
        return;
    }
    }
}

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT
private slots:
    void refusedWithTheReason_data() {
        QTest::addColumn<int>("reader");
        QTest::addColumn<int>("thing");
        QTest::addColumn<QString>("reason");
        const QList<ReaderCase> all = readers();
        const struct {
            Thing thing;
            const char* title;
            QString reason;
        } things[] = {{Thing::Fifo, "a FIFO", u"místo souboru je tam roura (FIFO)"_s},
                      {Thing::Device, "a link to /dev/zero", u"místo souboru je tam zařízení"_s},
                      {Thing::Huge, "8 GB", u"příliš velký"_s}};
        for (qsizetype i = 0; i < all.size(); ++i) {
            for (const auto& t : things) {
                // A reader that first asks whether a file is there finds none
                // in a FIFO or a device, and says so: it never opens them.
                if (all[i].looksFirst && t.thing != Thing::Huge)
                    continue;
                QTest::addRow("%s: %s", all[i].title, t.title)
                    << int(i) << int(t.thing) << t.reason;
            }
        }
    }
    void refusedWithTheReason() {
        QFETCH(int, reader);
        QFETCH(int, thing);
        QFETCH(QString, reason);
        const ReaderCase r = readers().at(reader);
        QTemporaryDir dir;
        put(Thing(thing), dir.filePath(r.name));
        try {
            r.read(dir.path());
            QFAIL("read without an error");
        } catch (const KvError& e) {
            QVERIFY2(e.text().contains(reason), qPrintable(e.text()));
            QVERIFY2(e.text().contains(r.name), qPrintable(e.text()));
        }
    }
};

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
