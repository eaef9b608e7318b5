/*
 * Turns a rule's number into its kind, its two-digit code and its catalogue text, and stores
 * failures in two separate places. ZaznamenejChybu writes the code, the run flag and the line mark
 * into the results, while TChybProt keeps the sorted items with their parameters. Neither updates
 * the other, so a caller that wants both must call both. The protocol stores no texts; it looks
 * them up in the catalogue on request.
 */
#include "checks/kvchyby.h"

#include "codelists/lookups.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv {

DruhChyby druhChyby(int chyba) {
    if (chyba >= 4 && chyba <= 10)
        return DruhChyby::Propustitelna;
    if (chyba >= 91 && chyba <= 98)
        return DruhChyby::Upozorneni;
    // Any number outside the two ranges lands here, so a new rule blocks unless its number falls
    // inside one of them.
    return DruhChyby::Blokujici;
}

// The width is a minimum: a number of 100 or more would give three characters and upset the
// two-character alignment that kodVSeznamu relies on.
QString kodChyby(int chyba) { return u"%1"_s.arg(chyba, 2, 10, QLatin1Char('0')); }

bool kodVSeznamu(const QByteArray& seznam, const QByteArray& kod) {
    for (qsizetype i = seznam.indexOf(kod); i >= 0; i = seznam.indexOf(kod, i + 1)) {
        // Looking for "14" in "214214" first hits offset 1, across two codes, then resumes at 2
        // and finds the real entry at offset 4.
        if (i % 2 == 0) // 0-based even = 1-based odd
            return true;
    }
    return false;
}

// --- catalogue --------------------------------------------------------------

TCisChyb::TCisChyb(const QString& ciselnikyDir) : TCisChyb(ReadErrorCatalogue(ciselnikyDir)) {}

TCisChyb::TCisChyb(QList<TChybaInfo> zaznamy) : m_zaznamy(std::move(zaznamy)) {
    m_nenalezena.Chyba = -1;
    m_nenalezena.ZkrText = "Chyba nenalezena";
}

TChybaInfo TCisChyb::NajdiChybu(int iChyba) const {
    for (const TChybaInfo& z : m_zaznamy) {
        if (z.Chyba == iChyba)
            return z;
    }
    return m_nenalezena;
}

// --- protocol ---------------------------------------------------------------

QString TChyba::AsString() const { return u"%1%2"_s.arg(EStrana, 2).arg(Chyba, 2) + Param; }

void TChybProt::PridejChybu(int iEStrana, int iChyba, const QString& iParam) {
    TChyba chyba{iEStrana, iChyba, iParam.left(kDelkaParametru)};
    // The key is built from the shortened parameter, so it matches what AsString() gives for the
    // stored item.
    QString klic = chyba.AsString();
    // The first item whose key is not less than the new one's: the new item
    // goes before its equals, so the one added last comes first.
    const auto it = std::lower_bound(m_klice.cbegin(), m_klice.cend(), klic,
                                     [](const QString& a, const QString& b) {
                                         return QString::compare(a, b, Qt::CaseSensitive) < 0;
                                     });
    const qsizetype index = it - m_klice.cbegin();
    // Both lists get the insert at the same index; if they drifted apart, later searches over the
    // keys would place items wrongly.
    m_klice.insert(index, std::move(klic));
    m_polozky.insert(index, std::move(chyba));
}

void TChybProt::Clear() {
    m_polozky.clear();
    m_klice.clear();
}

const TChyba& TChybProt::VratChybu(int index) const {
    if (index < 0 || index >= m_polozky.size())
        throw KvError(u"Položka %1 protokolu chyb neexistuje"_s.arg(index));
    return m_polozky.at(index);
}

// A code missing from the catalogue still yields the "Chyba nenalezena" text; just a bad index
// throws.
QString TChybProt::VratHlasku(int index) const {
    return m_cisChyb->NajdiChybu(VratChybu(index).Chyba).ZkrText.text();
}

QString TChybProt::VratHlaskuParam(int index) const {
    return VratHlasku(index) + u' ' + VratChybu(index).Param;
}

// --- recording --------------------------------------------------------------

void ZaznamenejChybu(TVysledky& v, StavKontrol& stav, int chyba, int cil) {
    const QByteArray kod = kodChyby(chyba).toLatin1();
    QByteArray kody = v.TS.KodyChyb.bytes();
    if (!kodVSeznamu(kody, kod)) {
        kody.append(kod);
        v.TS.KodyChyb.setBytes(kody); // cuts to the field's 50 characters
    }

    const DruhChyby druh = druhChyby(chyba);
    switch (druh) {
    case DruhChyby::Propustitelna:
        stav.JePropustitelnaChyba = true;
        break;
    case DruhChyby::Upozorneni:
        stav.JeUpozorneni = true;
        // The code and the flag are already stored by now, so the return skips nothing but the
        // line mark.
        return; // warnings never mark a line
    case DruhChyby::Blokujici:
        stav.JeBlokujiciChyba = true;
        break;
    }

    if (cil == kCilTS)
        v.TS.ChybaVety = 1;
    else if (cil == kCilT2)
        v.T2.ChybaVety = 1;
    else if (v.Strana.contains(cil))
        v.Strana[cil].ChybaVety = 1;
}

} // namespace kv
