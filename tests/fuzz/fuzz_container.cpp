// The container reader on a whole file: Base64 text, Blowfish CFB-8, the
// packed layer with its zlib stream and size checks. An accepted payload must
// come back unchanged from a container the writer makes of it; a rejected
// file must leave nothing but itself in its folder.

#include "fuzzcheck.h"
#include "storage/container.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"

#include <QFile>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::fuzz::Scratch& scratch = kv::fuzz::Scratch::instance();
    const QString dir = scratch.fresh();
    const QString path = dir + u"/EE999999.00999"_s;
    {
        QFile f(path);
        KV_FUZZ_REQUIRE(f.open(QIODevice::WriteOnly), "cannot write the input file");
        f.write(kv::fuzz::bytes(data, size));
    }
    const QString key = kv::config::resultsKey();
    QByteArray payload;
    try {
        payload = kv::readPayload(path, key, dir);
    } catch (const kv::KvError& e) {
        KV_FUZZ_REQUIRE(scratch.entries() == QStringList{u"EE999999.00999"_s},
                        "a rejected container left files behind");
        kv::fuzz::requirePrintable(e.text());
        return 0;
    }
    KV_FUZZ_REQUIRE(scratch.entries() == QStringList{u"EE999999.00999"_s},
                    "reading left files behind");
    const QString copy = dir + u"/copy"_s;
    kv::storePayload(copy, payload, key, dir);
    KV_FUZZ_REQUIRE(kv::readPayload(copy, key, dir) == payload,
                    "an accepted payload does not survive being stored again");
    return 0;
}
