#pragma once
// The code lists a check run reads: the precinct list, the special-precinct
// list, the party list and the voter-list counts. Each is read from its file
// the first time a rule needs it and then kept until forget(), so one run
// reads every file at most once and a file error still surfaces at the rule
// that first needs the file.

#include "codelists/lookups.h"
#include "codelists/numbertext.h"

#include <QList>
#include <QString>
#include <optional>

namespace kv {

class KontrolniCiselniky {
public:
    explicit KontrolniCiselniky(QString dir) : m_dir(std::move(dir)) {}

    const QString& dir() const { return m_dir; }

    // Drops everything read so far; the next question reads the files again.
    void forget();

    // Some precinct-list record has the municipality text `obec`.
    bool obecExistuje(const QString& obec);
    // The precinct-list lookup of `obec` and `okrsek` (the first record of the
    // municipality; the special-precinct list for "999997").
    const MunicipalityMatch& obec(const QString& obec, qint32 okrsek);
    // The party table: the first 30 records of the party list, in file order.
    const QList<TStranaInfo>& strany();
    // Party numbers of the party table in its order (0 where not a number).
    const QList<int>& cislaStran();
    // The first entry of the party table with this number, or null (also for
    // a number below 1: an entry whose number is unreadable is no party's).
    const TStranaInfo* strana(int cislo);
    // The number of candidates of that entry; 0 when there is none or it is
    // not a number.
    int pocetKandidatu(int cislo);
    // The voter-list count of the precinct; 0 when the list has no row for it.
    qint32 pocetVolicu(const QString& obec, qint32 okrsek);

private:
    struct Obec {
        QString obec;
        qint32 okrsek = 0;
        MunicipalityMatch match;
    };
    struct Volici {
        QString obec;
        qint32 okrsek = 0;
        qint32 pocet = 0;
    };

    QString m_dir;
    std::optional<std::pair<QString, bool>> m_obecExistuje;
    std::optional<Obec> m_obec;
    std::optional<QList<TStranaInfo>> m_strany;
    QList<int> m_cislaStran;
    std::optional<Volici> m_volici;
};

} // namespace kv
