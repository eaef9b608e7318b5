// Rules over the precinct identity and the four totals of section II, and
// the plausibility warnings on those totals.

#include "checks/kvkontr.h"
#include "storage/rounding.h"

namespace kv {

bool TKontroly::Kontrola01(bool silent) {
    // The number is turned into text because the list is searched by text.
    return vysledek(m_ciselniky.obecExistuje(obecText()), silent, 1, kCilT2, 0);
}

bool TKontroly::Kontrola02(bool silent) {
    const QString obec = obecText();
    // A number longer than the list's field cannot be in it; cutting it to
    // fit would match some other municipality.
    const bool drzi = obec.size() <= decltype(TObecInfo::OBEC)::capacity &&
                      m_ciselniky.obec(obec, m_v.T2.Okrsek).found;
    return vysledek(drzi, silent, 2, kCilT2, 0);
}

bool TKontroly::Kontrola03(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    return vysledek(t2.KC1 == KontrolniCislo1(t2.Obec, t2.Okrsek), silent, 3, kCilT2, 0);
}

bool TKontroly::Kontrola04(bool silent) {
    return vysledek(m_v.T2.ZapsOsoby > 0, silent, 4, kCilT2, 0);
}

bool TKontroly::Kontrola05(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    // Without registered persons this rule holds, because rule 04 already reports that case; rules
    // 07 and 09 likewise pass when the preceding total is zero.
    return vysledek(t2.ZapsOsoby <= 0 || t2.VydObalky > 0, silent, 5, kCilT2, 0);
}

bool TKontroly::Kontrola06(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    return vysledek(qint32(t2.VydObalky) <= t2.ZapsOsoby, silent, 6, kCilT2, 0);
}

bool TKontroly::Kontrola07(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    return vysledek(t2.VydObalky == 0 || t2.OdevzdObalky > 0, silent, 7, kCilT2, 0);
}

bool TKontroly::Kontrola08(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    return vysledek(t2.OdevzdObalky <= t2.VydObalky, silent, 8, kCilT2, 0);
}

bool TKontroly::Kontrola09(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    return vysledek(t2.OdevzdObalky == 0 || t2.PlatneHlasy > 0, silent, 9, kCilT2, 0);
}

bool TKontroly::Kontrola10(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    return vysledek(t2.PlatneHlasy <= t2.OdevzdObalky, silent, 10, kCilT2, 0);
}

bool TKontroly::Kontrola11(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    // Widening the first operand makes the whole sum 64-bit. Totals of 500, 300, 298 and 290
    // require KC2 to be 1388.
    const qint64 soucet = qint64(t2.ZapsOsoby) + t2.VydObalky + t2.OdevzdObalky + t2.PlatneHlasy;
    return vysledek(t2.KC2 == soucet, silent, 11, kCilT2, 0);
}

bool TKontroly::Kontrola16(bool silent) {
    qint64 soucet = 0;
    for (int k = 1; k <= kPocetStran; ++k) {
        // Votes on the line of an unticked party are left out of the sum, so they cannot make up
        // for a shortfall elsewhere.
        if (stranaOznacena(m_v.T2, k))
            soucet += m_v.Strana[k].PocHl;
    }
    return vysledek(soucet == m_v.T2.PlatneHlasy, silent, 16, kCilT2, 0);
}

// --- warnings ---------------------------------------------------------------
// Percentages in floating point; warnings mark no line, so the target is moot.

bool TKontroly::Kontrola91(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    // Fails when every registered person got an envelope; the full run then skips rule 97.
    return vysledek(!(t2.ZapsOsoby != 0 && t2.ZapsOsoby == t2.VydObalky), silent, 91, kCilT2, 0);
}

bool TKontroly::Kontrola97(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    const double z = t2.ZapsOsoby;
    const double v = t2.VydObalky;
    // The zero tests come first and keep the division from running on an empty total. With 1000
    // registered, 810 envelopes make 81 % and raise the warning.
    const bool drzi = t2.ZapsOsoby <= 0 || t2.VydObalky == 0 || v / z * 100 <= 80;
    return vysledek(drzi, silent, 97, kCilT2, 0);
}

bool TKontroly::Kontrola92(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    const double v = t2.VydObalky;
    const double o = t2.OdevzdObalky;
    // Small precincts are spared by the absolute difference: 30 of 40 envelopes is 75 %, but 10
    // missing still passes, while 29 of 40 fails both tests.
    const bool drzi = t2.VydObalky == 0 || t2.OdevzdObalky == 0 || o / v * 100 >= 80 ||
                      int(t2.VydObalky) - int(t2.OdevzdObalky) <= 10;
    return vysledek(drzi, silent, 92, kCilT2, 0);
}

bool TKontroly::Kontrola96(bool silent) {
    const qint32 z = m_v.T2.ZapsOsoby;
    const qint32 c = PocetVolicu();
    // A count of 0 means there is nothing to compare with, so the rule holds; the run checks for
    // that 0 itself and falls back to rule 93.
    bool drzi = z <= 0 || c == 0;
    if (!drzi) {
        const qint64 rozdil = qint64(z) - c;
        const double pomer = zaokrouhliNaSude(double(z) / double(c) * 100);
        // Either test is enough. Against a count of 50, 64 registered is 128 % but only 14 more,
        // so it holds; 65 fails both. Against 1000, 1150 is 150 more but 115 %, so it holds. The
        // percentage bounds apply to the rounded ratio.
        drzi = (rozdil >= -9 && rozdil <= 14) || (pomer >= 84 && pomer <= 120);
    }
    return vysledek(drzi, silent, 96, kCilT2, 0, u' ' + QString::number(c));
}

bool TKontroly::Kontrola93(bool silent) {
    // Exactly 2000 already warns. The full run asks this only when rule 96 failed or the voter
    // list gave no count.
    return vysledek(m_v.T2.ZapsOsoby < 2000, silent, 93, kCilT2, 0);
}

bool TKontroly::Kontrola94(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    const double z = t2.ZapsOsoby;
    const double v = t2.VydObalky;
    // Low turnout warns only while the envelopes are few: with 2000 registered, 150 issued is 7.5
    // % and warns, but 151 passes despite a similar share.
    const bool drzi =
        t2.ZapsOsoby <= 0 || t2.VydObalky == 0 || v / z * 100 >= 10 || t2.VydObalky > 150;
    return vysledek(drzi, silent, 94, kCilT2, 0);
}

bool TKontroly::Kontrola95(bool silent) {
    const TVetaT2& t2 = m_v.T2;
    const double o = t2.OdevzdObalky;
    const double p = t2.PlatneHlasy;
    // Up to two invalid envelopes are tolerated whatever their share: 8 valid of 10 passes at 80
    // %, 7 of 10 warns.
    const bool drzi = t2.OdevzdObalky == 0 || t2.PlatneHlasy == 0 || p / o * 100 >= 90 ||
                      int(t2.OdevzdObalky) - int(t2.PlatneHlasy) <= 2;
    return vysledek(drzi, silent, 95, kCilT2, 0);
}

} // namespace kv
