#pragma once
// The one exception type of the core. Input/output and conversion errors are
// not handled where they happen: they end the running command and reach the
// program's general error handler, which shows text() and keeps running.

#include <QString>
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
// cannot be shown (NUL, a line break, a C1 control) appears as \xNN, so the
// message stays one readable line whatever the file held.
inline QString printableText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.isPrint())
            out += c;
        else
            out += QStringLiteral("\\x%1").arg(c.unicode(), c.unicode() > 0xFF ? 4 : 2, 16,
                                               QLatin1Char('0'));
    }
    return out;
}

} // namespace kv
