#include "printing/pdf.h"

#include "storage/kverror.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

namespace kv::printing {

void writePdf(const Document& document, const QString& path) {
    {
        QPdfWriter writer(path);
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
    // The writer reports a failed write on end() only for some devices;
    // an empty or missing file is a failure all the same.
    if (QFileInfo(path).size() <= 0)
        throw KvError(u"Chyba při zápisu souboru PDF"_s, path);
}

} // namespace kv::printing
