// The code-list record files. The first byte chooses the file; the rest is
// its content. An accepted file is written again as the input with only the
// filler bytes before aligned numbers and at a record's end zeroed; the
// lookups that read numbers out of the records' texts then run over it and
// may only refuse it cleanly.

#include "codelists/codelistfiles.h"
#include "codelists/lookups.h"
#include "codelists/records.h"
#include "filecheck.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

template <typename T, typename Lookup>
void check(QLatin1StringView fileName, const QByteArray& input,
           std::initializer_list<int> fillerOffsets, Lookup&& lookup) {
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
    KV_FUZZ_REQUIRE(kv::readWholeFile(dir + u'/' + name, kv::kMaxAnyFileSize) == expected,
                    "the file is not the records");
    KV_FUZZ_REQUIRE(kv::encodeRecords(kv::readRecords<T>(dir, name)) == expected,
                    "stored records do not read back as themselves");
    try {
        lookup(dir, records);
    } catch (const kv::KvError& e) {
        kv::fuzz::requireCleanRefusal(e, name);
    }
}

// The first record's key, so that the lookups find a match.
template <typename T>
QString firstObec(const QList<T>& records) {
    return records.isEmpty() ? u"500011"_s : records.first().OBEC.text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray input = kv::fuzz::bytes(data + 1, size - 1);
    const auto none = [](const QString&, const auto&) {};
    switch (data[0] % 8) {
    case 0:
        check<kv::TObecInfo>(kv::kOkrskyFile, input, {}, [](const QString& dir, const auto& r) {
            // The special municipality's lookup reads another file.
            const QString obec = firstObec(r);
            kv::FindMunicipality(dir, obec == kv::kSpecialMunicipality ? u"500011"_s : obec, 1);
        });
        break;
    case 1:
        check<kv::TStranaInfo>(kv::kStranyFile, input, {}, [](const QString& dir, const auto& r) {
            kv::LoadParties(dir);
            kv::PartyCandidateCount(dir, r.isEmpty() ? 1 : r.last().cislo());
        });
        break;
    case 2:
        check<kv::TKandidatInfo>(kv::kKandidatFile, input, {},
                                 [](const QString& dir, const auto&) { kv::LoadCandidates(dir); });
        break;
    case 3:
        check<kv::TVolSeznamInfo>(
            kv::kKvrvokFile, input, {7}, [](const QString& dir, const auto& r) {
                kv::VoterCount(dir, firstObec(r), r.isEmpty() ? 1 : r.first().OKRSEK);
            });
        break;
    case 4:
        check<kv::TZvlOkrsekInfo>(kv::kPsrzvoFile, input, {7}, none);
        break;
    case 5:
        check<kv::TZvlOkrsekInfo>(
            kv::kKvrzvoFile, input, {7}, [](const QString& dir, const auto& r) {
                kv::TObecInfo rec;
                kv::FindSpecialPrecinct(dir, firstObec(r), r.isEmpty() ? 1 : r.first().OKRSEK, rec);
            });
        break;
    case 6:
        check<kv::TAkceInfo>(kv::kCisakceFile, input, {}, none);
        break;
    case 7:
        check<kv::TChybaInfo>(kv::kCischybFile, input, {69, 70, 71}, none);
        break;
    }
    return 0;
}
