// The event log MONITOR.RCD. An accepted log is written anew as the input
// with only the filler of its texts zeroed and reads back as itself; an
// event appended to it adds one record.

#include "filecheck.h"
#include "storage/eventlog.h"
#include "storage/fileio.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString name = kv::kMonitorFileName;
    const QByteArray input = kv::fuzz::bytes(data, size);
    const QString dir = kv::fuzz::freshWith(name, input);
    QList<kv::TUdalost> log;
    try {
        log = kv::CistLog(dir);
    } catch (const kv::KvError& e) {
        kv::fuzz::requireCleanRefusal(e, name);
        return 0;
    }
    KV_FUZZ_REQUIRE(log.size() * kv::kUdalostRecordSize == input.size(),
                    "not every record was read");
    kv::fuzz::requireStored([&] { kv::ZalozLog(dir, log); });
    const QByteArray written = kv::readWholeFile(dir + u'/' + name, kv::kMaxAnyFileSize);
    KV_FUZZ_REQUIRE(written.size() == input.size(), "the written file has another size");
    for (qsizetype i = 0; i < written.size(); ++i)
        KV_FUZZ_REQUIRE(written[i] == input[i] || written[i] == 0,
                        "the written file differs from the input in more than filler");
    KV_FUZZ_REQUIRE(kv::CistLog(dir) == log, "a stored log does not read back as itself");

    const QDateTime at(QDate(2026, 10, 9), QTime(14, 0, 5));
    kv::ZapisUdalost(dir, u"07"_s, u"Správce"_s, u"Předání dat"_s, at);
    const QList<kv::TUdalost> longer = kv::CistLog(dir);
    KV_FUZZ_REQUIRE(longer.size() == log.size() + 1 && longer.mid(0, log.size()) == log &&
                        longer.last() ==
                            kv::novaUdalost(u"07"_s, u"Správce"_s, u"Předání dat"_s, at),
                    "an appended event is not the log's new last record");
    return 0;
}
