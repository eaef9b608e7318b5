#include "installer/shortcuts.h"

#include "installer/installfiles.h"
#include "platform/fileread.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv {

using installfiles::withSlash;

namespace {

constexpr QLatin1StringView kEntryGroup{"[Desktop Entry]"};
// A shortcut and the user-dirs file are a few lines each.
constexpr qint64 kMaxShortcutSize = 1024 * 1024;

// The escapes of a desktop-entry string value. Spaces at either end are
// written as "\s" because readers drop the blanks around '='.
QString escapeValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            out += u"\\\\"_s;
        else if (c == u'\n')
            out += u"\\n"_s;
        else if (c == u'\t')
            out += u"\\t"_s;
        else if (c == u'\r')
            out += u"\\r"_s;
        else if (c == u' ' && (i == 0 || i == value.size() - 1))
            out += u"\\s"_s;
        else
            out += c;
    }
    return out;
}

QString unescapeValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        if (n == u's')
            out += u' ';
        else if (n == u'n')
            out += u'\n';
        else if (n == u't')
            out += u'\t';
        else if (n == u'r')
            out += u'\r';
        else if (n == u'\\')
            out += u'\\';
        else
            out += QString{c} + n; // not a string escape: left for the Exec quoting
    }
    return out;
}

// A line, key or value without the blanks around it. Only spaces and tabs
// count (and the '\r' of a file saved with CRLF line ends): other white
// space, a no-break space say, belongs to the value, and the writer leaves
// it unescaped.
QStringView withoutBlanks(QStringView text) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

QString home(const QProcessEnvironment& env) {
    const QString h = env.value(u"HOME"_s);
    return h.isEmpty() ? QDir::homePath() : h;
}

// An XDG base folder from `var` when it holds an absolute path, else the
// default under the home folder.
QString xdgBase(const QProcessEnvironment& env, const QString& var, const QString& fallback) {
    const QString value = env.value(var);
    return QDir::isAbsolutePath(value) ? value : home(env) + fallback;
}

// The folder a user-dirs.dirs value names: "$HOME/..." or an absolute path,
// in double quotes with backslash escapes; empty when it is neither.
QString userDirValue(QString value, const QString& homeDir) {
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    QString plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\\' && i + 1 < value.size())
            ++i;
        plain += value.at(i);
    }
    if (plain == "$HOME"_L1)
        return homeDir;
    if (plain.startsWith("$HOME/"_L1))
        return homeDir + plain.mid(5);
    return QDir::isAbsolutePath(plain) ? plain : QString();
}

} // namespace

QString desktopExecLine(const QStringList& args) {
    QStringList quoted;
    for (const QString& arg : args) {
        QString q = u"\""_s;
        for (const QChar c : arg) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                q += u'\\';
            if (c == u'%')
                q += u'%';
            q += c;
        }
        quoted << q + u'"';
    }
    return quoted.join(u' ');
}

bool parseDesktopExecLine(const QString& exec, QStringList& args) {
    args.clear();
    QString current;
    bool inToken = false;
    bool quoted = false;
    bool fieldCodeOnly = false; // an unquoted token made of field codes alone
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\') {
                if (i + 1 == exec.size())
                    return false;
                const QChar n = exec.at(++i);
                if (n != u'"' && n != u'`' && n != u'$' && n != u'\\')
                    return false;
                current += n;
            } else if (c == u'%' && i + 1 < exec.size() && exec.at(i + 1) == u'%') {
                current += u'%';
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inToken && !(fieldCodeOnly && current.isEmpty()))
                args << current;
            current.clear();
            inToken = false;
            fieldCodeOnly = false;
            continue;
        }
        if (!inToken) {
            inToken = true;
            fieldCodeOnly = true;
        }
        if (c == u'"') {
            quoted = true;
            fieldCodeOnly = false;
        } else if (c == u'%' && i + 1 < exec.size()) {
            const QChar n = exec.at(++i);
            if (n == u'%') {
                current += u'%';
                fieldCodeOnly = false;
            } // any other field code stands for what the launcher fills in: dropped
        } else {
            current += c;
            fieldCodeOnly = false;
        }
    }
    if (quoted)
        return false;
    if (inToken && !(fieldCodeOnly && current.isEmpty()))
        args << current;
    return true;
}

QString shortcutIcon(const QString& target) {
    const QString own = target + u".png"_s;
    return QFileInfo(own).isFile() ? own : u"application-x-executable"_s;
}

bool CreateShortcut(const QString& target, const QString& arguments, const QString& linkFile,
                    const QString& description) {
    if (target.isEmpty() || !linkFile.endsWith(kLinkExtension, Qt::CaseInsensitive))
        return false;
    const QString workingDirectory = withSlash(QFileInfo(target).path());
    QStringList exec{target};
    if (!arguments.isEmpty())
        exec << arguments;

    QString text;
    text += kEntryGroup + u'\n';
    text += u"Type=Application\n"_s;
    text += u"Name="_s + escapeValue(QFileInfo(linkFile).completeBaseName()) + u'\n';
    text += u"Exec="_s + escapeValue(desktopExecLine(exec)) + u'\n';
    text += u"Path="_s + escapeValue(workingDirectory) + u'\n';
    text += u"Comment="_s + escapeValue(description) + u'\n';
    text += u"Icon="_s + escapeValue(shortcutIcon(target)) + u'\n';
    text += u"Categories=Office;\n"_s;
    text += u"Terminal=false\n"_s;
    writeFileAtomic(linkFile, text.toUtf8());

    QFile file(linkFile);
    // Runnable for its owner only: the shortcut names the precinct's folders.
    if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner))
        throw KvError(u"Zástupce nelze označit jako spustitelný"_s, linkFile);
    return true;
}

TShellLinkInfo GetShellLinkInfo(const QString& linkFile) {
    if (!QFileInfo(linkFile).isFile())
        throw KvError(u"Zástupce neexistuje"_s, linkFile);
    const QString text = QString::fromUtf8(readWholeFile(linkFile, kMaxShortcutSize));

    bool inEntry = false;
    bool sawEntry = false;
    QString type;
    QString exec;
    bool hasExec = false;
    TShellLinkInfo info;
    for (const QString& raw : text.split(u'\n')) {
        const QStringView line = withoutBlanks(raw);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inEntry = line == kEntryGroup;
            sawEntry = sawEntry || inEntry;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inEntry || eq <= 0)
            continue;
        const QStringView key = withoutBlanks(line.left(eq));
        const QString value = unescapeValue(withoutBlanks(line.mid(eq + 1)).toString());
        if (key == "Type"_L1) {
            type = value;
        } else if (key == "Exec"_L1) {
            exec = value;
            hasExec = true;
        } else if (key == "Path"_L1) {
            info.WorkingDirectory = value;
        } else if (key == "Comment"_L1) {
            info.Description = value;
        } else if (key == "Icon"_L1) {
            info.IconLocation = value;
        }
    }
    QStringList args;
    // An empty program ("" first on the line) runs nothing: the entry is damaged.
    if (!sawEntry || type != "Application"_L1 || !hasExec || !parseDesktopExecLine(exec, args) ||
        args.isEmpty() || args.first().isEmpty())
        throw KvError(u"Zástupce je poškozený"_s, linkFile);
    info.PathName = args.takeFirst();
    info.Arguments = args.join(u' ');
    return info;
}

QString desktopFolder(const QProcessEnvironment& env) {
    const QString homeDir = home(env);
    const QString config = xdgBase(env, u"XDG_CONFIG_HOME"_s, u"/.config"_s);
    // A missing or unreadable file leaves the usual folder.
    if (QByteArray bytes;
        platform::readRegularFile(config + u"/user-dirs.dirs"_s, bytes, kMaxShortcutSize)) {
        const QString text = QString::fromUtf8(bytes);
        for (const QString& raw : text.split(u'\n')) {
            const QString line = raw.trimmed();
            if (!line.startsWith("XDG_DESKTOP_DIR="_L1))
                continue;
            const QString dir = userDirValue(line.mid(16), homeDir);
            if (!dir.isEmpty())
                return withSlash(dir);
        }
    }
    return withSlash(homeDir + u"/Desktop"_s);
}

QString applicationsFolder(const QProcessEnvironment& env) {
    return withSlash(xdgBase(env, u"XDG_DATA_HOME"_s, u"/.local/share"_s) + u"/applications"_s);
}

QString startMenuFolder(const QProcessEnvironment& env) {
    return applicationsFolder(env) + kStartMenuGroup + u'/';
}

} // namespace kv
