// The results line parser. The first byte chooses whether remark lines are
// read (as for a confirmed file); the rest is the line. Whatever the parser
// accepts the writer must store, and the stored line must read back as the
// same record (fractions rounded) and be written again byte for byte.

#include "fuzzcheck.h"
#include "resultscheck.h"
#include "storage/kverror.h"
#include "storage/vysledky.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool sPoznamkami = data[0] & 1;
    const QByteArray line = kv::fuzz::bytes(data + 1, size - 1);
    const QString file = u"OE999999.00999"_s;
    kv::TVysledky v;
    try {
        v = kv::parseResultsLine(line, sPoznamkami, file);
    } catch (const kv::KvError& e) {
        KV_FUZZ_REQUIRE(e.fileName() == file, "a refusal does not name the file");
        kv::fuzz::requirePrintable(e.text());
        return 0;
    }
    QByteArray written;
    try {
        written = kv::formatResultsLine(v, sPoznamkami, file);
    } catch (const kv::KvError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        KV_FUZZ_REQUIRE(false, "the writer refuses a record the reader accepted");
    }
    const kv::TVysledky again = kv::parseResultsLine(written, sPoznamkami, file);
    KV_FUZZ_REQUIRE(again == kv::fuzz::withRoundedNumbers(v),
                    "a stored record does not read back as itself");
    KV_FUZZ_REQUIRE(kv::formatResultsLine(again, sPoznamkami, file) == written,
                    "a stored line is not written again unchanged");
    return 0;
}
