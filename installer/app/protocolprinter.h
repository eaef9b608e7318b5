#pragma once
// The installation protocol on the default printer: laid out by the print
// engine as a document, sent as one print job and followed to its end.

#include "installer/installation.h"

#include <chrono>

namespace kv {

class QtProtocolPrinter : public ProtocolPrinter {
public:
    // How long the job is followed: a job that is still waiting then (a
    // long queue) is left to the print system.
    explicit QtProtocolPrinter(std::chrono::seconds followFor = std::chrono::seconds(20));

    // False when there is no printer, the job could not be handed over, or
    // the print system reports that it failed (stopped, cancelled, aborted,
    // never arrived, its printer stopped).
    bool print(const QStringList& lines, const QString& font, bool centralEuropean) override;

private:
    std::chrono::seconds m_followFor;
};

} // namespace kv
