#include "installer/installowner.h"

#include "platform/users.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace kv {

QString foreignOwnerProblem(const QString& installDir, unsigned effectiveUser) {
    if (effectiveUser != 0)
        return {};
    const long long owner = platform::ownerOfPathOrAncestor(installDir);
    if (owner <= 0)
        return {};
    const QString user = platform::userName(unsigned(owner));
    return u"Instalaci spustil správce systému (root) do složky uživatele %1 (%2). Soubory "
           u"instalace by patřily správci a uživatel %1 by do nich nemohl zapisovat: program by "
           u"nemohl uložit zápis.\r\rSpusťte instalaci jako uživatel %1, například "
           u"\"sudo -u %1 KVinstal ...\", nebo po přihlášení tohoto uživatele."_s.arg(
               user, QDir::toNativeSeparators(QDir::cleanPath(installDir)));
}

} // namespace kv
