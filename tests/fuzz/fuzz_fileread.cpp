// The one safe read of a file from a folder a user controls. The first byte
// of the input says what stands at the path (a file, a link to it, a FIFO,
// a folder, a link to a device), the second the bound, the rest is the
// file's content. A regular file within the bound reads back exactly;
// everything else is refused with a reason, at once and without reading
// past the bound.

#include "fuzzcheck.h"
#include "platform/fileread.h"

#include <QFile>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int kind = data[0] % 6;
    const bool refuseLinks = data[0] & 0x80;
    const qint64 bound = qint64(data[1]) * 4;
    const QByteArray content = kv::fuzz::bytes(data + 2, size - 2);

    const QString dir = kv::fuzz::Scratch::instance().fresh();
    const QString file = dir + u"/plain"_s;
    const QString path = dir + u"/KONTROLA.POR"_s;
    {
        QFile f(file);
        KV_FUZZ_REQUIRE(f.open(QIODevice::WriteOnly), "cannot write the input file");
        f.write(content);
    }
    bool regular = false; // what a read may take
    switch (kind) {
    case 0:
        KV_FUZZ_REQUIRE(QFile::rename(file, path), "cannot place the file");
        regular = true;
        break;
    case 1:
        KV_FUZZ_REQUIRE(QFile::link(file, path), "cannot make a link");
        regular = !refuseLinks;
        break;
    case 2:
        KV_FUZZ_REQUIRE(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0,
                        "cannot make a FIFO");
        break;
    case 3:
        KV_FUZZ_REQUIRE(QDir().mkdir(path), "cannot make a folder");
        break;
    case 4:
        KV_FUZZ_REQUIRE(QFile::link(u"/dev/zero"_s, path), "cannot make a link");
        break;
    default:
        break; // nothing there
    }

    QByteArray read = "stale";
    const kv::platform::FsResult r = kv::platform::readRegularFile(
        path, read, bound, refuseLinks ? kv::platform::Links::Refuse : kv::platform::Links::Follow);
    if (regular && content.size() <= bound) {
        KV_FUZZ_REQUIRE(r.ok(), "a regular file within its bound was refused");
        KV_FUZZ_REQUIRE(read == content, "a regular file did not read back as written");
        return 0;
    }
    KV_FUZZ_REQUIRE(!r.ok(), "something else than a regular file within its bound was read");
    KV_FUZZ_REQUIRE(read.isEmpty(), "a refused read left data behind");
    kv::fuzz::requirePrintable(r.error);
    if (regular)
        KV_FUZZ_REQUIRE(r.error.contains(u"příliš velký"_s),
                        "a large file refused for another reason");
    return 0;
}
