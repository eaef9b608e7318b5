#pragma once
// What the entry form needs of the program around it: the precinct's
// records, where its files are, the message boxes, and the main window's
// commands and flags. The program builds it from its session; the form
// depends on nothing above it, and a test can build it from plain objects.

#include "checks/vybrano.h"
#include "codelists/station.h"
#include "platform/messages.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/precinctrecords.h"
#include "storage/vysledky.h"

#include <QString>
#include <functional>

namespace kv {

struct EntryHost {
    // The process-wide records the form edits.
    TVysledky& vysledky;
    THlasovani& hlasovani;
    TKomiseList& komise;
    platform::Messages& messages;

    QString programDir; // code lists
    QString dataDir;    // the precinct's files

    // The station record as the program knows it (identity, version code).
    std::function<TStaniceInfo()> station;
    // Recomputes the summary line with the program's clock and random source.
    std::function<void()> procDopoctiTS;
    // Writes the station record's `Stav`.
    std::function<void(const QString&)> setStav;
    // The main window's check run `Kontroly`, started as `vybrano`; returns
    // `KontrolyOK`.
    std::function<bool(Vybrano)> kontroly;
    // The main window's command "Export dat a tisk zápisu", offered after a
    // save. Required.
    std::function<void()> exportTisk;
    // Runs a handler so that an error ends it with a message instead of
    // crossing the event loop; false when it ended that way. Required: every
    // handler of the form runs through it.
    std::function<bool(const std::function<void()>&)> guard;
    // Catalogue text of an error code ("Chyba nenalezena" when unknown).
    std::function<QString(int)> textChyby;

    // The main window's caption, the tail of the form's caption.
    QString mainCaption;

    // The precinct of the station record and its data folder.
    PrecinctContext context() const {
        const TStaniceInfo st = station();
        return {dataDir, st.Obec.text(), st.Okrsek, {}};
    }
    PrecinctRecords records() const { return {vysledky, hlasovani, komise}; }
};

} // namespace kv
