// The second-entry payload. Whatever the parser accepts is written again
// byte for byte as a payload that reads back as the same entry, and compares
// with a record without fault.

#include "fuzzcheck.h"
#include "storage/kverror.h"
#include "storage/secondentry.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = kv::fuzz::bytes(data, size);
    const QString file = u"KONTROLA.POR"_s;
    kv::SecondEntry e;
    try {
        e = kv::parseSecondEntry(input, file);
    } catch (const kv::KvError& e) {
        KV_FUZZ_REQUIRE(e.fileName() == file, "a refusal does not name the file");
        kv::fuzz::requirePrintable(e.text());
        return 0;
    }
    KV_FUZZ_REQUIRE(input.size() <= kv::secondEntryPayloadMaximum(),
                    "a payload beyond the format's size was taken");
    const QByteArray written = kv::formatSecondEntry(e);
    KV_FUZZ_REQUIRE(written.size() <= kv::secondEntryPayloadMaximum(),
                    "an accepted entry is written longer than the format allows");
    const kv::SecondEntry again = kv::parseSecondEntry(written, file);
    KV_FUZZ_REQUIRE(again == e, "a stored entry does not read back as itself");
    KV_FUZZ_REQUIRE(kv::formatSecondEntry(again) == written,
                    "a stored entry is not written again unchanged");
    kv::TVysledky v;
    kv::VycistiVysledky(v);
    for (const kv::EntryDifference& d : kv::compareEntries(v, e))
        KV_FUZZ_REQUIRE(!d.field.isEmpty() && d.first != d.second, "an empty difference");
    return 0;
}
