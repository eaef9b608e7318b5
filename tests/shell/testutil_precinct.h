#pragma once
// A demo precinct installed into a temporary folder, with helpers that store
// a clean or a faulty record the way the entry form would.

#include "shell/startup.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/vysledky.h"

#include <QTemporaryDir>
#include <functional>

namespace kv::test {

class DemoPrecinct {
public:
    DemoPrecinct();
    bool isValid() const { return m_ok; }
    const shell::StartupDirs& dirs() const { return m_dirs; }
    PrecinctContext context() const;

    // A complete record without blocking errors (parties 1 and 2 ticked).
    static void fillCleanRecord(TVysledky& v, THlasovani& h, TKomiseList& komise);
    // Stores a record as the entry form does on a page change ("EE",
    // HLASO.RCD, KOMISE.RCD); with `faulty` the party votes do not add up.
    void storeRecord(bool faulty);
    // The same with the clean record changed first; the header's KC2
    // follows the changed totals.
    void storeRecordWith(const std::function<void(TVysledky&)>& change);
    // Stores a record as confirmed ("OE") whatever its errors: a file that
    // a later check run must refuse.
    void storeConfirmedUnchecked(bool faulty);

    // Runs the menu's check command over what is stored, in a session of its
    // own: a record without blocking errors becomes confirmed ("OE").
    void checkStored() const;

    bool hasFile(const QString& name) const;
    QString stav() const;
    void setStav(const QString& stav) const;

private:
    QTemporaryDir m_tmp;
    shell::StartupDirs m_dirs;
    bool m_ok = false;
};

} // namespace kv::test
