// The access list's text as the container delivers it, without the cipher
// that hides its structure from a mutating fuzzer: a sequence of 83-character
// entries. An accepted text must be exactly its entries formatted again.

#include "fuzzcheck.h"
#include "installer/accesslist.h"
#include "storage/codepage.h"
#include "storage/kverror.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = kv::fromCp1250(kv::fuzz::bytes(data, size));
    QList<kv::TPristup> entries;
    try {
        entries = kv::parseAccessList(text, u"PRISTUPY.T"_s);
    } catch (const kv::KvError& e) {
        kv::fuzz::requirePrintable(e.text());
        return 0;
    }
    QString again;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        KV_FUZZ_REQUIRE(entries.at(i).Pozice == i * kv::kAccessEntryLength,
                        "an entry has the wrong position");
        again += kv::formatAccessEntry(entries.at(i));
    }
    KV_FUZZ_REQUIRE(again == text, "an accepted list does not format back to itself");
    return 0;
}
