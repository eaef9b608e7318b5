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

class TallySession {
public:
    TallySession(StartupDirs dirs, platform::Messages& messages, platform::Clock& clock,
                 platform::RandomSource& random);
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

    // The records of the precinct (the entry form edits them).
    TVysledky vysledky;
    THlasovani hlasovani;
    TKomiseList komise;

    bool KontrolyOK = false;
    bool ExportOK = false;
    bool DataOK = false;

    // The records above, as the loads and stores of a precinct take them.
    PrecinctRecords records() { return {vysledky, hlasovani, komise}; }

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

    // What the commands of the entry form, the export and the prints do; each
    // is set by the part of the program that provides it. While one is unset,
    // its menu command says in a message box that it is not available yet
    // (without the check protocol the check run shows nothing).
    std::function<void(QWidget*)> entryForm;
    std::function<void(QWidget*, Vybrano)> exportAndPrint;
    std::function<void(QWidget*)> countingSheet;
    std::function<void(QWidget*)> selectPrinter;
    std::function<void(QWidget*)> testPrint;
    std::function<void()> checksProtocol;
    std::function<void(QWidget*)> secondEntry;

private:
    bool exported() const;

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
