// The voting record HLASO.RCD. A refused file leaves the record as it was;
// an accepted record is written as the input's first record with only the
// filler of its texts zeroed, and reads back as itself.

#include "filecheck.h"
#include "storage/fileio.h"
#include "storage/hlasovani.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString name = kv::kHlasovaniFileName;
    const QByteArray input = kv::fuzz::bytes(data, size);
    const QString dir = kv::fuzz::freshWith(name, input);
    kv::THlasovani h;
    h.Zapisovatel = "before";
    const kv::THlasovani before = h;
    try {
        kv::CistHlasovani(dir, h);
    } catch (const kv::KvError& e) {
        kv::fuzz::requireCleanRefusal(e, name);
        KV_FUZZ_REQUIRE(h == before, "a refused file changed the record");
        return 0;
    }
    const QByteArray record = kv::hlasovaniToRecord(h);
    for (qsizetype i = 0; i < record.size(); ++i)
        KV_FUZZ_REQUIRE(record[i] == input[i] || record[i] == 0,
                        "the written record differs from the input in more than filler");
    kv::fuzz::requireStored([&] { kv::ZapisHlasovani(dir, h); });
    KV_FUZZ_REQUIRE(kv::readWholeFile(dir + u'/' + name, kv::kMaxAnyFileSize) == record,
                    "the file is not the record");
    kv::THlasovani again;
    kv::CistHlasovani(dir, again);
    KV_FUZZ_REQUIRE(again == h, "a stored record does not read back as itself");
    return 0;
}
