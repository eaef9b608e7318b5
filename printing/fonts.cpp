#include "printing/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QMutex>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace kv::printing {

QString fontFamilyFor(QStringView name, QStringView fontSuffix) {
    const bool courier = name.compare(CourierFamily, Qt::CaseInsensitive) == 0 ||
                         name.compare("Courier"_L1, Qt::CaseInsensitive) == 0;
    QString family = courier ? QString(CourierFamily) : QString(ArialFamily);
    family.append(fontSuffix);
    return family;
}

QString printFamilyFor(QStringView name, QStringView fontSuffix) {
    const QString family = fontFamilyFor(name, fontSuffix);
    if (fontSuffix.isEmpty())
        return family;
    // The installed fonts do not change while the program runs, and a
    // document selects its fonts on every page: ask once per family.
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QMutexLocker lock(&mutex);
    auto it = known.find(family);
    if (it == known.end())
        it = known.insert(family, fontResolves(family));
    return *it ? family : fontFamilyFor(name, {});
}

bool isFixedPitchFamily(QStringView family) {
    return family.startsWith(CourierFamily, Qt::CaseInsensitive);
}

bool fontResolves(const QString& family) {
    QFont font(family);
    const bool courier = isFixedPitchFamily(family);
    font.setFixedPitch(courier);
    font.setStyleHint(courier ? QFont::TypeWriter : QFont::SansSerif);
    const QFontInfo info(font);
    const QString got = info.family();
    if (got.compare(family, Qt::CaseInsensitive) == 0)
        return true;
    // Stand-ins count only for the plain names: a " CE" face exists where it
    // is installed, it is not made up from the Western one.
    const QStringList standIns = family.compare(ArialFamily, Qt::CaseInsensitive) == 0
                                     ? QStringList{u"Liberation Sans"_s, u"Arimo"_s}
                                 : family.compare(CourierFamily, Qt::CaseInsensitive) == 0
                                     ? QStringList{u"Liberation Mono"_s, u"Cousine"_s}
                                     : QStringList{};
    return standIns.contains(got, Qt::CaseInsensitive) && (!courier || info.fixedPitch());
}

QStringList printableFontFamilies() {
    QStringList families = QFontDatabase::families();
    for (const QString& name : {QString(ArialFamily), ArialFamily + u" CE"_s,
                                QString(CourierFamily), CourierFamily + u" CE"_s}) {
        if (!families.contains(name, Qt::CaseInsensitive) && fontResolves(name))
            families.append(name);
    }
    return families;
}

int fontPixelSize(int size) { return qRound(size * 96.0 / 72.0); }

ReferenceBitmap::ReferenceBitmap() : m_image(1, 1, QImage::Format_ARGB32_Premultiplied) {
    // 96 dpi = 3779.5 dots per metre; QImage rounds its logical dpi back to 96.
    m_image.setDotsPerMeterX(3780);
    m_image.setDotsPerMeterY(3780);
    m_image.fill(Qt::white);
}

QFontMetrics ReferenceBitmap::metrics(const QFont& font) { return QFontMetrics(font, &m_image); }

} // namespace kv::printing
