/*
 * Sets up a throwaway demo precinct on disk and fills it with records a test can check, export or
 * spoil. The constructor installs the folders. The storing helpers start from one clean record and
 * meet in storeRecordWith, which applies the caller's change, completes the derived values and
 * writes the results, voting and commission files. checkStored then runs the real check command
 * over what lies on the disk.
 */
#include "testutil_precinct.h"

#include "codelists/lookups.h"
#include "codelists/station.h"
#include "installer/precinctsetup.h"
#include "shell/session.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"
#include "support/resultsrecord.h"
#include "support/sessioncommands.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace kv::test {

DemoPrecinct::DemoPrecinct() {
    if (!m_tmp.isValid())
        return;
    // The slash at the end matters: file and folder names are appended to these paths as plain
    // text, without a separator.
    const QString program = m_tmp.filePath(u"Volby"_s) + u'/';
    PrecinctSetup setup;
    setup.obec = QString::fromLatin1(kDemoMunicipality);
    setup.okrsek = kDemoPrecinct;
    const QString dataDir = installPrecinct(program, QStringLiteral(KV_DEMO_DATA "/demo"), setup);
    m_dirs = {program, dataDir, dataDir};
    // Set last, so a temporary folder that could not be made leaves the precinct invalid.
    m_ok = true;
}

PrecinctContext DemoPrecinct::context() const {
    return {m_dirs.dataDir, QString::fromLatin1(kDemoMunicipality), kDemoPrecinct};
}

void DemoPrecinct::fillCleanRecord(TVysledky& v, THlasovani& h, TKomiseList& komise) {
    v = test::resultsRecord({.obec = 999999,
                             .okrsek = 999,
                             .okres = 9901,
                             .zapsOsoby = 712,
                             .vydObalky = 501,
                             .odevzdObalky = 498,
                             .platneHlasy = 490});
    // 300 and 190 add up to the 490 valid votes above; a record whose sum differs is no longer
    // clean.
    const int votes[] = {300, 190};
    for (int k = 1; k <= 2; ++k)
        test::addParty(v, k, votes[k - 1], {{1, 40}, {2, 25}, {5, 12}});
    h = THlasovani{};
    h.ClenuOVKC = "7";
    h.ClenuOVKP = "5";
    h.Zapisovatel.setText(u"Jana Nováková"_s);
    h.PoverPred.setText(u"Petr Dvořák"_s);
    komise.clear();
    for (const char* name : {"Eva Malá", "Karel Veselý", "Lucie Černá", "Tomáš Král"})
        komise.append(TKomise{ShortString<50>(QString::fromUtf8(name))});
}

// The faulty variant gives party 1 310 votes instead of 300, so the parties hold 500 against 490
// valid votes.
void DemoPrecinct::storeRecord(bool faulty) {
    storeRecordWith([faulty](TVysledky& v) {
        if (faulty) {
            v.Strana[1].PocHl = 310; // party votes no longer add up to the valid votes
            ProcDopoctiT2P(v.Strana[1], 28);
        }
    });
}

// Copies the saved record to the confirmed kind without a check run, then deletes the saved file
// so that just the confirmed one is left.
void DemoPrecinct::storeConfirmedUnchecked(bool faulty) {
    storeRecord(faulty);
    TVysledky v;
    CistVysledky(context(), ResultsKind::Saved, v);
    ZapisVysledky(context(), ResultsKind::Confirmed, v);
    removeResultsFile(context(), ResultsKind::Saved);
}

void DemoPrecinct::storeRecordWith(const std::function<void(TVysledky&)>& change) {
    TVysledky v;
    THlasovani h;
    TKomiseList komise;
    fillCleanRecord(v, h, komise);
    change(v);
    // Taken after the change, so the sum fits whatever the caller altered: the clean record gives
    // 712 + 501 + 498 + 490 = 2201.
    v.T2.KC2 = v.T2.ZapsOsoby + v.T2.VydObalky + v.T2.OdevzdObalky + v.T2.PlatneHlasy;
    QList<int> order;
    for (const TStranaInfo& party : LoadParties(m_dirs.programDir))
        order << party.ESTRANA.text().trimmed().toInt();
    ProcDopoctiTS(v, h, order, u"99"_s, QDateTime(QDate(2024, 6, 8), QTime(22, 15, 30)), 4242);
    ZapisVysledky(context(), ResultsKind::Saved, v);
    // A confirmed file from an earlier check run would otherwise stand beside the newly saved
    // record.
    removeResultsFile(context(), ResultsKind::Confirmed);
    ZapisHlasovani(m_dirs.dataDir, h);
    ZapisKomisi(m_dirs.dataDir, komise);
    setStav(u"N"_s);
}

bool DemoPrecinct::hasFile(const QString& name) const {
    return QFile::exists(m_dirs.dataDir + name);
}

QString DemoPrecinct::stav() const { return ReadStation(m_dirs.dataDir).Stav.text(); }

void DemoPrecinct::setStav(const QString& stav) const { SetStationStav(m_dirs.dataDir, stav); }

// The messages go to a local fake and are dropped, so callers judge the outcome by the files, for
// example with hasFile.
void DemoPrecinct::checkStored() const {
    FakeMessages messages;
    FakeClock clock;
    FakeRandom random;
    shell::TallySession session(m_dirs, messages, clock, random, notingCommands());
    session.start();
    session.commandKontroly();
}

} // namespace kv::test
