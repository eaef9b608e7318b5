#pragma once
// The access list PRISTUPY.T of a collection point: the users of its program
// with their password digests, kept as one line of 83-character entries in an
// encrypted container (list key).

#include "storage/shortstring.h"

#include <QList>
#include <QString>

namespace kv {

inline constexpr QLatin1StringView kPristupyFile{"PRISTUPY.T"};
inline constexpr int kAccessEntryLength = 83;
// The most the list's payload is read with: 50,000 entries.
inline constexpr qint64 kMaxAccessListPayload = 50000LL * kAccessEntryLength;

struct TPristup {
    ShortString<15> Jmeno;
    ShortString<64> Heslo; // accessPasswordHash of the password
    ShortString<1> Uroven;
    ShortString<1> Novy;
    ShortString<1> Blok;
    int Pozice = 0; // offset of the entry in the list text; not stored
};

// Lowercase hexadecimal SHA-256 of the UTF-8 bytes of the build's access
// prefix, `password` and the build's access suffix.
QString accessPasswordHash(const QString& password);

// The 83 characters of `entry`: Jmeno padded to 15, Heslo padded to 64,
// Uroven, Novy and Blok one character each, then ";".
QString formatAccessEntry(const TPristup& entry);

// The entries of the access list in `dir`, in list order; an empty list when
// the file is missing or empty. A text that is not a sequence of whole
// entries is an error naming the file.
QList<TPristup> readAccessList(const QString& dir);

// The entries of a deciphered list text (one line, as the container holds
// it); `fileName` names the list in the error for a text that is not whole
// entries.
QList<TPristup> parseAccessList(const QString& text, const QString& fileName);

// Adds `entry` to the access list in `dir`, or replaces the entry with the
// same Jmeno, and stores the list. Names are compared only at the start of
// an entry, so a password digest can never be taken for a name. Then, when
// the station file exists in `dir`, its MD5Pristupy becomes the lowercase
// hexadecimal MD5 of the stored PRISTUPY.T.
void addOrReplaceAccessEntry(const QString& dir, const TPristup& entry);

} // namespace kv
