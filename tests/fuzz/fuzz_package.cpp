// The package archive: libzip's reader behind the entry-name checks, then
// the extraction the installer does into its temporary folder. A rejected
// archive must extract nothing; an accepted one puts exactly its entries
// into the target folder as regular files, and nothing anywhere else.

#include "fuzzcheck.h"
#include "installer/package.h"
#include "installer/ziparchive.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::fuzz::Scratch& scratch = kv::fuzz::Scratch::instance();
    const QString dir = scratch.fresh();
    const QString archive = dir + u"/KVarchvo.compress"_s;
    const QString target = dir + u"/target"_s;
    const QStringList outside{u"KVarchvo.compress"_s, u"target"_s};
    {
        QFile f(archive);
        KV_FUZZ_REQUIRE(f.open(QIODevice::WriteOnly), "cannot write the input file");
        f.write(kv::fuzz::bytes(data, size));
    }
    KV_FUZZ_REQUIRE(QDir().mkdir(target), "cannot make the target folder");
    const auto extracted = [&target] {
        return QDir(target).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    QStringList names;
    try {
        names = kv::archiveEntries(archive);
        kv::extractArchive(archive, target);
    } catch (const kv::KvError& e) {
        KV_FUZZ_REQUIRE(scratch.entries() == outside, "a rejected archive wrote beside the target");
        KV_FUZZ_REQUIRE(extracted().isEmpty(), "a rejected archive extracted files");
        kv::fuzz::requirePrintable(e.text());
        return 0;
    }
    KV_FUZZ_REQUIRE(scratch.entries() == outside, "an archive wrote beside the target");
    for (const QString& name : names)
        KV_FUZZ_REQUIRE(kv::isPlainEntryName(name), "an unsafe entry name was accepted");
    QStringList unique = names;
    unique.removeDuplicates();
    unique.sort();
    KV_FUZZ_REQUIRE(extracted() == unique, "the target holds other files than the entries");

    // Each file holds its entry (the last of a name written twice).
    const kv::ZipReader zip(archive);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.lastIndexOf(names.at(i)) != i)
            continue;
        const QString path = target + u'/' + names.at(i);
        const QFileInfo info(path);
        KV_FUZZ_REQUIRE(info.isFile() && !info.isSymLink(), "an entry became no regular file");
        KV_FUZZ_REQUIRE(kv::readWholeFile(path, kv::kMaxAnyFileSize) == zip.read(i),
                        "an entry was extracted wrongly");
        KV_FUZZ_REQUIRE(info.isExecutable() == zip.isExecutable(i),
                        "an entry's executable mode was not kept");
    }
    return 0;
}
