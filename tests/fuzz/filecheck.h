#pragma once
// What the targets of the storage and code-list readers share: the input
// put into the scratch folder as a file, and the checks every refusal must
// pass (a message fit to be shown, nothing left beside the input).

#include "fuzzcheck.h"
#include "storage/kverror.h"

#include <QFile>

namespace kv::fuzz {

// Empties the scratch folder and puts `content` into it as `name`; returns
// the folder.
inline QString freshWith(const QString& name, const QByteArray& content) {
    const QString dir = Scratch::instance().fresh();
    QFile f(dir + u'/' + name);
    KV_FUZZ_REQUIRE(f.open(QIODevice::WriteOnly) && f.write(content) == content.size(),
                    "cannot write the input file");
    return dir;
}

// A refused file: the message names it and holds no control character, and
// the folder holds the file alone.
inline void requireCleanRefusal(const KvError& error, const QString& name) {
    KV_FUZZ_REQUIRE(error.fileName().endsWith(name), "a refusal does not name the file");
    kv::fuzz::requirePrintable(error.text());
    KV_FUZZ_REQUIRE(Scratch::instance().entries() == QStringList{name},
                    "a refused file left files behind");
}

// The writer must store what the reader accepted.
template <typename Store>
void requireStored(Store&& store) {
    try {
        store();
    } catch (const KvError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        KV_FUZZ_REQUIRE(false, "the writer refuses what the reader accepted");
    }
}

} // namespace kv::fuzz
