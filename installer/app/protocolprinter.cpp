#include "protocolprinter.h"

#include "platform/clock.h"
#include "platform/cupsjobs.h"
#include "platform/jobfollower.h"
#include "printing/installprotocol.h"
#include "printing/ui/printout.h"
#include "storage/kverror.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

// Keeps what the follower would show: the installer reports a failed
// protocol with its own message.
class FollowerVerdict : public platform::Messages {
public:
    bool question(const QString&, const QString&, platform::DefaultButton) override {
        return false;
    }
    void warning(const QString&, const QString&) override { failed = true; }
    void information(const QString&, const QString&) override {}
    void plain(const QString&) override { failed = true; }

    bool failed = false;
};

} // namespace

QtProtocolPrinter::QtProtocolPrinter(std::chrono::seconds followFor) : m_followFor(followFor) {}

bool QtProtocolPrinter::print(const QStringList& lines, const QString& font,
                              bool /*centralEuropean: the page model holds Unicode text*/) {
    const printing::Document document = printing::installProtocol(lines, font);
    printing::PrinterSettings printer;
    if (!printer.hasPrinter())
        return false;

    platform::CupsPrintSystem system;
    platform::SystemClock clock;
    FollowerVerdict verdict;
    platform::PrintSystemFollower::Timing timing;
    timing.interval = std::chrono::milliseconds(250);
    timing.notFoundAfter = std::min(timing.notFoundAfter, m_followFor);
    timing.giveUpAfter = m_followFor;
    platform::PrintSystemFollower follower(system, verdict, clock, timing);
    try {
        printing::printDocument(document, printer, 1, 1, int(document.pages.size()), &follower);
    } catch (const KvError&) {
        return false;
    }

    // The installation ends right after the protocol: the job is followed
    // here, with the window painted but not taking clicks or keys.
    QEventLoop loop;
    QTimer check;
    check.setInterval(100);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (follower.followedJobs() == 0)
            loop.quit();
    });
    check.start();
    // The follower lets go of a job after giveUpAfter by its clock; this is
    // the limit should that clock stand still.
    QTimer::singleShot(m_followFor + std::chrono::seconds(5), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !verdict.failed;
}

} // namespace kv
