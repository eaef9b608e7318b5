// The entry form on a maximal record: 30 parties of 28 candidates, every
// party ticked with preferential votes for every candidate. A page change
// recomputes everything and stores "EE", HLASO.RCD, KOMISE.RCD and the
// station's `Stav`; a field check is the exit of a section II total with
// its rules (one of them reads the voter-list counts).

#include "codelists/codelistfiles.h"
#include "codelists/numbertext.h"
#include "codelists/station.h"
#include "entry/controls/commissiongrid.h"
#include "entry/entryform.h"
#include "entry/entryhost.h"
#include "installer/precinctsetup.h"
#include "storage/kverror.h"
#include "ui/sedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds a demo installation in a temporary directory, opens the entry form on it and times two
// things: switching between two pages, and moving the focus between two totals. main creates one
// MaximalPrecinct after the QApplication and hands it on through a pointer. Both benchmarks work
// on its form and records, so what one leaves behind is the starting state of the next. Messages
// go to a sink that opens no dialog and keeps the last warning, which the page benchmark turns
// into an error.
class QuietMessages : public kv::platform::Messages {
public:
    bool question(const QString&, const QString&, kv::platform::DefaultButton) override {
        // False comes back at once, whatever the default button, so no dialog can halt a timing
        // loop.
        return false;
    }
    void warning(const QString&, const QString& text) override { last = text; }
    void information(const QString&, const QString&) override {}
    void plain(const QString&) override {}
    // Holds the latest warning or the text of a KvError caught by the guard. Nothing here resets
    // it, so a message from building the form also fails BM_PageChange.
    QString last;
};

// The demo installation with a party list of 30 parties of 28 candidates.
struct MaximalPrecinct {
    // Members are destroyed in reverse order: the form goes before the host it was built from, and
    // the directory is removed last.
    QTemporaryDir tmp;
    QString programDir;
    QString dataDir;
    kv::TVysledky vysledky;
    kv::THlasovani hlasovani;
    kv::TKomiseList komise;
    QuietMessages messages;
    std::unique_ptr<kv::EntryHost> host;
    std::unique_ptr<kv::TR_Vstupni_Form> form;

    MaximalPrecinct() {
        programDir = tmp.filePath(u"Volby"_s) + u'/';
        kv::PrecinctSetup setup;
        setup.obec = QString::fromLatin1(kv::kDemoMunicipality);
        setup.okrsek = kv::kDemoPrecinct;
        dataDir = kv::installPrecinct(programDir, QStringLiteral(KV_BENCH_DEMO_DATA), setup);
        QList<kv::TStranaInfo> strany;
        QList<kv::TKandidatInfo> kandidati;
        for (int k = 1; k <= 30; ++k) {
            kv::TStranaInfo s;
            s.ESTRANA.setText(kv::rightAligned(k, 4));
            s.NAZEV_STRE.setText(u"Strana číslo %1"_s.arg(k));
            s.PocetKandidatu.setText(u"28"_s);
            strany << s;
            for (int r = 1; r <= 28; ++r) {
                kv::TKandidatInfo c;
                // The candidate takes over its party's number as text, so the two lists agree in
                // padding too.
                c.ESTRANA = s.ESTRANA;
                c.PORCISLO.setText(kv::rightAligned(r, 2));
                c.JMENO.setText(u"Jan"_s);
                c.PRIJMENI.setText(u"Novák %1"_s.arg(r));
                c.PLATNOST = "A";
                kandidati << c;
            }
        }
        // Written after installPrecinct, so that the installation cannot put its own lists over
        // these, and before the form is created.
        kv::writeRecords(programDir, kv::kStranyFile, strany);
        kv::writeRecords(programDir, kv::kKandidatFile, kandidati);

        // The callbacks capture this, so the precinct must stay at its address for as long as the
        // host is used.
        host = std::make_unique<kv::EntryHost>(kv::EntryHost{
            .vysledky = vysledky,
            .hlasovani = hlasovani,
            .komise = komise,
            .messages = messages,
            .programDir = programDir,
            .dataDir = dataDir,
            .station = [this] { return kv::ReadStation(dataDir); },
            .procDopoctiTS =
                [this] {
                    QList<int> poradi;
                    for (int k = 1; k <= 30; ++k)
                        poradi << k;
                    kv::ProcDopoctiTS(vysledky, hlasovani, poradi, u"99"_s,
                                      QDateTime::currentDateTime(), 4242);
                },
            .setStav = [this](const QString& stav) { kv::SetStationStav(dataDir, stav); },
            .kontroly = [](kv::Vybrano) { return false; },
            .exportTisk = [] {},
            .guard =
                [this](const std::function<void()>& body) {
                    // True means that the body ran to its end. A KvError is kept as text and gives
                    // false; other exceptions pass through to the caller.
                    try {
                        body();
                        return true;
                    } catch (const kv::KvError& e) {
                        messages.last = e.text();
                    }
                    return false;
                },
            .textChyby = [](int) { return u"Chyba"_s; },
            .mainCaption = u"Tallydesk"_s,
        });
        form = std::make_unique<kv::TR_Vstupni_Form>(*host);
        form->setBeeper([] {});
        form->FormShow(nullptr);
        form->show();
        form->activateWindow();
        QElapsedTimer wait;
        wait.start();
        // Qt delivers focus events only within the active window, and the exit handlers depend on
        // them. The wait gives up after 2 seconds without an error; the final check in
        // BM_FieldCheck shows whether focus changes worked.
        while (!form->isActiveWindow() && wait.elapsed() < 2000)
            QCoreApplication::processEvents();

        // Totals and the section III items a complete record has.
        form->vyberStranku(1);
        const std::pair<const char*, const char*> soucty[] = {{"R_EdZapsOsoby", "712"},
                                                              {"R_EdVydObalky", "450"},
                                                              {"R_EdOdevzdObalky", "448"},
                                                              {"R_EdPlatneHlasy", "440"}};
        for (const auto& [name, value] : soucty) {
            auto* edit = form->findChild<kv::TSEdit*>(QString::fromLatin1(name));
            // Focus is taken before the text is set: moving on to the next edit then runs the exit
            // of this one with its new value.
            edit->setFocus();
            edit->setText(QString::fromLatin1(value));
        }
        hlasovani.ClenuOVKP.setText(u"7"_s);
        for (int i = 1; i <= 30; ++i)
            form->findChild<QCheckBox*>(u"CheckBox%1"_s.arg(i))->setChecked(true);
        for (int k = 1; k <= 30; ++k) {
            kv::TVetaT2P& p = vysledky.Strana[k];
            // With 100 * r + k, candidate 3 of party 5 gets 305. As k stays below 100, no two
            // candidates share a value, and the largest, 100 * 28 + 30 = 2830, stays below the
            // party's 9000 and fits quint16.
            p.PocHl = 9000;
            for (int r = 1; r <= 28; ++r)
                p.PrefHl[r] = static_cast<quint16>(100 * r + k);
        }
    }
};

// Benchmark functions receive only their State, so the shared precinct reaches them through this
// pointer. It must be set before the benchmarks run.
MaximalPrecinct* precinct = nullptr;

// The page number alternates between 0 and 1 and is also part of the name, so each pass writes a
// text other than the one before. These edits are part of the measured time.
void BM_PageChange(benchmark::State& state) {
    auto* grid = precinct->form->findChild<kv::TZColorStringGrid*>(u"R_JmenaKomise_SG"_s);
    int page = 0;
    for (auto _ : state) {
        // Each change finds all three records changed: the results (time of
        // computation), the voting record and the member list.
        const QString name = u"Člen %1"_s.arg(page);
        precinct->hlasovani.Ostatni.setText(name);
        grid->setCell(1, 1, name);
        precinct->form->vyberStranku(page);
        page = page == 0 ? 1 : 0;
    }
    if (!precinct->messages.last.isEmpty())
        state.SkipWithError(qPrintable(precinct->messages.last));
    // KC3 is not filled in by the precinct's constructor, so a value other than zero in party 30
    // shows that a recomputation reached the last party.
    if (precinct->vysledky.T2.PlatneHlasy != 440 || precinct->vysledky.Strana[30].KC3 == 0)
        state.SkipWithError("the record was not recomputed");
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The loop starts with the focus on zapsOsoby, so the first pass moves it to vydObalky and the
// second leaves that field again. After a single pass vydObalky would still have the focus; the
// move after the loop makes its exit run in that case too.
void BM_FieldCheck(benchmark::State& state) {
    precinct->form->vyberStranku(1);
    auto* zapsOsoby = precinct->form->findChild<kv::TSEdit*>(u"R_EdZapsOsoby"_s);
    auto* vydObalky = precinct->form->findChild<kv::TSEdit*>(u"R_EdVydObalky"_s);
    zapsOsoby->setFocus();
    // Differs from the 450 entered at construction, so finding 451 in the record proves that an
    // exit handler carried the text over.
    vydObalky->setText(u"451"_s);
    bool toV = true;
    for (auto _ : state) {
        // Leaving one total for the other runs the left one's exit and rules.
        (toV ? vydObalky : zapsOsoby)->setFocus();
        toV = !toV;
    }
    zapsOsoby->setFocus(); // the last field left as well
    if (precinct->vysledky.T2.VydObalky != 451)
        state.SkipWithError("the exit handlers did not run: no focus changes");
}
BENCHMARK(BM_FieldCheck)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is created, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Widgets need a living QApplication: the precinct is created after it and, as a later local,
    // destroyed before it.
    MaximalPrecinct maximal;
    precinct = &maximal;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    precinct = nullptr;
    return 0;
}
