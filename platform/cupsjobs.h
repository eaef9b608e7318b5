#pragma once
// The print system of this machine: CUPS, asked over IPP through libcups.
// Every request gets short time limits (a second to connect, two for an
// answer) so that a poll on the event loop never holds the window for long
// when the scheduler is busy or gone.

#include "platform/printjobs.h"

#include <QByteArray>

typedef struct _http_s http_t;

namespace kv::platform {

class CupsPrintSystem : public PrintSystem {
public:
    CupsPrintSystem();
    ~CupsPrintSystem() override;
    CupsPrintSystem(const CupsPrintSystem&) = delete;
    CupsPrintSystem& operator=(const CupsPrintSystem&) = delete;

    Result<PrinterStatus> printer(const QString& printer) override;
    Result<QList<PrintJobEntry>> jobs(const QString& printer) override;
    Result<PrintJobStatus> job(int id) override;

    // The queue of a destination: "PDF" for "PDF" and for its instance
    // "PDF/draft"; empty when `destination` cannot name a queue at all (a
    // file's path), which is then not asked about.
    static QString queueOf(const QString& destination);

private:
    http_t* connection();
    void disconnect();
    Answer settle(Answer answer);

    http_t* m_http = nullptr;
};

} // namespace kv::platform
