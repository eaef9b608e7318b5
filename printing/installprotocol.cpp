#include "printing/installprotocol.h"

#include "printing/fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace kv::printing {

namespace {

// A plain-text print starts near the sheet's corner; 10 mm keep it inside
// what any printer prints.
constexpr int kLeft = 100;
constexpr int kTop = 100;
constexpr int kRight = PageWidthA4 - 100;
constexpr int kBottom = PageHeightA4 - 100;

QFont protocolFont(const QString& font) {
    const bool ce = font.endsWith(u" CE"_s, Qt::CaseInsensitive);
    const QString name = ce ? font.chopped(3) : font;
    const QString family = printFamilyFor(name, ce ? u" CE" : u"");
    QFont f(family);
    f.setFixedPitch(isFixedPitchFamily(family));
    f.setStyleHint(isFixedPitchFamily(family) ? QFont::TypeWriter : QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPixelSize(protocolFontPixelSize());
    return f;
}

// Splits a line into pieces that fit between kLeft and kRight: the first
// at kLeft, the others at `indent`; at a blank or "\" or "/" where there is
// one, else where the width ends.
QList<std::pair<int, QString>> pieces(const QString& line, const QFontMetrics& metrics) {
    QList<std::pair<int, QString>> out;
    const qsizetype colon = line.indexOf(u": "_s);
    const int indent = kLeft + (colon >= 0 ? metrics.horizontalAdvance(line.left(colon + 2)) : 0);
    QString rest = line;
    int x = kLeft;
    while (metrics.horizontalAdvance(rest) > kRight - x) {
        qsizetype fits = 0;
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= kRight - x)
            ++fits;
        qsizetype cut = fits;
        for (qsizetype i = fits; i > fits / 2; --i) {
            const QChar c = rest.at(i - 1);
            if (c == u' ' || c == u'/' || c == u'\\') {
                cut = i;
                break;
            }
        }
        if (cut == 0) // not even one character fits: nothing better to do
            cut = 1;
        out.append({x, rest.left(cut)});
        rest = rest.mid(cut);
        x = indent < kRight - metrics.horizontalAdvance(u"MMMMMMMMMM"_s) ? indent : kLeft;
    }
    out.append({x, rest});
    return out;
}

} // namespace

int protocolFontPixelSize() { return qRound(12 * 254.0 / 72.0); }

Document installProtocol(const QStringList& lines, const QString& font) {
    const QFont f = protocolFont(font);
    ReferenceBitmap reference;
    const QFontMetrics metrics = reference.metrics(f);
    PrintJob job{QString(InstallProtocolTitle)};
    job.ZacatekTisku();
    QPainter* canvas = &job.VratCanvas();
    canvas->setFont(f);
    canvas->setPen(Qt::black);
    int y = kTop;
    for (const QString& line : lines) {
        for (const auto& [x, text] : pieces(line, metrics)) {
            if (y + metrics.height() > kBottom) {
                canvas = &job.VratCanvas();
                canvas->setFont(f);
                canvas->setPen(Qt::black);
                y = kTop;
            }
            if (!text.isEmpty())
                canvas->drawText(QPoint(x, y + metrics.ascent()), text);
            y += metrics.lineSpacing();
        }
    }
    job.KonecTisku();
    return job.takeDocument();
}

} // namespace kv::printing
