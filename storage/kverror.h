#pragma once
// The one exception type of the core. Input/output and conversion errors are
// not handled where they happen: they end the running command and reach the
// program's general error handler, which shows text() and keeps running.

#include <QString>
#include <QStringView>
#include <stdexcept>

namespace kv {

class KvError : public std::runtime_error {
public:
    explicit KvError(const QString& message, const QString& fileName = {})
        : std::runtime_error(compose(message, fileName).toStdString()), m_message(message),
          m_fileName(fileName) {}

    // The system's message without the file name.
    const QString& message() const { return m_message; }
    // The file the error concerns; empty when it concerns none.
    const QString& fileName() const { return m_fileName; }
    // What the user is shown: the message, then the file name.
    QString text() const { return compose(m_message, m_fileName); }

private:
    static QString compose(const QString& message, const QString& fileName) {
        return fileName.isEmpty() ? message : message + QStringLiteral(": ") + fileName;
    }

    QString m_message;
    QString m_fileName;
};

// Text taken from a file, fit to be put into a message: a character that
// cannot be shown (a control or format character, a lone surrogate, an
// unassigned code point) is written as "\x{hex}", so a NUL or a line break
// in a hostile file never reaches the user's message box or the log raw.
inline QString printableText(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        if (QChar::isPrint(c) && !QChar::isSurrogate(c))
            out += text.mid(i, width);
        else
            out += QStringLiteral("\\x{%1}").arg(quint32(c), 0, 16);
        i += width - 1;
    }
    return out;
}

} // namespace kv
