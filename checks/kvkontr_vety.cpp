// Rules over the lines of the results record as stored: kinds and flags of
// every line, the summary line's sums and control total, the district.
//
// The sums take every ticked party's line, listed or not: each of them is in
// the stored record, so each must be covered by the summary line.

#include "checks/kvkontr.h"

using namespace Qt::StringLiterals;

namespace kv {
namespace {

template <typename F>
void zaOznaceneStrany(const TVysledky& v, F f) {
    for (int k = 1; k <= kPocetStran; ++k) {
        if (stranaOznacena(v.T2, k))
            f(k, v.Strana[k]);
    }
}

// A text of the summary line read as an integer, 0 when it is not one; the
// same reading as when the control total is computed.
template <int N>
qint64 cisloZTextuVety(const ShortString<N>& s) {
    bool ok = false;
    const qint64 value = s.bytes().toLongLong(&ok);
    return ok ? value : 0;
}

bool jeNulaNeboJedna(quint16 value) { return value == 0 || value == 1; }

} // namespace

// The header (kind 1), every ticked party's line (kind 2) and the summary
// line (kind 3) in turn, one entry for each line that fails.
template <typename Podminka>
bool TKontroly::kazdaVeta(bool silent, int chyba, Podminka drzi, const QString& paramT2,
                          const QString& paramTS) {
    bool vse = vysledek(drzi(m_v.T2, 1), silent, chyba, kCilT2, 0, paramT2);
    zaOznaceneStrany(m_v, [&](int k, const TVetaT2P& p) {
        if (!vysledek(drzi(p, 2), silent, chyba, k, k))
            vse = false;
    });
    if (!vysledek(drzi(m_v.TS, 3), silent, chyba, kCilTS, 0, paramTS))
        vse = false;
    return vse;
}

bool TKontroly::Kontrola62(bool silent) {
    return kazdaVeta(
        silent, 62, [](const auto& veta, int druh) { return veta.TypVety == druh; }, u"(T2)"_s,
        u"(TS)"_s);
}

bool TKontroly::Kontrola63(bool silent) {
    return kazdaVeta(silent, 63,
                     [](const auto& veta, int) { return jeNulaNeboJedna(veta.Opravy); });
}

bool TKontroly::Kontrola64(bool silent) {
    return kazdaVeta(silent, 64,
                     [](const auto& veta, int) { return jeNulaNeboJedna(veta.ChybaVety); });
}

bool TKontroly::Kontrola66(bool silent) {
    qint64 soucet = qint64(m_v.T2.KC1) + m_v.TS.KC1;
    zaOznaceneStrany(m_v, [&](int, const TVetaT2P& p) { soucet += p.KC1; });
    return vysledek(m_v.TS.SumaKC1 == soucet, silent, 66, kCilTS, 0);
}

bool TKontroly::Kontrola67(bool silent) {
    qint64 soucet = m_v.T2.KC2;
    zaOznaceneStrany(m_v, [&](int, const TVetaT2P& p) { soucet += p.KC2; });
    return vysledek(m_v.TS.SumaKC2 == soucet, silent, 67, kCilTS, 0);
}

bool TKontroly::Kontrola68(bool silent) {
    qint64 soucet = 0;
    zaOznaceneStrany(m_v, [&](int, const TVetaT2P& p) { soucet += p.KC3; });
    return vysledek(m_v.TS.SumaKC3 == double(soucet), silent, 68, kCilTS, 0);
}

bool TKontroly::Kontrola69(bool silent) {
    qint64 soucet = 0;
    zaOznaceneStrany(m_v, [&](int, const TVetaT2P& p) { soucet += p.KC4; });
    return vysledek(m_v.TS.SumaKC4 == double(soucet), silent, 69, kCilTS, 0);
}

bool TKontroly::Kontrola70(bool silent) {
    qint64 soucet = 0;
    zaOznaceneStrany(m_v, [&](int, const TVetaT2P& p) { soucet += p.Soucet; });
    return vysledek(m_v.TS.SumaSouctu == double(soucet), silent, 70, kCilTS, 0);
}

bool TKontroly::okresObce(int& okres) {
    const QString obec = obecText();
    if (!m_ciselniky.obecExistuje(obec))
        return false;
    // The record rule 02 found: the municipality's first one (for the special
    // precincts the names change, the district stays the municipality's).
    const QString text = m_ciselniky.obec(obec, m_v.T2.Okrsek).info.OKRES.text();
    okres = cisloZTextu(text).value_or(9999);
    return true;
}

bool TKontroly::Kontrola72(bool silent) {
    int okres = 0;
    // Without a record of the municipality there is no district to compare
    // with; rules 01 and 02 have blocked the record already, and comparing
    // with some other municipality's district would only mislead.
    if (!okresObce(okres))
        return true;
    const bool drzi =
        kazdaVeta(silent, 72, [okres](const auto& veta, int) { return veta.Okres == okres; });
    if (!drzi && !silent)
        ZaznamenejChybu(m_v, m_stav, 72, kCilT2); // any wrong district marks the header too
    return drzi;
}

bool TKontroly::Kontrola76(bool silent) {
    const quint16 priznak = m_v.TS.Priznak;
    return vysledek(priznak == 0 || priznak == 1 || priznak == 9, silent, 76, kCilTS, 0);
}

bool TKontroly::Kontrola77(bool silent) {
    const TVetaTS& ts = m_v.TS;
    if (ts.Priznak != 1)
        return true;
    const double soucet = double(cisloZTextuVety(ts.Datum)) +
                          (ts.SumaKC1 + ts.SumaKC2 + ts.SumaKC3 + ts.SumaKC4 + ts.SumaSouctu) +
                          double(cisloZTextuVety(ts.Cas)) + ts.Rezerva + ts.Nahoda;
    return vysledek(ts.KontrolniSoucet == soucet, silent, 77, kCilTS, 0);
}

} // namespace kv
