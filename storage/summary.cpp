// The summary line, recomputed before every save.

#include "storage/kverror.h"
#include "storage/vysledky.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

// A text read as an integer, 0 when it is not one.
template <int N>
qint64 numberOrZero(const ShortString<N>& s) {
    bool ok = false;
    const qint64 v = s.bytes().toLongLong(&ok);
    return ok ? v : 0;
}

quint16 verzeWindows(const QString& kodWindows) {
    bool ok = false;
    const int v = kodWindows.toInt(&ok);
    if (!ok || v < 0 || v > 99)
        throw KvError(u"Kód verze Windows „%1“ není platné číslo"_s.arg(printableText(kodWindows)));
    return static_cast<quint16>(v);
}

} // namespace

void ProcDopoctiTS(TVysledky& v, THlasovani& h, const QList<int>& poradiStran,
                   const QString& kodWindows, const QDateTime& ted, qint32 nahoda) {
    // The only step that can fail comes first, so a refusal changes nothing.
    const quint16 verzeWin = verzeWindows(kodWindows);

    TVetaTS& ts = v.TS;
    const ShortString<50> kodyChyb = ts.KodyChyb; // owned by the check run
    ts = TVetaTS{};                               // clears the unused fields too
    ts.KodyChyb = kodyChyb;

    ts.TypVety = 3;
    ts.Okres = v.T2.Okres;
    ts.Obec = v.T2.Obec;
    ts.Okrsek = v.T2.Okrsek;
    ts.KC1 = KontrolniCislo1(ts.Obec, ts.Okrsek);
    ts.Datum.setText(ted.toString(u"yyyyMMdd"_s));
    ts.Cas.setText(ted.toString(u"HHmmss"_s));
    ts.Rezerva = 0;
    ts.Priznak = 1;
    ts.VerzeWin = verzeWin;
    ts.Nahoda = nahoda;

    quint16 sumaKC1 = static_cast<quint16>(v.T2.KC1 + ts.KC1);
    qint64 sumaKC2 = v.T2.KC2;
    double sumaKC3 = 0;
    double sumaKC4 = 0;
    double sumaSouctu = 0;
    QSet<int> counted; // a party listed twice by a damaged list counts once
    for (const int k : poradiStran) {
        if (!stranaOznacena(v.T2, k) || counted.contains(k))
            continue;
        counted.insert(k);
        const TVetaT2P& p = v.Strana[k];
        sumaKC1 = static_cast<quint16>(sumaKC1 + p.KC1);
        sumaKC2 += p.KC2;
        sumaKC3 += p.KC3;
        sumaKC4 += p.KC4;
        sumaSouctu += p.Soucet;
    }
    ts.SumaKC1 = sumaKC1;
    ts.SumaKC2 = static_cast<qint32>(sumaKC2);
    ts.SumaKC3 = sumaKC3;
    ts.SumaKC4 = sumaKC4;
    ts.SumaSouctu = sumaSouctu;
    ts.KontrolniSoucet = double(numberOrZero(ts.Cas)) + double(numberOrZero(ts.Datum)) +
                         ts.SumaKC1 + ts.SumaKC2 + ts.SumaKC3 + ts.SumaKC4 + ts.SumaSouctu +
                         ts.Rezerva + ts.Nahoda;

    int listy = 0;
    for (int k = 1; k <= kStranyNaListech; ++k)
        listy += stranaOznacena(v.T2, k) ? 1 : 0;
    h.PrilListu.setText(QString::number(listy));
}

} // namespace kv
