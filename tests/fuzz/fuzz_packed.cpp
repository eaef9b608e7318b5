// The packed layer alone (header, zlib stream, declared size), which the
// cipher layer above it hides from a fuzzer that mutates whole containers.
// An accepted payload must pack and unpack to itself.

#include "fuzzcheck.h"
#include "storage/container.h"
#include "storage/kverror.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray payload;
    try {
        payload = kv::unpackPayload(kv::fuzz::bytes(data, size), u"data.comp"_s);
    } catch (const kv::KvError& e) {
        kv::fuzz::requirePrintable(e.text());
        return 0;
    }
    KV_FUZZ_REQUIRE(kv::unpackPayload(kv::packPayload(payload), u"data.comp"_s) == payload,
                    "an accepted payload does not survive packing");
    return 0;
}
