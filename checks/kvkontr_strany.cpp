// Rules over one party's line of Appendix 1. Each marks the party's line,
// found by its number k, except rule 12, which marks the header.

#include "checks/kvkontr.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

QString vZavorkach(int cislo) { return u'(' + QString::number(cislo) + u')'; }

} // namespace

// Looks up the number stored in the line, not k. An unlisted party and an unreadable candidate
// count both come back as 0, so both fail here.
bool TKontroly::Kontrola12(int k, bool silent) {
    const int cisStr = m_v.Strana[k].CisStr;
    // Parameters are built only for a failure: the run asks hundreds of times.
    return m_ciselniky.pocetKandidatu(cisStr) > 0 ||
           vysledek(false, silent, 12, kCilT2, 0, vZavorkach(cisStr));
}

bool TKontroly::Kontrola13(int k, bool silent) {
    const TVetaT2P& p = m_v.Strana[k];
    // Uses the municipality and precinct of the party line itself, so it proves the line
    // consistent in itself, not that it agrees with the header.
    return vysledek(p.KC1 == KontrolniCislo1(p.Obec, p.Okrsek), silent, 13, k, k);
}

// Same condition as rule 12, but the mark goes on line k. The protocol entry still carries party
// 0, so it sorts with those for the whole record.
bool TKontroly::Kontrola14(int k, bool silent) {
    const int cisStr = m_v.Strana[k].CisStr;
    return m_ciselniky.pocetKandidatu(cisStr) > 0 ||
           vysledek(false, silent, 14, k, 0, vZavorkach(cisStr));
}

bool TKontroly::Kontrola15(int k, bool silent) {
    return vysledek(m_v.Strana[k].PocHl <= m_v.T2.PlatneHlasy, silent, 15, k, k);
}

bool TKontroly::Kontrola17(int k, bool silent) {
    const TVetaT2P& p = m_v.Strana[k];
    return vysledek(int(p.KC2) == int(p.CisStr) + int(p.PocHl), silent, 17, k, k);
}

bool TKontroly::Kontrola18(int k, int i, bool silent) {
    const TVetaT2P& p = m_v.Strana[k];
    // The candidate number is used directly as the index, so i must lie within 1..kPocetKandidatu.
    return p.PrefHl[i] <= p.PocHl || vysledek(false, silent, 18, k, k, u"(kand. č. %1)"_s.arg(i));
}

bool TKontroly::Kontrola19(int k, bool silent) {
    const TVetaT2P& p = m_v.Strana[k];
    return vysledek(soucetPreferenci(p) <= 2 * qint64(p.PocHl), silent, 19, k, k);
}

bool TKontroly::Kontrola20(int k, bool silent) {
    const TVetaT2P& p = m_v.Strana[k];
    // A damaged candidate count must neither reach outside the row nor skip it.
    const int m = std::clamp(m_ciselniky.pocetKandidatu(k), 0, kPocetKandidatu);
    bool drzi = true;
    // Goes on after a hit, so each offending candidate gets a protocol entry, while KodyChyb takes
    // the code once. With a count of 0, votes for any candidate are reported.
    for (int i = m + 1; i <= kPocetKandidatu; ++i) {
        if (p.PrefHl[i] != 0) {
            vysledek(false, silent, 20, k, k, vZavorkach(i));
            drzi = false;
        }
    }
    return drzi;
}

bool TKontroly::Kontrola21(int k, bool silent) {
    const TVetaT2P& p = m_v.Strana[k];
    // Votes are weighted by candidate number, so votes moved to another candidate change the
    // result even though the plain sum would not. Five votes for candidate 1 and three for
    // candidate 4 give 5 + 12 = 17.
    qint64 kc3 = 0;
    for (int i = 1; i <= kPocetKandidatu; ++i)
        kc3 += qint64(i) * p.PrefHl[i];
    return vysledek(p.KC3 == kc3, silent, 21, k, k);
}

bool TKontroly::Kontrola22(int k, bool silent) {
    const TVetaT2P& p = m_v.Strana[k];
    // Adds the stored KC2 and KC3, not recomputed ones: 127 and 17 require 144. Errors in those
    // two are left to rules 17 and 21.
    return vysledek(qint64(p.KC4) == qint64(p.KC2) + p.KC3, silent, 22, k, k);
}

bool TKontroly::Kontrola23(int k, bool silent) {
    const TVetaT2P& p = m_v.Strana[k];
    int posledni = 0;
    // Searches from the end and stops at the first candidate with votes. If there is none,
    // posledni stays 0 and PoslKand must be 0 too.
    for (int i = kPocetKandidatu; i >= 1 && posledni == 0; --i) {
        if (p.PrefHl[i] > 0)
            posledni = i;
    }
    return vysledek(p.PoslKand == posledni, silent, 23, k, k);
}

bool TKontroly::Kontrola24(int k, bool silent) {
    const TVetaT2P& p = m_v.Strana[k];
    // For an unlisted party the limit is 0, so only a PoslKand of 0 passes.
    const bool drzi = int(p.PoslKand) <= m_ciselniky.pocetKandidatu(p.CisStr);
    return vysledek(drzi, silent, 24, k, k);
}

bool TKontroly::Kontrola42(int k, bool silent) {
    return vysledek(m_v.Strana[k].PocHl > 0, silent, 42, k, k);
}

} // namespace kv
