#pragma once
// The process-wide state of Tallydesk and the commands of its main menu, as
// functions over that state and the message boxes, the clock and the random
// source passed in: they can be run without a window.

#include "checks/kvchyby.h"
#include "checks/vybrano.h"
#include "codelists/station.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "shell/startup.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/precinctrecords.h"
#include "storage/vysledky.h"

#include <functional>
#include <memory>

class QWidget;

namespace kv::shell {

// Where the precinct stands, from its results files and the exported flag.
enum class StavOkrsku {
    Neporizeno,  // no results file
    Ulozeno,     // saved, not confirmed by a clean check run
    Potvrzeno,   // confirmed by a check run without blocking errors
    Exportovano, // confirmed and exported
};

// The state as the main window's status line shows it.
QString stavOkrskuText(StavOkrsku stav);

class TallySession;

// The print commands of the main window and the checks protocol after a
// check run (printcommands.h makes them).
struct PrintCommands {
    std::function<void(TallySession&, QWidget* parent)> countingSheet;
    std::function<void(TallySession&, QWidget* parent)> selectPrinter;
    std::function<void(TallySession&, QWidget* parent)> testPrint;
    std::function<void(TallySession&)> checksProtocol;
};

// What the commands of the entry form, the export and the prints do: the
// parts of the program that provide them hand them in when the session is
// made, and each gets the session it runs on.
struct SessionCommands {
    std::function<void(TallySession&, QWidget* parent)> entryForm;
    // `odkud`: from the menu (it checks first) or offered after saving the
    // entry form (exportcommand.h).
    std::function<void(TallySession&, QWidget* parent, Vybrano odkud)> exportAndPrint;
    PrintCommands print;
    // "Kontrolní pořízení": the window of the second entry.
    std::function<void(TallySession&, QWidget* parent)> secondEntry;
};

class TallySession {
public:
    // Every command must be given; a missing one is refused with
    // std::invalid_argument naming it.
    TallySession(StartupDirs dirs, platform::Messages& messages, platform::Clock& clock,
                 platform::RandomSource& random, SessionCommands commands);
    ~TallySession();

    // Start of the main window: reads the station record, creates the error
    // catalogue and the protocol. Errors reach the caller's guard; the
    // session then keeps an empty station and no catalogue.
    void start();

    const StartupDirs& dirs() const { return m_dirs; }
    const TStaniceInfo& station() const { return m_station; }
    platform::Messages& messages() { return m_messages; }
    platform::Clock& clock() { return m_clock; }
    const platform::Clock& clock() const { return m_clock; }
    platform::RandomSource& random() { return m_random; }
    // Where the precinct's files are, from the station record.
    PrecinctContext context() const;
    const TCisChyb* cisChyb() const { return m_cisChyb.get(); }
    const TChybProt* chybProt() const { return m_chybProt.get(); }
    const StavKontrol& stavKontrol() const { return m_stavKontrol; }

    // The records of the precinct as the last load or check run left them.
    const TVysledky& vysledky() const { return m_vysledky; }
    const THlasovani& hlasovani() const { return m_hlasovani; }
    const TKomiseList& komise() const { return m_komise; }
    // The same records to edit (the entry form), as the loads and stores of
    // a precinct take them.
    PrecinctRecords records() { return {m_vysledky, m_hlasovani, m_komise}; }

    // The flags of the last check run: no blocking error (`KontrolyOK`, and
    // so the export may go on, `ExportOK`), and whether there were data to
    // check at all (`DataOK`).
    bool KontrolyOK() const { return m_KontrolyOK; }
    bool ExportOK() const { return m_ExportOK; }
    bool DataOK() const { return m_DataOK; }
    // A command found no data to work on (no results file, or only a saved
    // one): the check run's `DataOK` no longer holds.
    void markNoData() { m_DataOK = false; }

    // The check run shared by the menu, the entry form and the export:
    // reloads the stored records, runs every rule, sets `Stav` to "N" and the
    // flags, and produces the checks protocol when started by the entry or
    // by "Kontroly" (`vybrano` says which command runs it).
    void Kontroly(Vybrano vybrano);
    // Recomputes the summary line of the results record (and the appendix
    // sheet count) with the clock and the random source.
    void ProcDopoctiTS();
    // The precinct's state now (the station record as last read or written).
    StavOkrsku stavOkrsku() const;
    // Sets the station record's `Stav` in the file and in memory.
    void setStav(const QString& stav);

    // Menu commands.
    void commandPorizeniDat(QWidget* parent);
    void commandKontroly();
    void commandZrusitData();
    // `odkud`: from the menu (it checks first) or offered after saving the
    // entry form.
    void commandExportTisk(QWidget* parent, Vybrano odkud = Vybrano::ExportKontroly);
    void commandScitaciArch(QWidget* parent);
    void commandVyberTiskarny(QWidget* parent);
    void commandZkusebniTisk(QWidget* parent);
    // "Kontrolní pořízení": the second entry of the numbers, once a record
    // is stored.
    void commandKontrolniPorizeni(QWidget* parent);

private:
    bool exported() const;

    TVysledky m_vysledky;
    THlasovani m_hlasovani;
    TKomiseList m_komise;
    bool m_KontrolyOK = false;
    bool m_ExportOK = false;
    bool m_DataOK = false;

    SessionCommands m_commands;
    StartupDirs m_dirs;
    platform::Messages& m_messages;
    platform::Clock& m_clock;
    platform::RandomSource& m_random;
    TStaniceInfo m_station;
    std::unique_ptr<TCisChyb> m_cisChyb;
    std::unique_ptr<TChybProt> m_chybProt;
    StavKontrol m_stavKontrol;
};

} // namespace kv::shell
