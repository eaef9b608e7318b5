// The access list file: a container (list key) of one line of entries. A
// rejected file must leave nothing but itself; an accepted list must keep
// its entries when an entry is added and the list stored again.

#include "fuzzcheck.h"
#include "installer/accesslist.h"
#include "storage/kverror.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

QStringList formatted(const QList<kv::TPristup>& entries) {
    QStringList out;
    for (const kv::TPristup& e : entries)
        out << kv::formatAccessEntry(e);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::fuzz::Scratch& scratch = kv::fuzz::Scratch::instance();
    const QString dir = scratch.fresh();
    const QStringList onlyList{kv::kPristupyFile.toString()};
    {
        QFile f(dir + u'/' + kv::kPristupyFile);
        KV_FUZZ_REQUIRE(f.open(QIODevice::WriteOnly), "cannot write the input file");
        f.write(kv::fuzz::bytes(data, size));
    }
    QList<kv::TPristup> entries;
    try {
        entries = kv::readAccessList(dir);
    } catch (const kv::KvError& e) {
        KV_FUZZ_REQUIRE(scratch.entries() == onlyList, "a rejected list left files behind");
        kv::fuzz::requirePrintable(e.text());
        return 0;
    }
    KV_FUZZ_REQUIRE(scratch.entries() == onlyList, "reading left files behind");

    kv::TPristup added;
    added.Jmeno = u"FUZZ"_s;
    added.Heslo = kv::accessPasswordHash(u"heslo"_s);
    added.Uroven = u"1"_s;
    added.Novy = u"N"_s;
    added.Blok = u"N"_s;
    QStringList expected = formatted(entries);
    const QString line = kv::formatAccessEntry(added);
    const auto same = std::find_if(expected.begin(), expected.end(), [&](const QString& e) {
        return QStringView(e).left(15) == QStringView(line).left(15);
    });
    if (same == expected.end())
        expected << line;
    else
        *same = line;
    kv::addOrReplaceAccessEntry(dir, added);
    KV_FUZZ_REQUIRE(scratch.entries() == onlyList, "storing the list left files behind");
    KV_FUZZ_REQUIRE(formatted(kv::readAccessList(dir)) == expected,
                    "adding an entry changed the others");
    return 0;
}
