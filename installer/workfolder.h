#pragma once
// What one installation makes and how it leaves: its own temporary folder,
// the list of the files and folders it created (a failed installation takes
// back exactly those), and the check that no symbolic link it did not make
// lies where it is about to write.

#include <QString>
#include <QStringList>

namespace kv {

// The installation's own temporary folder: a new folder with a unique name
// (".kvinstal-XXXXXX", readable by the user only) in the installation
// folder, never one that existed before. It goes with everything in it when
// its owner ends, however the run ends.
class WorkFolder {
public:
    WorkFolder() = default;
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Makes the folder in `parent` (which exists); a failure throws KvError.
    void create(const QString& parent);
    // With a trailing '/'; empty before create() and after remove().
    const QString& path() const { return m_path; }
    // Removes the folder with its content; links in it go as links.
    void remove();

private:
    QString m_path;
};

// Creates the installation folder `dir` with its missing parents. Returns
// the folders it created, the outermost first (none when `dir` existed); a
// failure throws KvError.
QStringList makeInstallFolder(const QString& dir);

// Removes the folders of makeInstallFolder(), innermost first, as long as
// they are empty: what the user put there meanwhile stays.
void removeEmptyFolders(const QStringList& createdOutermostFirst);

// The files and folders one installation created, in order.
class CreatedPaths {
public:
    // Creates folder `path` with its missing parents and remembers each one
    // it created; a failure throws KvError.
    void makeDir(const QString& path);
    // Remembers file `path` as created when it does not exist yet; called
    // just before the file is written.
    void noteFile(const QString& path);
    // Remembers folder `path` as created when it does not exist yet; called
    // just before the folder is put in place (by a rename).
    void noteDir(const QString& path);
    // Whether `path` (a folder with or without '/') was created here.
    bool created(const QString& path) const;
    // Removes what was created, newest first: a folder with everything in it
    // (all of it is this installation's), a file as a file. Errors are
    // passed over: this runs when the installation has already failed.
    void rollBack();

private:
    QStringList m_paths; // folders end with '/'
};

// The first symbolic link at one of `names` in `folder`, or anywhere inside
// those of them that are folders (not followed); empty when there is none.
// `folder` itself may be a link: the user chose it.
QString foreignLink(const QString& folder, const QStringList& names);

// "Instalační adresář obsahuje symbolický odkaz, …" naming `link`.
QString foreignLinkMessage(const QString& link);

} // namespace kv
