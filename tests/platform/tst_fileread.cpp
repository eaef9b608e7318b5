// The one way a file from a folder a user controls is read: a regular file
// within its format's bound, and for anything else in its place (a FIFO, a
// device, a folder, a socket, a link where none is expected, a file too
// large or one that grows past the bound) a Czech reason, never a wait and
// never memory without end.

#include "platform/fileread.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kv::platform;
using namespace Qt::StringLiterals;

namespace {

// What a test puts at the path.
enum class Thing {
    File,          // "12345678"
    LinkToFile,    // a link to that file
    LinkToZero,    // a link to /dev/zero
    LinkToNowhere, // a link to a missing file
    Fifo,          // a FIFO nobody writes to
    Folder,        // a folder
    Socket,        // a listening local socket
    Growing,       // a file of /proc: its size says 0, its content is longer
    Missing,       // nothing at all
};

// Puts `thing` at `path`; false when the system does not let us.
bool make(Thing thing, const QString& path, const QString& dir, int& socketFd) {
    const QByteArray native = QFile::encodeName(path);
    const QString file = dir + u"/plain"_s;
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write("12345678") != 8)
            return false;
    }
    switch (thing) {
    case Thing::File:
        return QFile::copy(file, path);
    case Thing::LinkToFile:
        return QFile::link(file, path);
    case Thing::LinkToZero:
        return QFile::link(u"/dev/zero"_s, path);
    case Thing::LinkToNowhere:
        return QFile::link(dir + u"/nothing"_s, path);
    case Thing::Fifo:
        return ::mkfifo(native.constData(), 0600) == 0;
    case Thing::Folder:
        return ::mkdir(native.constData(), 0700) == 0;
    case Thing::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(native.size()) >= sizeof address.sun_path)
            return false;
        std::copy(native.begin(), native.end(), address.sun_path);
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return socketFd >= 0 &&
               ::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    case Thing::Growing:
        return QFile::link(u"/proc/self/maps"_s, path);
    case Thing::Missing:
        return true;
    }
    return false;
}

// A bound socket, closed at the end of a test.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0)
            ::close(fd);
    }
    operator int&() { return fd; }
};

} // namespace

class TestFileRead : public QObject {
    Q_OBJECT
private slots:
    void readsOnlyRegularFilesWithinTheBound_data() {
        QTest::addColumn<int>("thing");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<int>("links");
        QTest::addColumn<QString>("reason"); // empty: the content "12345678" is read

        const int follow = int(Links::Follow);
        const int refuse = int(Links::Refuse);
        QTest::newRow("a file") << int(Thing::File) << qint64(100) << follow << QString();
        QTest::newRow("a file exactly at the bound")
            << int(Thing::File) << qint64(8) << follow << QString();
        QTest::newRow("a file one byte over the bound")
            << int(Thing::File) << qint64(7) << follow
            << u"soubor je příliš velký (8 bajtů, jeho formát připouští nejvýše 7 bajtů)"_s;
        QTest::newRow("a link to a file, followed")
            << int(Thing::LinkToFile) << qint64(100) << follow << QString();
        QTest::newRow("a link to a file, refused")
            << int(Thing::LinkToFile) << qint64(100) << refuse << u"místo souboru je tam odkaz"_s;
        QTest::newRow("a link to /dev/zero") << int(Thing::LinkToZero) << qint64(100) << follow
                                             << u"místo souboru je tam zařízení"_s;
        QTest::newRow("a link to nowhere")
            << int(Thing::LinkToNowhere) << qint64(100) << follow << u"složka neexistuje"_s;
        QTest::newRow("a FIFO") << int(Thing::Fifo) << qint64(100) << follow
                                << u"místo souboru je tam roura (FIFO)"_s;
        QTest::newRow("a FIFO, links refused")
            << int(Thing::Fifo) << qint64(100) << refuse << u"místo souboru je tam roura (FIFO)"_s;
        QTest::newRow("a folder") << int(Thing::Folder) << qint64(100) << follow
                                  << u"místo souboru je tam složka"_s;
        QTest::newRow("a socket") << int(Thing::Socket) << qint64(100) << follow
                                  << u"místo souboru je tam soket"_s;
        QTest::newRow("a file longer than its size says")
            << int(Thing::Growing) << qint64(16) << follow
            << u"soubor je příliš velký (jeho formát připouští nejvýše 16 bajtů)"_s;
        QTest::newRow("nothing") << int(Thing::Missing) << qint64(100) << follow
                                 << u"složka neexistuje"_s;
    }
    void readsOnlyRegularFilesWithinTheBound() {
        QFETCH(int, thing);
        QFETCH(qint64, bound);
        QFETCH(int, links);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        Socket server;
        const QString path = dir.filePath(u"KONTROLA.POR"_s);
        QVERIFY(make(Thing(thing), path, dir.path(), server));

        QByteArray data = "left from before";
        const FsResult read = readRegularFile(path, data, bound, Links(links));
        QCOMPARE(read.error, reason);
        QCOMPARE(data, reason.isEmpty() ? QByteArray("12345678") : QByteArray());

        // The descriptor of a streaming reader is given only where a read
        // would succeed, and reads the same.
        FsResult why;
        const int fd = openRegularFile(path, bound, why, Links(links));
        if (reason.isEmpty()) {
            QVERIFY(fd >= 0);
            char buffer[16];
            QCOMPARE(::read(fd, buffer, sizeof buffer), ssize_t(8));
            ::close(fd);
        } else if (Thing(thing) != Thing::Growing) { // found only by reading it
            QCOMPARE(fd, -1);
            QCOMPARE(why.error, reason);
        } else if (fd >= 0) {
            ::close(fd);
        }
    }

    // The name of what stands in a file's place, for messages that name it
    // without reading it.
    void saysWhatIsThere() {
        QTemporaryDir dir;
        Socket server;
        const QString fifo = dir.filePath(u"fifo"_s);
        const QString zero = dir.filePath(u"zero"_s);
        const QString file = dir.filePath(u"file"_s);
        QVERIFY(make(Thing::Fifo, fifo, dir.path(), server));
        QVERIFY(make(Thing::LinkToZero, zero, dir.path(), server));
        QVERIFY(make(Thing::File, file, dir.path(), server));
        QCOMPARE(notRegularReason(fifo), u"místo souboru je tam roura (FIFO)"_s);
        QCOMPARE(notRegularReason(zero), u"místo souboru je tam zařízení"_s);
        QCOMPARE(notRegularReason(file), QString());
        QCOMPARE(notRegularReason(dir.filePath(u"missing"_s)), QString());
    }

    // A read from the device (the export's read-back) keeps the same rules.
    void readFromDeviceRefusesWhatIsNotAFile() {
        QTemporaryDir dir;
        Socket server;
        const QString fifo = dir.filePath(u"OE999999.00999"_s);
        QVERIFY(make(Thing::Fifo, fifo, dir.path(), server));
        QByteArray data;
        QCOMPARE(readFromDevice(fifo, data, 1000).error, u"místo souboru je tam roura (FIFO)"_s);
        const QString file = dir.filePath(u"file"_s);
        QVERIFY(make(Thing::File, file, dir.path(), server));
        QVERIFY(readFromDevice(file, data, 8));
        QCOMPARE(data, QByteArray("12345678"));
        QVERIFY(!readFromDevice(file, data, 4));
    }
};

QTEST_GUILESS_MAIN(TestFileRead)
#include "tst_fileread.moc"
