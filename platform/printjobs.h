#pragma once
// What happens to a print job after the program has handed it to the print
// system. A printer that is switched off, out of paper or refusing jobs must
// not leave the commission believing the record was printed: a follower
// watches each job to its end and says so when it did not complete.

#include <QDateTime>
#include <QString>

namespace kv::platform {

class PrintJobFollower {
public:
    virtual ~PrintJobFollower() = default;
    // A document titled `title` was handed to `printer` at `sentAt`, one call
    // per job (a print of three copies is three jobs). Returns at once; the
    // job is followed in the background of the event loop.
    virtual void follow(const QString& printer, const QString& title, const QDateTime& sentAt) = 0;
};

} // namespace kv::platform
