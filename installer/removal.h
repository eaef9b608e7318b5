#pragma once
// Removal of installations: what the uninstaller (KVinstal started as
// "Odebrat2024") lists and removes, without any window. The window and the
// unattended mode share it.
//
// A shortcut is a text file the user can edit, so nothing is deleted on its
// word alone: a line is removed only when its shortcut names a program folder
// ("Tallydesk" or "Tallypm") directly inside the installation folder of the
// uninstaller's own shortcut and, for a precinct, exactly one data-folder name
// of the form the installer writes. Of those folders only what the
// installation folder's record (installrecord.h) names as made by an
// installation is deleted; an installation older than the record proves a
// precinct's data folder by its station record and a content that is only
// a precinct's files, and nothing else (its program folder and uninstaller
// copy stay and are reported). Folder
// trees are removed without following symbolic links: a link is removed as
// a link. What cannot be removed is reported, and its shortcuts stay.

#include "installer/startup.h"
#include "platform/messages.h"

#include <QString>
#include <QStringList>

namespace kv {

// "Byla provedena úplná odinstalce"
QString completeRemovalMessage();
// "Pro úplnou odinstalaci odeberte adresář " + folder
QString removeFolderYourselfMessage(const QString& installDir);

// Removes `path` with everything in it, silently, ignoring a trailing '/'.
// A symbolic link (the path itself or anything inside) is removed as a link
// and never followed. True when nothing is left at `path`; otherwise
// `error`, when given, gets the system's reason for the first failure.
bool removeFolderTree(const QString& path, QString* error = nullptr);

// The lines of the removal list: the names (without ".desktop") of the
// shortcuts in the group whose upper-cased name holds "-" after its first
// character; the uninstaller's own shortcut is not among them.
QStringList removalList(const ShellFolders& folders);

// How a click of "Odebrat" ended.
enum class RemovalEnd {
    NothingListed, // the list was empty: the process ends
    Remaining,     // lines remain: the window stays open
    Complete,      // nothing of the installations is left
    FolderLeft,    // no line left, but the installation folder or a part stays
    Declined,      // the question about results not exported was answered No
    Failed,        // a shortcut could not be read: its error was shown
};

struct RemovalResult {
    RemovalEnd end = RemovalEnd::NothingListed;
    QStringList removed;    // lines removed
    QStringList rejected;   // lines whose shortcut the installer did not make
    QStringList notRemoved; // lines whose installation stays (in part): they stay listed
    QStringList leftovers;  // what stays of removed lines and of the installation folder
    // The process ends after this click.
    bool endsProcess() const {
        return end == RemovalEnd::NothingListed || end == RemovalEnd::Complete ||
               end == RemovalEnd::FolderLeft;
    }
};

class Uninstaller {
public:
    Uninstaller(ShellFolders folders, platform::Messages& messages);

    QStringList removalList() const { return kv::removalList(m_folders); }

    // Removes the installations of the `ticked` lines, top to bottom. A
    // precinct whose data folder holds results that were not exported is
    // named in one question before anything is removed (default No; No
    // removes nothing). Shortcuts the installer did not make are reported
    // and left with everything they name; so is an installation that could
    // not be removed. When no line is left, the uninstaller, its shortcut,
    // the group (when empty) and the installation folder (when an
    // installation made it and it is empty) go, and the end message is
    // shown; it names the installation folder only when an installation
    // made it.
    RemovalResult remove(const QStringList& ticked);

private:
    ShellFolders m_folders;
    platform::Messages& m_messages;
};

} // namespace kv
