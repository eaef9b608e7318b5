// The station record STANICE.RCD. An accepted record is written as the
// input's first record (the filler byte before `Okrsek` zeroed, everything
// else as read, reserved bytes and text filler included) and reads back
// as itself.

#include "codelists/codelistfiles.h"
#include "codelists/station.h"
#include "filecheck.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString name = kv::kStaniceFile;
    const QByteArray input = kv::fuzz::bytes(data, size);
    const QString dir = kv::fuzz::freshWith(name, input);
    kv::TStaniceInfo station;
    try {
        station = kv::ReadStation(dir);
    } catch (const kv::KvError& e) {
        kv::fuzz::requireCleanRefusal(e, name);
        return 0;
    }
    QByteArray expected = input.left(kv::TStaniceInfo::kSize);
    expected[55] = '\0'; // filler before the aligned Okrsek
    KV_FUZZ_REQUIRE(kv::toBytes(station) == expected, "the record is not written as it was read");
    kv::fuzz::requireStored([&] { kv::WriteStation(dir, station); });
    KV_FUZZ_REQUIRE(kv::readWholeFile(dir + u'/' + name, kv::kMaxAnyFileSize) == expected,
                    "the file is not the record");
    KV_FUZZ_REQUIRE(kv::toBytes(kv::ReadStation(dir)) == expected,
                    "a stored record does not read back as itself");
    return 0;
}
