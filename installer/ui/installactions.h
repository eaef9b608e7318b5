#pragma once
// What the installer's window asks of the installation work: the printer and
// font checks of the start-up, the package preparation, the look for an
// earlier installation and the installation itself. The window only moves
// values between its controls and these calls; tests give it a fake.

#include "installer/package.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

// The installer ends after its message: a missing package, too little space,
// a missing code list. The window shows `message` in a plain box and ends the
// process without cleaning anything up.
class InstallerStop {
public:
    explicit InstallerStop(QString message) : m_message(std::move(message)) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Name=value lines in their order (the municipality's fields, "coco.txt").
using NameValueLines = QList<QPair<QString, QString>>;

// What the start-up learnt about this run, shared by every later step.
struct InstallRun {
    QString installerPath; // the installer's own file
    QString installerDir;  // its folder, with a trailing '/'
    QString installerName; // its file name, upper-cased
    QString productPrefix; // the first two characters of the name: "KV"
    QString settingsPath;  // the settings file chosen at start-up
    PackageSettings settings;
    QString desktopDir;  // with a trailing '/'
    QString programsDir; // the applications folder, with a trailing '/'
    QString installDir;  // with a trailing '/'; empty until known
    QString windowsCode = QStringLiteral("99");
    QString printerFont; // "Courier New CE" or "Courier New"
    QString fontSuffix;  // " CE" or empty

    QString setting(const QString& key) const { return settings.instalace(key); }
    bool logMode() const { return setting(QStringLiteral("Log")) == QLatin1StringView("A"); }
    bool demo() const { return setting(QStringLiteral("demo")) == QLatin1StringView("A"); }
    bool protokol() const { return setting(QStringLiteral("Protokol")) == QLatin1StringView("A"); }
    PackageKind kind() const {
        return setting(QStringLiteral("Misto")) == QLatin1StringView("PrebiraciMisto")
                   ? PackageKind::CollectionPoint
                   : PackageKind::Precinct;
    }
    // InstallDir + "temp/": where the package is prepared.
    QString tempDir() const { return installDir + QStringLiteral("temp/"); }
    // InstallDir + program name + "/".
    QString programDir() const { return installDir + packageProgramName(kind()) + u'/'; }
};

// The fixed-pitch font the printer protocol and the station record use.
struct PrinterFont {
    QString name;   // "Courier New CE" or "Courier New"
    QString suffix; // " CE" or empty
};

// The municipality of an earlier installation in the program folder.
struct InstalledMunicipality {
    QString obec;
    QString nazevObce;
};

// The precinct the user entered and the window checked.
struct PrecinctChoice {
    QString obec;        // ECisloObce
    QString nazevObce;   // LNazevObce
    QString okrsek;      // ECisloOkrsku, five digits
    NameValueLines coco; // the municipality's fields, as saved in "coco.txt"
    // A special precinct abroad (municipality "999997"): its name and country.
    bool special = false;
    QString specialName;
    QString specialCountry;
};

class InstallActions {
public:
    virtual ~InstallActions() = default;

    // Whether the system knows a printer.
    virtual bool printerInstalled() = 0;
    // The font test: the fixed-pitch Courier the font system really has;
    // none when neither "Courier New CE" nor "Courier New" is one.
    virtual std::optional<PrinterFont> testPrinterFont() = 0;
    // Prepares the temporary folder of `run` from the package. Throws
    // InstallerStop on a missing or damaged package.
    virtual void preparePackage(const InstallRun& run) = 0;
    // Looks for an earlier installation in the program folder of `run`.
    // Throws InstallerStop when the demo would go over a real installation.
    virtual std::optional<InstalledMunicipality> checkInstalledPrecincts(const InstallRun& run) = 0;
    // Installs `precinct`: folders, copied package, shortcuts, code lists,
    // station and voting records.
    virtual void installPrecinct(const InstallRun& run, const PrecinctChoice& precinct) = 0;
    // Prints the installation protocol's lines with the printer font of `run`.
    virtual void printProtocol(const InstallRun& run, const QStringList& lines) = 0;
};

} // namespace kv
