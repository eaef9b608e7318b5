#pragma once
// The check rules over the precinct's records and the full check run.
//
// Every rule is a member returning true when the rule holds. With `silent`
// set a failure records nothing (the entry form's field checks); otherwise a
// failure records its code into the results record (ZaznamenejChybu) and adds
// its entry to the protocol. The condition is the same either way.

#include "checks/kontrolniciselniky.h"
#include "checks/kvchyby.h"
#include "checks/vybrano.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/vysledky.h"

#include <QList>
#include <QString>
#include <memory>

namespace kv {

class TKontroly {
public:
    // The records, the member list and the protocol are not owned; the code
    // lists are read from `ciselnikyDir`.
    TKontroly(TVysledky& vysledky, const THlasovani& hlasovani, const TKomiseList& komise,
              const QString& ciselnikyDir, TChybProt& protokol);
    // The same over code lists already read by the caller (the entry form
    // keeps them for as long as it is shown).
    TKontroly(TVysledky& vysledky, const THlasovani& hlasovani, const TKomiseList& komise,
              KontrolniCiselniky& ciselniky, TChybProt& protokol);

    // The full check run: clears the protocol, the run flags and `KodyChyb`
    // (with `vybrano` == Vybrano::Kontroly also the lines' `ChybaVety`), then
    // evaluates every rule in its order. Code-list files are read once per
    // run; their errors are thrown as KvError and end the run.
    void ProvedKontroly(Vybrano vybrano);

    const StavKontrol& stav() const { return m_stav; }
    bool JeBlokujiciChyba() const { return m_stav.JeBlokujiciChyba; }
    bool JePropustitelnaChyba() const { return m_stav.JePropustitelnaChyba; }
    bool JeUpozorneni() const { return m_stav.JeUpozorneni; }

    // C: the voter-list count of the precinct (0 when the list has none).
    qint32 PocetVolicu();
    // The ticked parties in the order the per-party rules take them: those of
    // the party list in its order, then ticked numbers missing from it in
    // ascending order.
    QList<int> oznaceneStrany();

    // --- precinct and section II ---
    bool Kontrola01(bool silent); // municipality in the precinct list
    bool Kontrola02(bool silent); // precinct in the municipality's range
    bool Kontrola03(bool silent); // KC1 of the header
    bool Kontrola04(bool silent);
    bool Kontrola05(bool silent);
    bool Kontrola06(bool silent);
    bool Kontrola07(bool silent);
    bool Kontrola08(bool silent);
    bool Kontrola09(bool silent);
    bool Kontrola10(bool silent);
    bool Kontrola11(bool silent); // KC2 of the header
    bool Kontrola16(bool silent); // party votes add up to the valid votes

    // --- per party k ---
    bool Kontrola12(int k, bool silent);        // listed with candidates (marks T2)
    bool Kontrola13(int k, bool silent);        // KC1 of the party line
    bool Kontrola14(int k, bool silent);        // listed with candidates (marks the party)
    bool Kontrola15(int k, bool silent);        // party votes <= valid votes
    bool Kontrola17(int k, bool silent);        // KC2 of the party line
    bool Kontrola18(int k, int i, bool silent); // candidate i's votes <= party votes
    bool Kontrola19(int k, bool silent);        // preferential votes <= 2 x party votes
    bool Kontrola20(int k, bool silent);        // no votes past the party's last candidate
    bool Kontrola21(int k, bool silent);        // KC3
    bool Kontrola22(int k, bool silent);        // KC4
    bool Kontrola23(int k, bool silent);        // PoslKand is the last candidate with votes
    bool Kontrola24(int k, bool silent);        // PoslKand within the party's candidates
    bool Kontrola42(int k, bool silent);        // a ticked party has votes

    // --- lines and summary ---
    bool Kontrola62(bool silent); // TypVety of every line
    bool Kontrola63(bool silent); // Opravy of every line
    bool Kontrola64(bool silent); // ChybaVety of every line
    bool Kontrola66(bool silent); // SumaKC1
    bool Kontrola67(bool silent); // SumaKC2
    bool Kontrola68(bool silent); // SumaKC3
    bool Kontrola69(bool silent); // SumaKC4
    bool Kontrola70(bool silent); // SumaSouctu
    bool Kontrola72(bool silent); // district of every line
    bool Kontrola76(bool silent); // Priznak
    bool Kontrola77(bool silent); // KontrolniSoucet

    // --- warnings (each on its own; the run adds their order) ---
    bool Kontrola91(bool silent);
    bool Kontrola92(bool silent);
    bool Kontrola93(bool silent);
    bool Kontrola94(bool silent);
    bool Kontrola95(bool silent);
    bool Kontrola96(bool silent);
    bool Kontrola97(bool silent);
    bool Kontrola98(bool silent); // preferential-vote plausibility

    // --- section III ---
    bool Kontrola39(bool silent); // the commission is complete

    // The parameter texts of rules 98 and 39 as the run would record them;
    // empty when the rule holds.
    QString parametr98();
    QString parametr39() const;

private:
    // Records a failure unless `silent`; returns `drzi`.
    bool vysledek(bool drzi, bool silent, int chyba, int cil, int strana,
                  const QString& param = {});
    // One condition over every line of the stored record (defined where used).
    template <typename Podminka>
    bool kazdaVeta(bool silent, int chyba, Podminka drzi, const QString& paramT2 = {},
                   const QString& paramTS = {});
    void priprava(Vybrano vybrano);
    QString obecText() const;
    // The district the lines must carry; false (and `okres` untouched) when
    // the municipality has no record in the precinct list.
    bool okresObce(int& okres);

    TVysledky& m_v;
    const THlasovani& m_h;
    const TKomiseList& m_komise;
    std::unique_ptr<KontrolniCiselniky> m_vlastniCiselniky; // when the run reads its own
    KontrolniCiselniky& m_ciselniky;
    TChybProt& m_prot;
    StavKontrol m_stav;
};

// R[1] + ... + R[28] of a party line.
qint64 soucetPreferenci(const TVetaT2P& p);

// Share of used preferential votes as the protocol shows it: two decimals
// and a decimal comma, whatever the locale ("0,25").
QString formatPodil(double procenta);

} // namespace kv
