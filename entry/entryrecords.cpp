/*
 * Turns precinct, party and candidate records into the texts the entry form shows, and checks
 * typed texts before they go into the records. The functions keep no data between calls; the
 * caller owns the records and passes them in. Lookups by party number go through najdiStranu, and
 * popisRozdilu adds the names found that way to a difference. For the party lines the flags come
 * first, since dopoctiOznaceneStrany computes only flagged ones. The limits at the end have to be
 * applied before a number is stored, because dopoctiT2 adds the totals without checking them.
 */
#include "entry/entryrecords.h"

#include "checks/kontrolniciselniky.h"
#include "codelists/lookups.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

constexpr qint64 kPetCislic = 99999;
constexpr qint64 kCtyriCislice = 9999;
constexpr int kDelkaPolozky = 56;

// "NN": the last two characters of the four-character party number.
QString cisloDvaZnaky(const TStranaInfo& strana) { return strana.ESTRANA.text().right(2); }

} // namespace

OkrsekFormulare najdiOkrsekFormulare(const QString& programDir, const TStaniceInfo& stanice) {
    OkrsekFormulare result;
    const MunicipalityMatch match = FindMunicipality(programDir, stanice.Obec, stanice.Okrsek);
    // Without a record of its own the lookup hands back the list's last one,
    // which is another municipality's.
    if (!(match.info.OBEC == stanice.Obec))
        return result;
    // The clamp comes before the cast, because a quint16 would silently wrap: 70000 would turn
    // into 4464.
    result.okres =
        static_cast<quint16>(std::clamp(cisloNeboNula(match.info.OKRES.text()), 0, 9999));
    result.nazevObce = match.info.NAZEVOBCE.text().trimmed();
    return result;
}

int pocetKandidatu(const TStranaInfo& strana) {
    return std::clamp(cisloNeboNula(strana.PocetKandidatu.text()), 0, kPocetKandidatu);
}

// The result points into `strany`, so it is valid only while that list lives unchanged; do not
// pass a temporary and keep the pointer.
const TStranaInfo* najdiStranu(const QList<TStranaInfo>& strany, int cislo) {
    for (const TStranaInfo& s : strany) {
        // Zero never matches, so an entry whose own number reads as 0 cannot be found by asking
        // for party 0.
        if (cislo > 0 && s.cislo() == cislo)
            return &s;
    }
    return nullptr;
}

QString popisZaskrtnuti(const TStranaInfo& strana) {
    return cisloDvaZnaky(strana) + u": "_s + strana.NAZEV_STRE.text().trimmed();
}

QString polozkaVyberu(const TStranaInfo& strana) {
    // The cut counts the prefix too: with a two-character number "NN: " takes 4 of the 56
    // characters and 52 remain for the name.
    return (cisloDvaZnaky(strana) + u": "_s + strana.NAZEV_STRE.text()).left(kDelkaPolozky);
}

QString nazevStrany(const QList<TStranaInfo>& strany, int k) {
    const TStranaInfo* s = najdiStranu(strany, k);
    return s ? s->NAZEV_STRE.text().trimmed() : QString();
}

QString jmenoKandidata(const CandidateTable& kandidati, int k, int r) {
    // The slot must be confirmed before `at` is called with the same numbers.
    if (!CandidateTable::hasSlot(k, r))
        return {};
    const TKandidatInfo& c = kandidati.at(k, r);
    if (c.PLATNOST.text() == "-"_L1) // a slot the candidate list does not fill
        return {};
    // The outer trim removes the joining blank when one of the two names is empty.
    return (c.JMENO.text().trimmed() + u' ' + c.PRIJMENI.text().trimmed()).trimmed();
}

QString popisRozdilu(const EntryDifference& d, const QList<TStranaInfo>& strany,
                     const CandidateTable& kandidati) {
    // A total belongs to no party, so its text goes back without names.
    if (d.kind == EntryDifference::Kind::Total || d.party <= 0)
        return d.field;
    QString text = d.field;
    const QString strana = u"Strana %1"_s.arg(d.party);
    const QString nazev = nazevStrany(strany, d.party);
    if (!nazev.isEmpty() && text.startsWith(strana))
        text.insert(strana.size(), u" ("_s + nazev + u')');
    if (d.kind == EntryDifference::Kind::PreferentialVotes) {
        // The comma is part of the searched text so that candidate 1 is not found inside "kandidát
        // 12,".
        const QString kandidat = u"kandidát %1,"_s.arg(d.candidate);
        const QString jmeno = jmenoKandidata(kandidati, d.party, d.candidate);
        // Searching from the end keeps clear of the party name just inserted, which stands before
        // the candidate. The insertion point is one short of the match's end: "kandidát 3," has 11
        // characters, so the name goes in after 10, ahead of the comma.
        const qsizetype at = text.lastIndexOf(kandidat);
        if (!jmeno.isEmpty() && at >= 0)
            text.insert(at + kandidat.size() - 1, u" ("_s + jmeno + u')');
    }
    return text;
}

QString padl(const QString& iStr, int iLen, QChar iChar) {
    // The length test also keeps the repeat count positive; "7" padded with '0' to 3 gives two
    // zeros and "007".
    return iStr.size() >= iLen ? iStr : QString(iLen - iStr.size(), iChar) + iStr;
}

// Both numbers are derived from other fields of the same line, so this must run again whenever the
// municipality, the precinct or one of the four totals changes.
void dopoctiT2(TVetaT2& t2) {
    t2.KC1 = KontrolniCislo1(t2.Obec, t2.Okrsek);
    // The first operand is widened so that the sum is formed in 64 bits; totals held within
    // nejvyssiHodnotaT2 keep it at 99999 or less, which fits the qint32.
    t2.KC2 =
        static_cast<qint32>(qint64(t2.ZapsOsoby) + t2.VydObalky + t2.OdevzdObalky + t2.PlatneHlasy);
}

// The header's identity must already be filled in, as it is copied at the moment of ticking and a
// later change of the header does not reach the line. `k` indexes v.Strana directly and must be a
// valid party number.
void zaskrtniStranu(TVysledky& v, int k, bool zaskrtnuta) {
    oznacStranu(v.T2, k, zaskrtnuta);
    if (!zaskrtnuta)
        return; // the line keeps its content; a flag "0" makes everyone ignore it
    TVetaT2P& p = v.Strana[k];
    p.TypVety = 2;
    p.Okres = v.T2.Okres;
    p.Obec = v.T2.Obec;
    p.Okrsek = v.T2.Okrsek;
    p.KC1 = KontrolniCislo1(p.Obec, p.Okrsek);
    p.CisStr = static_cast<quint16>(k);
}

void nastavStrany(TVetaT2& t2, const QList<int>& zaskrtnute) {
    // The flags are characters, hence '0' and not a zero byte. Clearing them first makes an empty
    // list untick everyone; the party lines themselves are not touched here.
    t2.Strany.setBytes(QByteArray(kPocetStran, '0'));
    for (const int k : zaskrtnute)
        oznacStranu(t2, k, true);
}

int kandidatuProVypocet(const QList<TStranaInfo>& strany, int k) {
    const TStranaInfo* s = najdiStranu(strany, k);
    // A missing entry and an unreadable count differ: the first gives 28, the second 0 through
    // pocetKandidatu.
    return s ? pocetKandidatu(*s) : kPocetKandidatu;
}

// The walk follows the party list, so a flagged party that the list lacks is not computed here,
// and an unflagged line keeps its old derived values.
void dopoctiOznaceneStrany(TVysledky& v, const QList<TStranaInfo>& strany) {
    for (const TStranaInfo& s : strany) {
        const int k = s.cislo();
        if (stranaOznacena(v.T2, k))
            ProcDopoctiT2P(v.Strana[k], pocetKandidatu(s));
    }
}

qint64 cisloZPole(const QString& text) {
    bool ok = false;
    // A blank inside the number or a value beyond 64 bits also fails the conversion and gives 0; a
    // minus sign is accepted.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

QString bezNuly(const QString& text) {
    QString compact = text;
    compact.remove(u' ');
    // Only a single zero counts: " 0 " becomes empty, while "00" and "1 0" come back as typed,
    // blanks included.
    return compact == "0"_L1 ? QString() : text;
}

namespace {

bool jeCasDne(const QString& text) {
    // Minutes need a separator and two digits, so "1430" and "8:5" fail while "14 : 30" passes.
    // The hour's range is checked below, where "24" is refused.
    static const QRegularExpression cas(u"^(\\d{1,2})(?:\\s*[:.,]\\s*(\\d{2}))?$"_s);
    const QRegularExpressionMatch m = cas.match(text);
    return m.hasMatch() && m.captured(1).toInt() <= 23 &&
           (m.captured(2).isEmpty() || m.captured(2).toInt() <= 59);
}

// The order is part of the meaning: jeDatum takes the position plus one as the month's number.
const QStringList& mesice() {
    // The genitive, as a date is written: "8. června 2024".
    static const QStringList nazvy{u"ledna"_s,  u"února"_s,  u"března"_s,    u"dubna"_s,
                                   u"května"_s, u"června"_s, u"července"_s,  u"srpna"_s,
                                   u"září"_s,   u"října"_s,  u"listopadu"_s, u"prosince"_s};
    return nazvy;
}

int rokData(const QString& rok) {
    // Without a year the day must exist in some year (29 February does).
    if (rok.size() == 2)
        return 2000 + rok.toInt();
    // 2024 is a leap year, so "29.2." without a year is accepted.
    return rok.size() == 4 ? rok.toInt() : 2024;
}

// Every date the text names must exist, and it must name one: words around
// it ("pondělí 8. června 2024") are the commission's own.
bool jeDatum(const QString& text) {
    // The digit checks around the pattern keep it from starting or stopping inside a longer
    // number: "118.6.2024" yields no date at all, not 8 June.
    static const QRegularExpression cislem(
        u"(?<!\\d)(\\d{1,2})\\s*\\.\\s*(\\d{1,2})(?:\\s*\\.(?:\\s*(\\d{4}|\\d{2})(?!\\d))?)?(?!\\d)"_s);
    static const QRegularExpression slovem(u"(?<!\\d)(\\d{1,2})\\s*\\.?\\s*("_s +
                                               mesice().join(u'|') + u")(?:\\s+(\\d{4})(?!\\d))?"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    int nalezeno = 0;
    // One impossible date fails the whole text, even beside a good one: "8. června 2024 a
    // 31.6.2024" is refused because June has 30 days.
    for (auto it = cislem.globalMatch(text); it.hasNext(); ++nalezeno) {
        const QRegularExpressionMatch m = it.next();
        if (!QDate(rokData(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt()).isValid())
            return false;
    }
    for (auto it = slovem.globalMatch(text); it.hasNext(); ++nalezeno) {
        const QRegularExpressionMatch m = it.next();
        // The pattern ignores case but the list is lower case, so the name is lowered before the
        // search; "ČERVNA" is found at 5 and becomes month 6.
        const int mesic = int(mesice().indexOf(m.captured(2).toLower())) + 1;
        if (!QDate(rokData(m.captured(3)), mesic, m.captured(1).toInt()).isValid())
            return false;
    }
    return nalezeno > 0;
}

} // namespace

QString chybaTvaru(TvarPole tvar, const QString& text, const QString& nazevPole) {
    const QString t = text.trimmed();
    if (t.isEmpty() || tvar == TvarPole::Text)
        return {};
    switch (tvar) {
    case TvarPole::CasDne:
        if (jeCasDne(t))
            return {};
        // Both texts go into one arg call, so a "%2" typed by the user is shown as it is and not
        // replaced.
        return u"Pole „%1“: „%2“ není čas dne.\r"
               "Zapište hodiny a minuty, například 14:00 nebo 14.00 (hodiny 0 až 23, "
               "minuty 00 až 59)."_s.arg(nazevPole, t);
    case TvarPole::Minuty:
        if (t.toInt() <= 59)
            return {};
        return u"Pole „%1“: %2 minut nelze zapsat.\r"
               "Zapište minuty 0 až 59, celé hodiny patří do pole hodin."_s.arg(nazevPole, t);
    case TvarPole::Datum:
        if (jeDatum(t))
            return {};
        return u"Pole „%1“: „%2“ není platné datum.\r"
               "Zapište den, měsíc a rok, například 8.6.2024 nebo 8. června 2024."_s.arg(nazevPole,
                                                                                         t);
    // Answered before the switch; it is listed so that the switch names each value of the enum.
    case TvarPole::Text:
        break;
    }
    return {};
}

// The field's own value is taken out of the sum, so replacing it is not counted twice. With 95000
// registered persons, 2000 returned envelopes and 1900 valid votes, the others make 98900, and the
// issued envelopes may reach 1099 instead of 9999.
qint64 nejvyssiHodnotaT2(const TVetaT2& t2, PoleT2 pole) {
    qint64 vlastni = 0;
    qint64 sirka = kCtyriCislice;
    switch (pole) {
    case PoleT2::ZapsOsoby:
        vlastni = t2.ZapsOsoby;
        sirka = kPetCislic;
        break;
    case PoleT2::VydObalky:
        vlastni = t2.VydObalky;
        break;
    case PoleT2::OdevzdObalky:
        vlastni = t2.OdevzdObalky;
        break;
    case PoleT2::PlatneHlasy:
        vlastni = t2.PlatneHlasy;
        break;
    }
    const qint64 ostatni =
        qint64(t2.ZapsOsoby) + t2.VydObalky + t2.OdevzdObalky + t2.PlatneHlasy - vlastni;
    // When the others alone exceed 99999 the room is negative, and the limit becomes 0.
    return std::clamp(kPetCislic - ostatni, qint64(0), sirka);
}

qint64 nejvyssiPocetHlasu(const TVetaT2P& strana) {
    // The party number is read from the line itself, so zaskrtniStranu must have filled it in.
    // Party 7 may have 9992 votes.
    return std::max(qint64(0), kCtyriCislice - strana.CisStr);
}

QString zpravaPrilisVelka(qint64 hodnota, qint64 nejvyssi) {
    return u"Hodnota %1 je příliš velká.\rDo tohoto pole lze zapsat nejvýše %2."_s.arg(hodnota).arg(
        nejvyssi);
}

} // namespace kv
