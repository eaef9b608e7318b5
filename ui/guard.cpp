/*
 * Turns an exception leaving a command into a warning box and a false result; std::bad_alloc is
 * caught ahead of std::exception, its base, which would otherwise take it.
 */
#include "ui/guard.h"

#include "storage/kverror.h"

#include <exception>
#include <new>

using namespace Qt::StringLiterals;

namespace kv::ui {

namespace {

void report(platform::Messages& messages, const QString& text) {
    // A throw while showing the box would otherwise escape runGuarded from inside its catch
    // clause.
    try {
        messages.warning(QString(kErrorCaption), text);
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
    }
}

} // namespace

bool runGuarded(platform::Messages& messages, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const KvError& e) {
        report(messages, e.text());
    } catch (const std::bad_alloc&) {
        report(messages, u"Nedostatek paměti"_s);
    } catch (const std::exception& e) {
        report(messages, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(messages, u"Neznámá chyba"_s);
    }
    return false;
}

} // namespace kv::ui
