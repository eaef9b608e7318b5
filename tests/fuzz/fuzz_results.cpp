// The results file reader: the input is the payload (the fuzzer mutates the
// line, not the cipher text, which the container target covers), stored as
// the saved or confirmed file of a precinct (first byte) and read by
// CistVysledky. A refused file leaves the record cleared and nothing beside
// the file; an accepted record must be stored and read back as itself.

#include "fuzzcheck.h"
#include "resultscheck.h"
#include "storage/container.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"
#include "storage/vysledky.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    kv::fuzz::Scratch& scratch = kv::fuzz::Scratch::instance();
    const kv::PrecinctContext ctx{scratch.fresh(), u"999999"_s, 999};
    const kv::ResultsKind kind = data[0] & 1 ? kv::ResultsKind::Confirmed : kv::ResultsKind::Saved;
    const QString name = kv::resultsFileName(kind, ctx.obec, ctx.okrsek);
    kv::storePayload(ctx.dataDir + u'/' + name, kv::fuzz::bytes(data + 1, size - 1),
                     kv::config::resultsKey(), ctx.dataDir);

    kv::TVysledky v;
    kv::VycistiVysledky(v);
    const kv::TVysledky cleared = v;
    v.Poznamka[1] = "kept unless confirmed";
    try {
        kv::CistVysledky(ctx, kind, v);
    } catch (const kv::KvError& e) {
        KV_FUZZ_REQUIRE(scratch.entries() == QStringList{name}, "a refused file left files behind");
        KV_FUZZ_REQUIRE(v.T2 == cleared.T2 && v.TS == cleared.TS && v.Strana == cleared.Strana,
                        "a refused file left the record half filled");
        kv::fuzz::requirePrintable(e.text());
        return 0;
    }
    KV_FUZZ_REQUIRE(scratch.entries() == QStringList{name}, "reading left files behind");
    KV_FUZZ_REQUIRE(kind == kv::ResultsKind::Confirmed || v.Poznamka[1] == "kept unless confirmed",
                    "reading a saved file changed the remarks");
    try {
        kv::ZapisVysledky(ctx, kind, v);
    } catch (const kv::KvError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        KV_FUZZ_REQUIRE(false, "a record read from a file cannot be stored again");
    }
    kv::TVysledky again;
    kv::CistVysledky(ctx, kind, again);
    if (kind == kv::ResultsKind::Saved)
        again.Poznamka = v.Poznamka; // a saved file carries no remarks
    KV_FUZZ_REQUIRE(again == kv::fuzz::withRoundedNumbers(v),
                    "a stored record does not read back as itself");
    return 0;
}
