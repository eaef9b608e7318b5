// Start-up contacts no print service: the printer of the run, the print
// system the follower asks and the preview window are created without a
// word to CUPS, which is asked when a command first needs the printer.

#include "platform/cupsjobs.h"
#include "platform/jobfollower.h"
#include "printing/ui/previewwindow.h"
#include "printing/ui/printout.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace kv::printing;

namespace {

// A local socket that counts who connects and hangs up on each at once, so
// that a client fails fast instead of waiting for an answer.
class CountingSocket {
public:
    explicit CountingSocket(const QString& path) {
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        m_listening = bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      listen(m_fd, 16) == 0;
        m_thread = std::thread([this] {
            while (true) {
                const int client = accept(m_fd, nullptr, nullptr);
                if (client < 0)
                    return;
                ++m_connections;
                close(client);
            }
        });
    }
    ~CountingSocket() {
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
    }
    bool listening() const { return m_listening; }
    int connections() const { return m_connections; }

private:
    int m_fd = -1;
    bool m_listening = false;
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

} // namespace

class TestPrinterLookup : public QObject {
    Q_OBJECT
private slots:
    void printerLookedUpWhenFirstNeeded() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        CountingSocket cups(dir.filePath(u"cups.sock"_s));
        QVERIFY(cups.listening());
        // Read by CUPS before its first request in this process.
        qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath(u"cups.sock"_s)));

        PrinterSettings printer;
        kv::platform::CupsPrintSystem system;
        kv::test::FakeMessages messages;
        kv::test::FakeClock clock;
        kv::platform::PrintSystemFollower follower(system, messages, clock);
        TpreviewF preview(printer, messages, &follower);
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QCOMPARE(cups.connections(), 0);

        // The first command that needs the printer asks; this print system
        // hangs up, so it knows none.
        QVERIFY(!printer.hasPrinter());
        QVERIFY(cups.connections() > 0);
        QVERIFY(messages.calls.isEmpty());
    }
};

QTEST_MAIN(TestPrinterLookup)
#include "tst_printerlookup.moc"
