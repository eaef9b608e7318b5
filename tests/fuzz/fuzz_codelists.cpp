// The code-list record files. The first byte chooses the file; the rest is
// its content. An accepted file is written again as the input with only the
// filler bytes before aligned numbers and at a record's end zeroed.

#include "codelists/codelistfiles.h"
#include "codelists/records.h"
#include "filecheck.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

template <typename T>
void check(QLatin1StringView fileName, const QByteArray& input,
           std::initializer_list<int> fillerOffsets) {
    const QString name = fileName;
    const QString dir = kv::fuzz::freshWith(name, input);
    QList<T> records;
    try {
        records = kv::readRecords<T>(dir, name);
    } catch (const kv::KvError& e) {
        kv::fuzz::requireCleanRefusal(e, name);
        return;
    }
    QByteArray expected = input;
    for (qsizetype at = 0; at < expected.size(); at += T::kSize) {
        for (const int offset : fillerOffsets)
            expected[at + offset] = '\0';
    }
    KV_FUZZ_REQUIRE(kv::encodeRecords(records) == expected,
                    "the records are not written as they were read");
    kv::fuzz::requireStored([&] { kv::writeRecords(dir, name, records); });
    KV_FUZZ_REQUIRE(kv::readWholeFile(dir + u'/' + name) == expected,
                    "the file is not the records");
    KV_FUZZ_REQUIRE(kv::encodeRecords(kv::readRecords<T>(dir, name)) == expected,
                    "stored records do not read back as themselves");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray input = kv::fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 8) {
    case 0:
        check<kv::TObecInfo>(kv::kOkrskyFile, input, {});
        break;
    case 1:
        check<kv::TStranaInfo>(kv::kStranyFile, input, {});
        break;
    case 2:
        check<kv::TKandidatInfo>(kv::kKandidatFile, input, {});
        break;
    case 3:
        check<kv::TVolSeznamInfo>(kv::kKvrvokFile, input, {7});
        break;
    case 4:
        check<kv::TZvlOkrsekInfo>(kv::kPsrzvoFile, input, {7});
        break;
    case 5:
        check<kv::TZvlOkrsekInfo>(kv::kKvrzvoFile, input, {7});
        break;
    case 6:
        check<kv::TAkceInfo>(kv::kCisakceFile, input, {});
        break;
    case 7:
        check<kv::TChybaInfo>(kv::kCischybFile, input, {69, 70, 71});
        break;
    }
    return 0;
}
