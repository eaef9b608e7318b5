// The member list KOMISE.RCD. A refused file leaves the list as it was; an
// accepted list is written as the input with only the filler of the names
// zeroed, and reads back as itself.

#include "filecheck.h"
#include "storage/fileio.h"
#include "storage/komise.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString name = kv::kKomiseFileName;
    const QByteArray input = kv::fuzz::bytes(data, size);
    const QString dir = kv::fuzz::freshWith(name, input);
    kv::TKomiseList komise{kv::TKomise{"before"}};
    const kv::TKomiseList before = komise;
    try {
        kv::CistKomisi(dir, komise);
    } catch (const kv::KvError& e) {
        kv::fuzz::requireCleanRefusal(e, name);
        KV_FUZZ_REQUIRE(komise == before, "a refused file changed the list");
        return 0;
    }
    KV_FUZZ_REQUIRE(komise.size() * kv::kKomiseRecordSize == input.size(),
                    "not every record was read");
    kv::fuzz::requireStored([&] { kv::ZapisKomisi(dir, komise); });
    const QByteArray written = kv::readWholeFile(dir + u'/' + name, kv::kMaxAnyFileSize);
    KV_FUZZ_REQUIRE(written.size() == input.size(), "the written file has another size");
    for (qsizetype i = 0; i < written.size(); ++i)
        KV_FUZZ_REQUIRE(written[i] == input[i] || written[i] == 0,
                        "the written file differs from the input in more than filler");
    kv::TKomiseList again;
    kv::CistKomisi(dir, again);
    KV_FUZZ_REQUIRE(again == komise, "a stored list does not read back as itself");
    return 0;
}
