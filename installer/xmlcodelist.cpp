#include "installer/xmlcodelist.h"

#include "storage/codepage.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

// The encoding named in the XML declaration at the start of `bytes`; empty
// when there is no declaration or it names none. The declaration is ASCII in
// both accepted encodings.
QString declaredEncoding(const QByteArray& bytes) {
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    static const QRegularExpression re(QStringLiteral(R"(\sencoding\s*=\s*(["'])([^"']*)\1)"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(bytes.left(end)));
    return m.hasMatch() ? m.captured(2).trimmed() : QString();
}

} // namespace

qint32 XmlRecord::number(const QString& name, const QString& fileName) const {
    const QString value = text(name);
    bool ok = false;
    const qint64 n = value.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw KvError(
            u"Neplatné číslo v poli %1: „%2“"_s.arg(printableText(name), printableText(value)),
            fileName);
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw KvError(u"Číslo v poli %1 je mimo rozsah: „%2“"_s.arg(printableText(name),
                                                                    printableText(value)),
                      fileName);
    return static_cast<qint32>(n);
}

QString decodeXmlDocument(const QByteArray& bytes, const QString& fileName) {
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    const QString encoding = declaredEncoding(body);
    if (encoding.compare("windows-1250"_L1, Qt::CaseInsensitive) == 0 ||
        encoding.compare("cp1250"_L1, Qt::CaseInsensitive) == 0)
        return fromCp1250(body);
    if (!encoding.isEmpty() && encoding.compare("UTF-8"_L1, Qt::CaseInsensitive) != 0 &&
        encoding.compare("UTF8"_L1, Qt::CaseInsensitive) != 0)
        throw KvError(u"Nepodporované kódování XML „%1“"_s.arg(printableText(encoding)), fileName);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(body);
    if (decoder.hasError())
        throw KvError(u"Soubor XML není platný text v kódování UTF-8"_s, fileName);
    return text;
}

QList<XmlRecord> parseXmlRecords(const QByteArray& bytes, const QString& fileName) {
    // The reader gets text, so it does not act on the declared encoding itself.
    QXmlStreamReader xml(decodeXmlDocument(bytes, fileName));
    QList<XmlRecord> records;
    // Every record repeats the same few field names: they are made once and
    // shared by all records (up to a limit, against a file of ever new names).
    constexpr qsizetype kSharedNames = 64;
    QStringList names;
    const auto fieldName = [&names](QStringView name) {
        for (const QString& known : std::as_const(names)) {
            if (known == name)
                return known;
        }
        QString made = name.toString();
        if (names.size() < kSharedNames)
            names.append(made);
        return made;
    };
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            XmlRecord record;
            while (xml.readNextStartElement()) {
                const QString name = fieldName(xml.name());
                record.add(name, xml.readElementText(QXmlStreamReader::IncludeChildElements));
            }
            records.append(std::move(record));
        }
        // Whatever follows the root must still be well formed.
        while (!xml.atEnd() && !xml.hasError())
            xml.readNext();
    } else if (!xml.hasError()) {
        throw KvError(u"Soubor XML neobsahuje kořenový element"_s, fileName);
    }
    if (xml.hasError())
        throw KvError(u"Chybný formát XML (řádek %1, sloupec %2: %3)"_s.arg(xml.lineNumber())
                          .arg(xml.columnNumber())
                          .arg(printableText(xml.errorString())),
                      fileName);
    return records;
}

QList<XmlRecord> loadXmlRecords(const QString& path) {
    return parseXmlRecords(readWholeFile(path), path);
}

} // namespace kv
