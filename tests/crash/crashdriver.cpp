// The saves the crash harness kills: one sub-command per save path, run on a
// prepared precinct in a loop that alternates between two contents, so that
// a kill at any moment lands inside a save. "ready" on stdout follows the
// first complete save; a small status file shared with the harness says
// whether a save is under way and how many have ended.
//
//   crashdriver PATH PROGRAMDIR DATADIR STATUSFILE [once]
//
// With "once" two rounds are saved and the driver ends.

#include "checks/kvchyby.h"
#include "codelists/lookups.h"
#include "codelists/station.h"
#include "crashcase.h"
#include "entry/entryform.h"
#include "entry/entryhost.h"
#include "installer/conversion.h"
#include "shell/session.h"
#include "storage/exportfile.h"
#include "storage/kverror.h"
#include "storage/precinctrecords.h"
#include "storage/secondentry.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"
#include "support/sessioncommands.h"

#include <QApplication>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

struct Status {
    quint32 inSave;
    quint32 saves;
};

Status* mapStatus(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    void* at = ::mmap(nullptr, sizeof(Status), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    return at == MAP_FAILED ? nullptr : static_cast<Status*>(at);
}

struct Dirs {
    QString program;
    QString data;
    PrecinctContext ctx() const { return crash::demoContext(data); }
};

using Save = std::function<void(quint32 round)>;

// The results store, alternating kinds: the new kind is written before the
// old one goes. Content 0 is stored as saved, content 1 as confirmed.
Save resultsSave(const Dirs& d) {
    return [d](quint32 round) {
        const TVysledky v = crash::record(d.program, int(round % 2));
        if (round % 2 == 0)
            storeSavedResults(d.ctx(), v);
        else
            storeConfirmedResults(d.ctx(), v);
    };
}

// The check command: a clean record becomes confirmed, a faulty one stays
// saved.
Save checkSave(const Dirs& d) {
    auto messages = std::make_shared<test::FakeMessages>();
    auto clock = std::make_shared<test::FakeClock>();
    auto random = std::make_shared<test::FakeRandom>(4242);
    auto session =
        std::make_shared<shell::TallySession>(shell::StartupDirs{d.program, d.data, d.data},
                                              *messages, *clock, *random, test::notingCommands());
    session->start();
    return [d, messages, clock, random, session](quint32 round) {
        crash::storeRecord(d.program, d.data, round % 2 == 0 ? 0 : 2);
        messages->calls.clear();
        session->commandKontroly();
    };
}

// The event log as the second entry's comparisons append to it.
Save eventLogSave(const Dirs& d) {
    return [d](quint32 round) {
        logSecondEntryOutcome(d.data, int(round % 3), QDateTime(QDate(2024, 6, 8), QTime(22, 0)));
    };
}

Save stationSave(const Dirs& d) {
    return [d](quint32 round) { SetStationStav(d.data, round % 2 ? u"A"_s : u"N"_s); };
}

// The export after a check: the confirmed file, then its copy.
Save exportSave(const Dirs& d) {
    return [d](quint32 round) {
        storeConfirmedResults(d.ctx(), crash::record(d.program, int(round % 2)));
        const ExportCopyResult r = KopirujVysledky(d.data, d.program + u"Export"_s, d.ctx().obec,
                                                   ResultsKind::Confirmed, d.ctx().okrsek);
        if (!r.ok())
            throw KvError(r.reason);
    };
}

// The code lists as the installer converts them.
Save conversionSave(const Dirs& d) {
    return [d](quint32) {
        const TStaniceInfo station = ReadStation(d.data);
        ConvertErrorCatalogue(d.program);
        ConvertSpecialPrecincts(d.program);
        MakeSpecialPrecinctLookup(d.program);
        ConvertMunicipalities(d.program, station);
        ConvertPartiesAndCandidates(d.program);
        ConvertVoterCounts(d.program);
        ConvertActions(d.program);
    };
}

// The entry form, shown offscreen, changing pages: each change stores the
// results as saved, HLASO.RCD, KOMISE.RCD and, as `Stav` was reset to "A"
// (exported) just before, STANICE.RCD.
class EntryDriver {
public:
    explicit EntryDriver(const Dirs& d)
        : m_dirs(d), m_cisChyb(d.program),
          m_host{
              .vysledky = m_v,
              .hlasovani = m_h,
              .komise = m_komise,
              .messages = m_messages,
              .programDir = d.program,
              .dataDir = d.data,
              .station = [this] { return ReadStation(m_dirs.data); },
              .procDopoctiTS =
                  [this] {
                      QList<int> order;
                      for (const TStranaInfo& party : LoadParties(m_dirs.program))
                          order << party.cislo();
                      ProcDopoctiTS(m_v, m_h, order, u"99"_s,
                                    QDateTime(QDate(2024, 6, 8), QTime(22, 15, 30)), 4242);
                  },
              .setStav = [this](const QString& stav) { SetStationStav(m_dirs.data, stav); },
              .kontroly = [](Vybrano) { return true; },
              .exportTisk = [] {},
              // A failed save is what the harness is looking for: it ends
              // the driver with the message.
              .guard =
                  [](const std::function<void()>& body) {
                      body();
                      return true;
                  },
              .textChyby = [this](int code) { return m_cisChyb.NajdiChybu(code).ZkrText.text(); },
              .mainCaption = u"Hlavní okno"_s,
          },
          m_form(m_host) {
        m_form.setBeeper([] {});
        if (!m_form.FormShow(nullptr))
            throw KvError(u"Formulář nelze otevřít"_s, d.data);
    }

    void save(quint32 round) {
        SetStationStav(m_dirs.data, u"A"_s);
        m_v.T2.ZapsOsoby = crash::kZapsOsoby[round % 2];
        m_form.vyberStranku(round % 2 == 0 ? TR_Vstupni_Form::kOddilII : TR_Vstupni_Form::kOddilI);
    }

private:
    Dirs m_dirs;
    TVysledky m_v;
    THlasovani m_h;
    TKomiseList m_komise;
    test::FakeMessages m_messages;
    TCisChyb m_cisChyb;
    EntryHost m_host;
    TR_Vstupni_Form m_form;
};

Save entrySave(const Dirs& d) {
    auto driver = std::make_shared<EntryDriver>(d);
    return [driver](quint32 round) { driver->save(round); };
}

const std::map<QString, Save (*)(const Dirs&)> kSaves = {
    {u"results"_s, resultsSave},   {u"check"_s, checkSave}, {u"station"_s, stationSave},
    {u"export"_s, exportSave},     {u"entry"_s, entrySave}, {u"conversion"_s, conversionSave},
    {u"eventlog"_s, eventLogSave},
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4 || !kSaves.contains(args.at(0))) {
        std::fputs("usage: crashdriver PATH PROGRAMDIR DATADIR STATUSFILE [once]\n", stderr);
        return 2;
    }
    Status* status = mapStatus(args.at(3));
    if (!status) {
        std::fputs("crashdriver: the status file cannot be mapped\n", stderr);
        return 2;
    }
    const bool once = args.size() > 4 && args.at(4) == "once"_L1;
    try {
        const Save save = kSaves.at(args.at(0))({args.at(1), args.at(2)});
        for (quint32 round = 0;; ++round) {
            status->inSave = 1;
            save(round);
            status->inSave = 0;
            status->saves = round + 1;
            if (round == 0) {
                std::fputs("ready\n", stdout);
                std::fflush(stdout);
            }
            if (once && round == 1)
                return 0;
        }
    } catch (const KvError& e) {
        std::fprintf(stderr, "crashdriver: %s\n", qPrintable(e.text()));
        return 3;
    }
}
