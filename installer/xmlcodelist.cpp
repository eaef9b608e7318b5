#include "installer/xmlcodelist.h"

#include "storage/codepage.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

// The file is read in pieces of this size.
constexpr qint64 kChunkSize = 64 * 1024;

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

struct XmlRecordReader::Private {
    enum class Encoding { Unknown, Utf8, Cp1250 };
    enum class State { BeforeRoot, InRoot, Done };

    QString fileName;
    std::unique_ptr<QIODevice> source;
    Encoding encoding = Encoding::Unknown;
    QStringDecoder utf8{QStringDecoder::Utf8};
    // The reader gets text, so it does not act on the declared encoding itself.
    QXmlStreamReader xml;
    State state = State::BeforeRoot;
    bool sourceEnd = false;
    // Input was given to the reader since it last ran out of it.
    bool fedSinceStarved = false;
    // Bytes given to the reader since it last reported a token.
    qint64 pending = 0;
    // Every record repeats the same few field names: they are made once and
    // shared by all records (up to a limit, against a file of ever new names).
    QStringList names;

    [[noreturn]] void fail(const QString& reason) const {
        throw KvError(u"Chybný formát XML (řádek %1, sloupec %2: %3)"_s.arg(xml.lineNumber())
                          .arg(xml.columnNumber())
                          .arg(printableText(reason)),
                      fileName);
    }
    [[noreturn]] void failXml() const { fail(xml.errorString()); }

    // The text of the next piece of the source, by the document's encoding.
    QString decodeNext() {
        QByteArray bytes = source->read(kChunkSize);
        if (bytes.isEmpty()) {
            if (source->bytesAvailable() > 0 || !source->atEnd())
                throw KvError(u"Chyba při čtení souboru"_s, fileName);
            sourceEnd = true;
            return {};
        }
        if (encoding == Encoding::Unknown) {
            if (bytes.startsWith("\xEF\xBB\xBF"))
                bytes.remove(0, 3);
            const QString name = declaredEncoding(bytes);
            if (name.compare("windows-1250"_L1, Qt::CaseInsensitive) == 0 ||
                name.compare("cp1250"_L1, Qt::CaseInsensitive) == 0)
                encoding = Encoding::Cp1250;
            else if (name.isEmpty() || name.compare("UTF-8"_L1, Qt::CaseInsensitive) == 0 ||
                     name.compare("UTF8"_L1, Qt::CaseInsensitive) == 0)
                encoding = Encoding::Utf8;
            else
                throw KvError(u"Nepodporované kódování XML „%1“"_s.arg(printableText(name)),
                              fileName);
        }
        if (encoding == Encoding::Cp1250)
            return fromCp1250(bytes);
        QString text = utf8(bytes);
        if (utf8.hasError())
            throw KvError(u"Soubor XML není platný text v kódování UTF-8"_s, fileName);
        return text;
    }

    // Gives the reader the next piece of the source; whether it got any text.
    bool feed() {
        if (pending > kMaxXmlTokenBytes)
            fail(u"text nebo značka delší než %1 bajtů"_s.arg(kMaxXmlTokenBytes));
        const qint64 before = source->pos();
        const QString text = decodeNext();
        pending += source->pos() - before;
        if (text.isEmpty())
            return false;
        xml.addData(text);
        fedSinceStarved = true;
        return true;
    }

    // The next token, with the source read on as far as the reader needs it.
    QXmlStreamReader::TokenType token() {
        for (;;) {
            const QXmlStreamReader::TokenType type = xml.readNext();
            // The reader ends the document where its input ends after the
            // root element: whatever follows in the file is read and checked.
            if (type == QXmlStreamReader::EndDocument && !sourceEnd) {
                bool fed = false;
                while (!fed && !sourceEnd)
                    fed = feed();
                if (fed)
                    continue;
            }
            const bool starved = type == QXmlStreamReader::Invalid &&
                                 xml.error() == QXmlStreamReader::PrematureEndOfDocumentError;
            if (!starved) {
                pending = 0;
                return type;
            }
            if (!sourceEnd) {
                feed();
                continue;
            }
            // The last piece may not have been looked at yet.
            if (fedSinceStarved) {
                fedSinceStarved = false;
                continue;
            }
            return type; // the document ends too early
        }
    }

    QString fieldName(QStringView name) {
        for (const QString& known : std::as_const(names)) {
            if (known == name)
                return known;
        }
        QString made = name.toString();
        if (names.size() < kMaxXmlRecordFields)
            names.append(made);
        return made;
    }

    // The text of the field element just started, with the text of any
    // markup inside it; `depth` is the field's own level.
    QString fieldText(int depth) {
        QString text;
        int nested = 0;
        for (;;) {
            switch (token()) {
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                if (text.size() + xml.text().size() > kMaxXmlFieldText)
                    fail(u"text pole je delší než %1 znaků"_s.arg(kMaxXmlFieldText));
                text += xml.text();
                break;
            case QXmlStreamReader::StartElement:
                if (depth + ++nested > kMaxXmlDepth)
                    fail(u"elementy jsou vnořeny hlouběji než do %1 úrovní"_s.arg(kMaxXmlDepth));
                break;
            case QXmlStreamReader::EndElement:
                if (nested-- == 0)
                    return text;
                break;
            case QXmlStreamReader::Invalid:
                failXml();
            default:
                break;
            }
        }
    }

    // The fields of the record element just started (level 2).
    void readRecord(XmlRecord& record) {
        for (;;) {
            switch (token()) {
            case QXmlStreamReader::StartElement: {
                const QString name = fieldName(xml.name());
                const QString text = fieldText(3);
                if (!record.has(name) && record.names().size() == kMaxXmlRecordFields)
                    fail(u"záznam má více než %1 různých polí"_s.arg(kMaxXmlRecordFields));
                record.add(name, text);
                break;
            }
            case QXmlStreamReader::EndElement:
                return;
            case QXmlStreamReader::Invalid:
                failXml();
            default:
                break;
            }
        }
    }

    bool next(XmlRecord& record) {
        record.clear();
        while (state == State::BeforeRoot) {
            switch (token()) {
            case QXmlStreamReader::StartElement:
                state = State::InRoot;
                break;
            case QXmlStreamReader::Invalid:
                failXml();
            case QXmlStreamReader::EndDocument:
                throw KvError(u"Soubor XML neobsahuje kořenový element"_s, fileName);
            default:
                break;
            }
        }
        while (state == State::InRoot) {
            switch (token()) {
            case QXmlStreamReader::StartElement:
                readRecord(record);
                return true;
            case QXmlStreamReader::EndElement:
                state = State::Done;
                break;
            case QXmlStreamReader::Invalid:
                failXml();
            default:
                break;
            }
        }
        // Whatever follows the root must still be well formed.
        for (;;) {
            const QXmlStreamReader::TokenType type = token();
            if (type == QXmlStreamReader::Invalid)
                failXml();
            if (type == QXmlStreamReader::EndDocument)
                return false;
        }
    }
};

XmlRecordReader::XmlRecordReader(const QString& path) : d(std::make_unique<Private>()) {
    d->fileName = path;
    d->source = openFileForReading(path, kMaxXmlFileSize);
}

XmlRecordReader::XmlRecordReader(const QByteArray& bytes, const QString& fileName)
    : d(std::make_unique<Private>()) {
    d->fileName = fileName;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    d->source = std::move(buffer);
}

XmlRecordReader::~XmlRecordReader() = default;

bool XmlRecordReader::next(XmlRecord& record) { return d->next(record); }

const QString& XmlRecordReader::fileName() const { return d->fileName; }

QList<XmlRecord> parseXmlRecords(const QByteArray& bytes, const QString& fileName) {
    XmlRecordReader reader(bytes, fileName);
    QList<XmlRecord> records;
    XmlRecord record;
    while (reader.next(record))
        records.append(record);
    return records;
}

} // namespace kv
