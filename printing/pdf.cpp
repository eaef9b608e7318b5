#include "printing/pdf.h"

#include "platform/fileplace.h"
#include "storage/kverror.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

namespace kv::printing {

void writePdf(const Document& document, const QString& path) {
    // Made in memory and put in place as a new file: a link under the chosen
    // name is replaced itself, never written through to what it points at,
    // and a failed write leaves an earlier file of that name as it was.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(document.title);
        writer.setCreator(u"Tallydesk"_s);
        // 1200 dpi keeps positions finer than the layout's 0.1 mm.
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), document.orientation,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            throw KvError(u"Soubor PDF nelze vytvořit"_s, path);
        for (qsizetype i = 0; i < document.pages.size(); ++i) {
            if (i > 0 && !writer.newPage())
                throw KvError(u"Chyba při zápisu souboru PDF"_s, path);
            renderPage(document, i, painter);
        }
        if (!painter.end())
            throw KvError(u"Chyba při zápisu souboru PDF"_s, path);
    }
    if (pdf.isEmpty())
        throw KvError(u"Chyba při zápisu souboru PDF"_s, path);
    if (const platform::FsResult placed = platform::placeFile(path, pdf); !placed)
        throw KvError(u"Soubor PDF nelze uložit (%1)"_s.arg(placed.error), path);
}

} // namespace kv::printing
