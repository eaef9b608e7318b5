/*
 * Answers the rules' questions about the code lists from small caches. Municipality and precinct
 * lookups keep just the answer for their latest key, while the party table is kept whole, with its
 * numbers in a parallel list. The references and pointers returned lead into these caches, so do
 * not hold them across forget(), nor the result of obec() across a call with another key.
 */
#include "checks/kontrolniciselniky.h"

namespace kv {

void KontrolniCiselniky::forget() {
    m_obecExistuje.reset();
    m_obec.reset();
    m_strany.reset();
    m_cislaStran.clear();
    m_volici.reset();
}

bool KontrolniCiselniky::obecExistuje(const QString& obec) {
    if (!m_obecExistuje || m_obecExistuje->first != obec)
        m_obecExistuje.emplace(obec, MunicipalityExists(m_dir, obec));
    return m_obecExistuje->second;
}

const MunicipalityMatch& KontrolniCiselniky::obec(const QString& obec, qint32 okrsek) {
    if (!m_obec || m_obec->obec != obec || m_obec->okrsek != okrsek)
        m_obec = Obec{obec, okrsek, FindMunicipality(m_dir, ShortString<6>(obec), okrsek)};
    return m_obec->match;
}

const QList<TStranaInfo>& KontrolniCiselniky::strany() {
    if (!m_strany) {
        // Loaded into a local first: if the read throws, m_strany stays empty and the next call
        // tries again.
        QList<TStranaInfo> strany = LoadParties(m_dir);
        m_cislaStran.clear();
        for (const TStranaInfo& s : strany)
            m_cislaStran.append(s.cislo());
        m_strany = std::move(strany);
    }
    return *m_strany;
}

const QList<int>& KontrolniCiselniky::cislaStran() {
    // Called for its side effect, which fills m_cislaStran.
    strany();
    return m_cislaStran;
}

const TStranaInfo* KontrolniCiselniky::strana(int cislo) {
    const QList<TStranaInfo>& seznam = strany();
    if (cislo <= 0) // an entry whose number is not a number is no party's entry
        return nullptr;
    // Both lists share one order, so the position of the number is also the position of the entry.
    const qsizetype i = m_cislaStran.indexOf(cislo);
    return i < 0 ? nullptr : &seznam.at(i);
}

int KontrolniCiselniky::pocetKandidatu(int cislo) {
    const TStranaInfo* s = strana(cislo);
    return s ? cisloNeboNula(s->PocetKandidatu.text()) : 0;
}

qint32 KontrolniCiselniky::pocetVolicu(const QString& obec, qint32 okrsek) {
    if (!m_volici || m_volici->obec != obec || m_volici->okrsek != okrsek)
        m_volici = Volici{obec, okrsek, VoterCount(m_dir, obec, okrsek)};
    return m_volici->pocet;
}

} // namespace kv
