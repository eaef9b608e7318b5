#pragma once
// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer then saves the input), the input as Qt bytes, and a private
// scratch folder for the readers that work on files.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A property every accepted (or rejected) input must have. On failure the
// message goes to stderr and the process aborts, which libFuzzer and the
// replay program both report as a failure of this input.
#define KV_FUZZ_REQUIRE(condition, message)                                                        \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d): %s\n", #condition, __FILE__,      \
                         __LINE__, message);                                                       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace kv::fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The check every target makes of the errors it catches: the text shown to
// the user holds only printable characters, whatever bytes the input held.
inline void requirePrintable(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        KV_FUZZ_REQUIRE(QChar::isPrint(c) && !QChar::isSurrogate(c),
                        "an error message holds a character that cannot be shown");
    }
}

// One folder for the whole run, emptied before each input: creating a
// folder per input would dominate the time of the small readers.
class Scratch {
public:
    static Scratch& instance() {
        static Scratch scratch;
        return scratch;
    }
    // The folder, emptied.
    QString fresh() {
        QDir dir(m_dir.path());
        for (const QString& name :
             dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString path = dir.filePath(name);
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        return m_dir.path();
    }
    // What the folder holds now, sorted (names only, hidden ones included).
    QStringList entries() const {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace kv::fuzz
