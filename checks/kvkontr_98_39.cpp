// Rule 98 (are the preferential votes plausible?) and rule 39 (is the
// commission section complete?); both explain themselves in the parameter.

#include "checks/kvkontr.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

// A count of members as typed: blanks removed, then digits only.
std::optional<int> pocetClenu(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

QString bezMezer(QString text) { return text.remove(u' '); }

} // namespace

QString TKontroly::parametr98() {
    const qint64 p = m_v.T2.PlatneHlasy;
    const QList<int> strany = oznaceneStrany();

    if (p > 30) {
        qint64 s = 0;
        for (const int k : strany)
            s += soucetPreferenci(m_v.Strana[k]);
        // Share of the 2 x P preferential votes the voters could give: 1 % .. 66 %.
        if (100 * s < 2 * p || 100 * s > 132 * p)
            return u" (využito: "_s + formatPodil(double(s) / (2.0 * p) * 100) + u" %)"_s;
    }

    QStringList chybne;
    for (const int k : strany) {
        const TVetaT2P& strana = m_v.Strana[k];
        const qint64 h = strana.PocHl;
        const qint64 t = soucetPreferenci(strana);
        bool chyba = h >= 25 && 100 * t >= 150 * h;
        if (!chyba)
            chyba = h >= 40 && t == 0;
        if (chyba)
            chybne << QString::number(k);
    }
    if (chybne.isEmpty())
        return {};
    return u" (u strany: "_s + chybne.join(u", "_s) + u')';
}

bool TKontroly::Kontrola98(bool silent) {
    const QString param = parametr98();
    return vysledek(param.isEmpty(), silent, 98, kCilT2, 0, param);
}

QString TKontroly::parametr39() const {
    const QString c = bezMezer(m_h.ClenuOVKC.text());
    const QString p = bezMezer(m_h.ClenuOVKP.text());
    // A count that is not a number is as good as not filled in.
    const std::optional<int> celkem = pocetClenu(c);
    const std::optional<int> pritomno = pocetClenu(p);

    QString problemy;
    const auto pridej = [&problemy](const QString& text) { problemy += u", "_s + text; };
    const QString chybiClen = u"není vyplněno jméno ostatního člena komise"_s;

    if (!celkem)
        pridej(u"není vyplněn počet členů komise celkem"_s);
    if (!pritomno) {
        pridej(u"není vyplněn počet přítomných členů komise"_s);
    } else if (*pritomno <= 1) {
        pridej(chybiClen);
    } else {
        // Names 1 .. p - 1 of the list; a list shorter than that lacks names.
        for (int j = 0; j < *pritomno - 1; ++j) {
            if (j >= m_komise.size() || m_komise.at(j).clen.text().trimmed().isEmpty()) {
                pridej(chybiClen);
                break;
            }
        }
    }
    if (celkem && pritomno) {
        if (2 * *pritomno <= *celkem)
            pridej(u"počet přítomných členů není nadpoloviční většina"_s);
        else if (*celkem < *pritomno)
            pridej(u"počet přítomných členů > než celkový počet"_s);
    }
    if (m_h.Zapisovatel.text().trimmed().isEmpty())
        pridej(u"není vyplněno jméno zapisovatele komise"_s);
    if (m_h.PoverPred.text().trimmed().isEmpty())
        pridej(u"není vyplněno jméno pověřené osoby"_s);

    if (problemy.isEmpty())
        return {};
    return u"Nalezené problémy: "_s + problemy.mid(2);
}

bool TKontroly::Kontrola39(bool silent) {
    const QString param = parametr39();
    return vysledek(param.isEmpty(), silent, 39, kCilT2, 0, param);
}

} // namespace kv
