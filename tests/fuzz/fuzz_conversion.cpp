// The converters of the delivered XML code lists. The first byte chooses the
// converter; the rest is its source file, or, for the converters that read
// two lists, both sources split at the first NUL byte (which no XML holds).
// A rejected list must leave no record file; an accepted one must read back
// as the records the converter wrote, one per listed record.

#include "codelists/codelistfiles.h"
#include "codelists/records.h"
#include "fuzzcheck.h"
#include "installer/conversion.h"
#include "installer/xmlcodelist.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

struct Converter {
    QStringList sources; // one or two
    QStringList outputs;
    void (*run)(const QString& dir);
};

void municipalities(const QString& dir) {
    kv::TStaniceInfo station;
    station.CisloPM.setText(u"7"_s);
    station.Obec.setText(u"500011"_s);
    kv::ConvertMunicipalities(dir, station);
}

const Converter kConverters[] = {
    {{u"cnumnuts.xml"_s, u"kvcoco.xml"_s}, {u"OKRSKY.RCD"_s}, municipalities},
    {{u"KVRKL.XML"_s, u"KVRKP.XML"_s},
     {u"KANDIDAT.RCD"_s, u"STRANY.RCD"_s},
     kv::ConvertPartiesAndCandidates},
    {{u"KVRVOK.XML"_s}, {u"KVRVOK.RCD"_s}, kv::ConvertVoterCounts},
    {{u"PSRZVO.XML"_s}, {u"PSRZVO.RCD"_s}, kv::ConvertSpecialPrecincts},
    {{u"cisakce.xml"_s}, {u"CISAKCE.RCD"_s}, kv::ConvertActions},
    {{u"cischyby.xml"_s}, {u"CISCHYB.RCD"_s}, kv::ConvertErrorCatalogue},
};

// The records of `name` in `dir`, which must encode to the file's bytes.
template <typename T>
QList<T> readBack(const QString& dir, const QString& name) {
    const QList<T> records = kv::readRecords<T>(dir, name);
    KV_FUZZ_REQUIRE(kv::encodeRecords(records) ==
                        kv::readWholeFile(dir + u'/' + name, kv::kMaxAnyFileSize),
                    "a record file does not read back as written");
    return records;
}

// What a field of capacity N holds after `text` was set into it.
template <int N>
QString stored(const QString& text) {
    return kv::ShortString<N>(text).text();
}

// The records of the source against those of the record file.
void checkRecords(int which, const QString& dir, const QList<kv::XmlRecord>& xml) {
    const QString name = u"list.xml"_s;
    switch (which) {
    case 2: {
        const auto out = readBack<kv::TVolSeznamInfo>(dir, u"KVRVOK.RCD"_s);
        KV_FUZZ_REQUIRE(out.size() == xml.size(), "voter counts lost a record");
        for (qsizetype i = 0; i < out.size(); ++i) {
            KV_FUZZ_REQUIRE(out[i].OBEC.text() == stored<6>(xml[i].text(u"OBEC"_s)) &&
                                out[i].OKRSEK == xml[i].number(u"OKRSEK"_s, name) &&
                                out[i].VOL_SEZNAM == xml[i].number(u"VOL_SEZNAM"_s, name),
                            "a voter count differs from its source");
        }
        break;
    }
    case 3: {
        const auto out = readBack<kv::TZvlOkrsekInfo>(dir, u"PSRZVO.RCD"_s);
        KV_FUZZ_REQUIRE(out.size() == xml.size(), "special precincts lost a record");
        for (qsizetype i = 0; i < out.size(); ++i) {
            KV_FUZZ_REQUIRE(out[i].OBEC.text() == stored<6>(xml[i].text(u"OBEC"_s)) &&
                                out[i].OKRSEK == xml[i].number(u"OKRSEK"_s, name),
                            "a special precinct differs from its source");
        }
        break;
    }
    case 4:
        KV_FUZZ_REQUIRE(readBack<kv::TAkceInfo>(dir, u"CISAKCE.RCD"_s).size() == xml.size(),
                        "actions lost a record");
        break;
    case 5: {
        const auto out = readBack<kv::TChybaInfo>(dir, u"CISCHYB.RCD"_s);
        KV_FUZZ_REQUIRE(out.size() == xml.size(), "the error catalogue lost a record");
        for (qsizetype i = 0; i < out.size(); ++i) {
            KV_FUZZ_REQUIRE(out[i].Chyba == xml[i].number(u"CHYBA"_s, name) &&
                                out[i].TypChyby.text() == stored<1>(xml[i].text(u"TYPCHYBY"_s)),
                            "an error entry differs from its source");
        }
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int which = data[0] % std::size(kConverters);
    const Converter& converter = kConverters[which];
    const QByteArray input = kv::fuzz::bytes(data + 1, size - 1);
    QList<QByteArray> parts{input};
    if (converter.sources.size() == 2) {
        const qsizetype nul = input.indexOf('\0');
        parts = {input.left(nul < 0 ? input.size() : nul),
                 nul < 0 ? QByteArray() : input.mid(nul + 1)};
    }
    kv::fuzz::Scratch& scratch = kv::fuzz::Scratch::instance();
    const QString dir = scratch.fresh();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QFile f(dir + u'/' + converter.sources.at(i));
        KV_FUZZ_REQUIRE(f.open(QIODevice::WriteOnly), "cannot write the input file");
        f.write(parts.at(i));
    }
    QStringList sources = converter.sources;
    sources.sort();
    try {
        converter.run(dir);
    } catch (const kv::KvError& e) {
        KV_FUZZ_REQUIRE(scratch.entries() == sources, "a rejected list left a record file");
        kv::fuzz::requirePrintable(e.text());
        return 0;
    }
    QStringList written = sources + converter.outputs;
    written.sort();
    KV_FUZZ_REQUIRE(scratch.entries() == written, "the converter wrote other files");
    if (which == 0) {
        readBack<kv::TObecInfo>(dir, u"OKRSKY.RCD"_s);
    } else if (which == 1) {
        const auto candidates = readBack<kv::TKandidatInfo>(dir, u"KANDIDAT.RCD"_s);
        KV_FUZZ_REQUIRE(candidates.size() == kv::parseXmlRecords(parts.at(1), {}).size(),
                        "candidates lost a record");
        readBack<kv::TStranaInfo>(dir, u"STRANY.RCD"_s);
    } else {
        checkRecords(which, dir, kv::parseXmlRecords(parts.at(0), {}));
    }
    return 0;
}
