/*
 * Clears the record in memory, keeps its party flags and derives the control numbers of a party
 * line. ProcDopoctiT2P has to run after a line's votes or precinct numbers change and before
 * ProcDopoctiTS, which adds up the stored values without recomputing them. Both take KC1 from
 * KontrolniCislo1.
 */
#include "storage/vysledky.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv {

void VycistiVysledky(TVysledky& v) {
    v.T2 = TVetaT2{};
    v.T2.Strany.setBytes(QByteArray(kPocetStran, '0'));
    v.Strana.fill(TVetaT2P{});
    v.TS = TVetaTS{};
}

void VycistiPoznamky(TVysledky& v) { v.Poznamka.fill(ShortString<200>{}); }

bool stranaOznacena(const TVetaT2& t2, int k) {
    return k >= 1 && k <= t2.Strany.length() && t2.Strany.raw()[k - 1] == '1';
}

void oznacStranu(TVetaT2& t2, int k, bool oznacena) {
    if (k < 1 || k > kPocetStran)
        throw KvError(u"Číslo strany %1 mimo rozsah 1..%2"_s.arg(k).arg(kPocetStran));
    QByteArray flags = t2.Strany.bytes();
    // Pads a short flag text so that index k - 1 exists: an empty one with k = 3 becomes "001" and
    // 57 zeros.
    if (flags.size() < kPocetStran)
        flags.append(QByteArray(kPocetStran - flags.size(), '0'));
    flags[k - 1] = oznacena ? '1' : '0';
    t2.Strany.setBytes(flags);
}

quint16 KontrolniCislo1(qint32 obec, qint32 okrsek) {
    // Needs 64 bits: 500011 and 1 give 50001100001, remainder 6.
    const qint64 value = qint64(obec) * 100000 + okrsek;
    return static_cast<quint16>(((value % 7) + 7) % 7);
}

void ProcDopoctiT2P(TVetaT2P& p, int pocetKandidatu) {
    p.KC1 = KontrolniCislo1(p.Obec, p.Okrsek);
    p.KC2 = static_cast<quint16>(p.CisStr + p.PocHl); // kept in 16 bits like the field
    qint64 kc3 = 0;
    for (int i = 1; i <= kPocetKandidatu; ++i)
        kc3 += qint64(i) * p.PrefHl[i];
    p.KC3 = static_cast<qint32>(kc3);
    p.KC4 = static_cast<qint32>(qint64(p.KC2) + p.KC3);
    // A candidate count from a damaged party list must not reach past the row.
    const int m = std::clamp(pocetKandidatu, 0, kPocetKandidatu);
    p.PoslKand = 0;
    // Rows above m still count in KC3 but not here: votes at 3 and 7 with m = 5 give 3.
    for (int i = m; i >= 1; --i) {
        if (p.PrefHl[i] > 0) {
            p.PoslKand = static_cast<quint16>(i);
            break;
        }
    }
    // Comes last because it adds the values derived above.
    const qint64 soucet = qint64(p.TypVety) + p.Opravy + p.ChybaVety + p.Okres + p.Obec + p.Okrsek +
                          p.KC1 + p.KC2 + p.KC3 + p.KC4 + p.PoslKand;
    p.Soucet = static_cast<qint32>(soucet);
}

} // namespace kv
