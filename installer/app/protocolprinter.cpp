#include "protocolprinter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace kv {

bool QtProtocolPrinter::print(const QStringList& lines, const QString& font,
                              bool /*centralEuropean: Qt prints Unicode text*/) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(u"Protokol o instalaci programu"_s);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont f(font);
    f.setPointSize(12);
    painter.setFont(f);
    const QFontMetrics metrics(painter.font(), &printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    int y = metrics.ascent();
    for (const QString& line : lines) {
        if (y > page.height()) {
            if (!printer.newPage())
                return false;
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
    return painter.end();
}

} // namespace kv
