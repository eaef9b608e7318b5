#pragma once
// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer then saves the input), the input as Qt bytes, and a private
// scratch folder for the readers that work on files.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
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
