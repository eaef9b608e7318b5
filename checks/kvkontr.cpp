// The full check run: preparation and the order of the rules.

#include "checks/kvkontr.h"

#include <cmath>

namespace kv {

TKontroly::TKontroly(TVysledky& vysledky, const THlasovani& hlasovani, const TKomiseList& komise,
                     const QString& ciselnikyDir, TChybProt& protokol)
    : m_v(vysledky), m_h(hlasovani), m_komise(komise),
      m_vlastniCiselniky(std::make_unique<KontrolniCiselniky>(ciselnikyDir)),
      m_ciselniky(*m_vlastniCiselniky), m_prot(protokol) {}

TKontroly::TKontroly(TVysledky& vysledky, const THlasovani& hlasovani, const TKomiseList& komise,
                     KontrolniCiselniky& ciselniky, TChybProt& protokol)
    : m_v(vysledky), m_h(hlasovani), m_komise(komise), m_ciselniky(ciselniky), m_prot(protokol) {}

bool TKontroly::vysledek(bool drzi, bool silent, int chyba, int cil, int strana,
                         const QString& param) {
    if (!drzi && !silent) {
        ZaznamenejChybu(m_v, m_stav, chyba, cil);
        m_prot.PridejChybu(strana, chyba, param);
    }
    return drzi;
}

QString TKontroly::obecText() const { return QString::number(m_v.T2.Obec); }

qint32 TKontroly::PocetVolicu() { return m_ciselniky.pocetVolicu(obecText(), m_v.T2.Okrsek); }

QList<int> TKontroly::oznaceneStrany() {
    QList<int> poradi;
    for (const int k : m_ciselniky.cislaStran()) {
        if (stranaOznacena(m_v.T2, k) && !poradi.contains(k))
            poradi.append(k);
    }
    // A ticked party the list does not know must not slip through: its line
    // is in the record all the same.
    for (int k = 1; k <= kPocetStran; ++k) {
        if (stranaOznacena(m_v.T2, k) && !poradi.contains(k))
            poradi.append(k);
    }
    return poradi;
}

void TKontroly::priprava(Vybrano vybrano) {
    m_prot.Clear();
    m_stav = {};
    if (vybrano == Vybrano::Kontroly) {
        m_v.T2.ChybaVety = 0;
        for (const int k : m_ciselniky.cislaStran()) {
            if (m_v.Strana.contains(k))
                m_v.Strana[k].ChybaVety = 0;
        }
        for (const int k : oznaceneStrany())
            m_v.Strana[k].ChybaVety = 0;
        m_v.TS.ChybaVety = 0;
    }
    m_v.TS.KodyChyb.clear();
}

void TKontroly::ProvedKontroly(Vybrano vybrano) {
    m_ciselniky.forget(); // the files are read again, once, by this run
    priprava(vybrano);

    Kontrola01(false);
    Kontrola02(false);
    Kontrola03(false);
    Kontrola04(false);
    Kontrola05(false);
    Kontrola06(false);
    Kontrola07(false);
    Kontrola08(false);
    Kontrola09(false);
    Kontrola10(false);
    Kontrola11(false);
    Kontrola16(false);

    for (const int k : oznaceneStrany()) {
        Kontrola12(k, false);
        Kontrola13(k, false);
        Kontrola14(k, false);
        Kontrola15(k, false);
        Kontrola17(k, false);
        for (int i = 1; i <= kPocetKandidatu; ++i)
            Kontrola18(k, i, false);
        Kontrola19(k, false);
        Kontrola20(k, false);
        Kontrola21(k, false);
        Kontrola22(k, false);
        Kontrola23(k, false);
        Kontrola24(k, false);
        Kontrola42(k, false);
    }

    Kontrola62(false);
    Kontrola63(false);
    Kontrola64(false);
    Kontrola66(false);
    Kontrola67(false);
    Kontrola68(false);
    Kontrola69(false);
    Kontrola70(false);
    Kontrola72(false);
    Kontrola76(false);
    Kontrola77(false);

    // 97 would only repeat what 91 says when every voter got an envelope.
    if (Kontrola91(false))
        Kontrola97(false);
    Kontrola92(false);
    // The size warning matters only when the roll cannot vouch for the count.
    if (!Kontrola96(false) || PocetVolicu() == 0)
        Kontrola93(false);
    Kontrola94(false);
    Kontrola95(false);
    Kontrola98(false);
    Kontrola39(false);
}

qint64 soucetPreferenci(const TVetaT2P& p) {
    qint64 soucet = 0;
    for (const quint16 r : p.PrefHl)
        soucet += r;
    return soucet;
}

QString formatPodil(double procenta) {
    // QString::number ignores the locale; the protocol always uses a comma.
    return QString::number(procenta, 'f', 2).replace(u'.', u',');
}

} // namespace kv
