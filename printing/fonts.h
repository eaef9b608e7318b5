#pragma once
// Font rules of the print engine: which family a document's font name
// stands for, how a font size becomes a height in layout units, and the
// screen-independent reference device on which text is measured.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kv::printing {

inline constexpr QLatin1StringView ArialFamily{"Arial"};
inline constexpr QLatin1StringView CourierFamily{"Courier New"};

// "Courier New" and "Courier" give "Courier New" + suffix, every other
// name "Arial" + suffix. The suffix is empty or " CE".
QString fontFamilyFor(QStringView name, QStringView fontSuffix);

// The family the documents really print `name` in: fontFamilyFor's, or,
// when the font system has no such " CE" face, the family without the
// suffix. A missing family is not left to the font system's fallback, which
// for a fixed-pitch request picks some monospace face and lets proportional
// text run off the sheet.
QString printFamilyFor(QStringView name, QStringView fontSuffix);

// Whether `family` is a fixed-pitch family of the documents (the Courier
// ones); Arial and everything standing for it are proportional.
bool isFixedPitchFamily(QStringView family);

// Whether the font system really gives `family` when asked for it: the face
// itself, or for "Arial" and "Courier New" their metric-compatible stand-ins
// (Liberation Sans and Arimo, Liberation Mono and Cousine; the Courier ones
// fixed pitch). A name the font system merely substitutes with something
// else (any unknown name gets the default face) is not offered.
bool fontResolves(const QString& family);

// The font families the font system offers for printing: every installed
// family, and "Arial", "Arial CE", "Courier New", "Courier New CE" when
// fontResolves says so.
QStringList printableFontFamilies();

// Sizes are points at 96 pixels per inch: size S is round(S × 96 / 72)
// pixels, and one pixel is one layout unit (24 → 32, 20 → 27, 15 → 20).
int fontPixelSize(int size);

// A 1 × 1 bitmap at exactly 96 dpi. Widths are measured here and not on the
// screen or on the page canvas: the fonts carry pixel sizes and the device
// has a fixed resolution, so the widths (and hence every leader and line
// break) are the same on every machine, in the preview, on paper and in a
// PDF, whatever the screen's scaling is.
class ReferenceBitmap {
public:
    ReferenceBitmap();
    QFontMetrics metrics(const QFont& font);

private:
    QImage m_image;
};

} // namespace kv::printing
