// Throughput of the container cipher and of a whole store/read of a payload.

#include "storage/blowfish.h"
#include "storage/container.h"
#include "storage/kverror.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kMiB = 1024 * 1024;
const QByteArray kKey("Vn4#qR8/wLk2*Zp7");

// The fixed seed gives the same bytes in every run, so timings can be compared, and random bytes
// leave a compressor almost nothing to gain. The buffer may start uninitialized because the loop
// writes each byte.
QByteArray randomBytes(qsizetype size) {
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator rng(42);
    for (char& c : data)
        c = static_cast<char>(rng.bounded(256));
    return data;
}

// A results-like payload: digits, separators and Czech text, compressible.
QByteArray textPayload(qsizetype size) {
    // The literal is split after \xE8 because the a that follows is a hex digit and would be read
    // as part of the escape.
    static const QByteArray line = QByteArrayLiteral("T2;500011;00001;1234;987;986;12;Ob\xE8"
                                                     "ansk\xE1 strana;42;17;0;3;");
    QByteArray data;
    data.reserve(size);
    while (data.size() < size)
        data.append(line);
    // The loop may overshoot by less than one line; this cuts the result to the exact size.
    data.truncate(size);
    return data;
}

void BM_Cfb8Encipher(benchmark::State& state) {
    QByteArray data = randomBytes(kMiB);
    for (auto _ : state) {
        // CFB feeds each output byte into the next step, so a reused object could carry on from
        // the previous pass. A new one starts each pass alike, and its key setup is part of the
        // measured time.
        kv::Blowfish bf(kKey);
        // Works in place, so each pass enciphers the output of the one before; the length stays
        // the same.
        bf.encipherCfb8(reinterpret_cast<unsigned char*>(data.data()), data.size());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_Cfb8Encipher)->Unit(benchmark::kMillisecond);

void BM_Cfb8Decipher(benchmark::State& state) {
    QByteArray data = randomBytes(kMiB);
    for (auto _ : state) {
        kv::Blowfish bf(kKey);
        // The input was never enciphered: only the speed counts here, and the output is not
        // compared with anything.
        bf.decipherCfb8(reinterpret_cast<unsigned char*>(data.data()), data.size());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_Cfb8Decipher)->Unit(benchmark::kMillisecond);

void BM_StorePayload(benchmark::State& state) {
    QTemporaryDir dir;
    const QString container = dir.filePath(u"EE500011.00001"_s);
    const QByteArray payload = state.range(0) ? randomBytes(kMiB) : textPayload(kMiB);
    // Each pass stores to the same path, so all but the first find a container already there.
    for (auto _ : state)
        kv::storePayload(container, payload, QString::fromLatin1(kKey), dir.path());
    // Counts payload bytes, not the size of the file, which keeps the text and random cases
    // comparable however well they compress.
    state.SetBytesProcessed(state.iterations() * payload.size());
}
BENCHMARK(BM_StorePayload)->Arg(0)->Arg(1)->ArgName("random")->Unit(benchmark::kMillisecond);

void BM_ReadPayload(benchmark::State& state) {
    QTemporaryDir dir;
    const QString container = dir.filePath(u"EE500011.00001"_s);
    const QByteArray payload = state.range(0) ? randomBytes(kMiB) : textPayload(kMiB);
    // Stored once before the timing starts, so the loop measures reading alone.
    kv::storePayload(container, payload, QString::fromLatin1(kKey), dir.path());
    for (auto _ : state) {
        const QByteArray back = kv::readPayload(container, QString::fromLatin1(kKey), dir.path());
        // The comparison is part of the timed pass; it keeps a read that is quick but wrong from
        // being reported as a result.
        if (back != payload)
            state.SkipWithError("payload differs");
    }
    state.SetBytesProcessed(state.iterations() * payload.size());
}
BENCHMARK(BM_ReadPayload)->Arg(0)->Arg(1)->ArgName("random")->Unit(benchmark::kMillisecond);

// A damaged or hostile packed layer: 1 KiB of data whose header declares a
// payload of the given size (the reader's cap, the format's limit). Either is
// refused; what it costs shows whether memory follows the declared size or
// the real output.
void BM_UnpackDeclaredSize(benchmark::State& state) {
    QByteArray packed = kv::packPayload(textPayload(1024));
    // Overwrites four header bytes at offset 16, low byte first, and leaves the packed data as
    // they were.
    qToLittleEndian<qint32>(static_cast<qint32>(state.range(0)), packed.data() + 16);
    for (auto _ : state) {
        // The refusal arrives as a KvError, so the cost of throwing and catching it belongs to the
        // measured time. Reaching the line after the call means the false size was accepted, which
        // fails the benchmark.
        try {
            kv::unpackPayload(packed, u"EE500011.00001"_s);
            state.SkipWithError("accepted");
        } catch (const kv::KvError&) {
        }
    }
}
BENCHMARK(BM_UnpackDeclaredSize)
    ->Arg(kv::kMaxReadPayloadSize)
    ->Arg(kv::kMaxPayloadSize)
    ->ArgName("declared")
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
