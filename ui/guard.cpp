#include "ui/guard.h"

#include "storage/kverror.h"

#include <exception>
#include <new>

namespace kv::ui {

namespace {

void report(platform::Messages& messages, const QString& text) {
    try {
        messages.warning(QString::fromUtf8(kErrorCaption), text);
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
        report(messages, QStringLiteral("Nedostatek paměti"));
    } catch (const std::exception& e) {
        report(messages, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(messages, QStringLiteral("Neznámá chyba"));
    }
    return false;
}

} // namespace kv::ui
