#pragma once
// The installation protocol of the installer as a document: its plain text
// lines one below the other from the top left of the sheet, in the printer
// font the installer chose at start-up, 12 points high on paper.

#include "printing/document.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

namespace kv::printing {

inline constexpr QLatin1StringView InstallProtocolTitle{"Protokol o instalaci programu"};

// 12 points on paper in layout units (tenths of a millimetre).
int protocolFontPixelSize();

// The lines as pages: a line too long for the sheet goes on on the next
// line under its value (after its ": "), and the lines go on on further
// pages when a page is full. `font` is "Courier New" or "Courier New CE";
// where the font system has no " CE" face the Western one is used.
Document installProtocol(const QStringList& lines, const QString& font);

} // namespace kv::printing
