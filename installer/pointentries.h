#pragma once
// What a collection point's installation of Tallypm is given (by its panel
// or the command line): the station, the administrator's password, the
// installer's name and the partial installation, with the rule each value
// follows. The window applies them when a field is left, the installation
// (installation.h) before it writes anything.

#include <QString>

#include <optional>

namespace kv {

inline constexpr QLatin1StringView kPointFileName{"pm.txt"};
inline constexpr QLatin1StringView kSeznamFile{"Seznam.T"};
inline constexpr QLatin1StringView kAdministratorName{"SPRAVCE"};
inline constexpr int kPasswordMaxLength = 15;
inline constexpr int kPasswordMinLength = 7;
inline constexpr int kInstallerNameMaxLength = 15;
inline constexpr int kInstallerNameMinLength = 3;

// ---- The rules of the values ---------------------------------------------

// EStanice on leaving: digits only, at most two, not zero; a single digit
// gets a leading "0". No value means the field keeps the focus.
std::optional<QString> acceptStation(const QString& text);

// What the password fields hold for typed `text`: upper case, at most 15.
QString passwordFieldText(const QString& text);

// EHesloSpravce on leaving: at least 7 characters.
bool passwordAccepted(const QString& password);

// EOpakovaniHesla on leaving: not empty and equal to the password.
bool repetitionAccepted(const QString& password, const QString& repetition);

// EInstaluje on leaving: at least 3 characters.
bool installerNameAccepted(const QString& name);

// ---- The entries -----------------------------------------------------------

// What the panel holds when "Instalovat" is pressed.
struct PointEntries {
    QString heslo;     // EHesloSpravce (full installation only)
    QString opakovani; // EOpakovaniHesla
    QString instaluje; // EInstaluje
    bool castecna = false;
    // A full installation over an existing set-up was confirmed beforehand
    // (without a window: "--preinstalovat"); otherwise it is asked.
    bool preinstalovat = false;
};

} // namespace kv
