#!/usr/bin/env python3
"""Generates the demo package's party list (kvrkl.xml) and candidate list
(kvrkp.xml), then validates every XML code list of this folder.

    python3 gen_demo.py           regenerate kvrkl.xml and kvrkp.xml, then validate all
    python3 gen_demo.py --check   only validate (exit status 1 on any problem)

The output depends only on this script (fixed seed), so a regeneration gives
byte-identical files. All parties and persons are invented: candidate names
are random combinations of common Czech given names and surnames.
"""

import random
import sys
from pathlib import Path
from xml.sax.saxutils import escape
import xml.etree.ElementTree as ET

HERE = Path(__file__).resolve().parent
SEED = 2024

# Party lists: (number, name, abbreviation). Every name is invented.
PARTIES = [
    (1, "Hnutí Lipový list", "Lipový list"),
    (2, "Strana poctivé práce", "Poctivá práce"),
    (3, "Unie venkovských obcí a měst", "Unie venkova"),
    (4, "Aliance Modré nebe", "Modré nebe"),
    (5, "Sdružení přátel lokálek", "Přátelé lokálek"),
    (6, "Hnutí Jasný horizont", "Jasný horizont"),
    (7, "Strana dobrého sousedství", "Dobré sousedství"),
    (8, "Občanská iniciativa Kamenný most", "Kamenný most"),
    (9, "Spolek pro čisté řeky a potoky", "Čisté řeky"),
    (10, "Hnutí Včelí úl", "Včelí úl"),
    (11, "Strana zahrádkářů a kutilů", "Zahrádkáři a kutilové"),
    (12, "Hnutí Ranní rosa", "Ranní rosa"),
    (13, "Koalice Stříbrný klas, Konvalinka a Vřesoviště", "Stříbrný klas"),
    (14, "Strana vlídné správy", "Vlídná správa"),
    (15, "Iniciativa Otevřené okno", "Otevřené okno"),
    (16, "Hnutí Kompas a kormidlo", "Kompas"),
    (17, "Strana pro rovné chodníky", "Rovné chodníky"),
    (18, "Sdružení Dubový háj", "Dubový háj"),
    (19, "Hnutí Pevná půda pod nohama", "Pevná půda"),
    (20, "Evropané z Podlesí a Zálesí", "Evropané z Podlesí"),
    (21, "Strana střídmého rozpočtu", "Střídmý rozpočet"),
    (22, "Spolek Zvonice", "Zvonice"),
    (23, "Hnutí Tichý přístav", "Tichý přístav"),
    (24, "Unie malých řemesel a živností", "Malá řemesla"),
    (25, "Strana hvězdné oblohy", "Hvězdná obloha"),
    (26, "Hnutí Dlouhý dech", "Dlouhý dech"),
    (27, "Občané za čistý vzduch ve městech", "Čistý vzduch"),
]
WITHDRAWN_PARTY = 19          # list withdrawn: PLAT_STR "N"; its candidates stay listed
PARTY_WITHOUT_CANDIDATES = 24  # valid list (PLAT_STR "A") with no candidates at all
# Parties with shorter candidate lists; all others have the full 28.
CANDIDATE_COUNTS = {3: 12, 8: 7, 11: 20, 15: 9, 19: 14, 22: 17, 26: 5,
                    PARTY_WITHOUT_CANDIDATES: 0}
WITHDRAWN_CANDIDATE = (2, 6)  # (party, order number) with PLATNOST "N"

MALE_NAMES = [
    "Jan", "Petr", "Josef", "Pavel", "Martin", "Tomáš", "Jaroslav", "Jiří",
    "Miroslav", "Zdeněk", "Václav", "Michal", "František", "Jakub", "Milan",
    "Karel", "Lukáš", "David", "Ondřej", "Vojtěch", "Radek", "Aleš", "Libor",
    "Filip", "Marek", "Roman", "Štěpán", "Matěj", "Vladimír", "Luboš",
]
FEMALE_NAMES = [
    "Marie", "Jana", "Eva", "Hana", "Anna", "Lenka", "Kateřina", "Lucie",
    "Věra", "Alena", "Petra", "Veronika", "Jaroslava", "Tereza", "Martina",
    "Michaela", "Jitka", "Helena", "Ludmila", "Zdeňka", "Ivana", "Monika",
    "Eliška", "Barbora", "Markéta", "Klára", "Zuzana", "Šárka", "Dagmar",
    "Radka",
]
# Surnames as (male form, female form).
SURNAMES = [
    ("Novák", "Nováková"), ("Svoboda", "Svobodová"), ("Novotný", "Novotná"),
    ("Černý", "Černá"), ("Procházka", "Procházková"), ("Kučera", "Kučerová"),
    ("Veselý", "Veselá"), ("Horák", "Horáková"), ("Němec", "Němcová"),
    ("Pokorný", "Pokorná"), ("Hájek", "Hájková"), ("Král", "Králová"),
    ("Jelínek", "Jelínková"), ("Růžička", "Růžičková"), ("Sedláček", "Sedláčková"),
    ("Doležal", "Doležalová"), ("Kolář", "Kolářová"), ("Navrátil", "Navrátilová"),
    ("Čermák", "Čermáková"), ("Urban", "Urbanová"), ("Vaněk", "Vaňková"),
    ("Blažek", "Blažková"), ("Kříž", "Křížová"), ("Kovář", "Kovářová"),
    ("Vlček", "Vlčková"), ("Polák", "Poláková"), ("Musil", "Musilová"),
    ("Kopecký", "Kopecká"), ("Šimek", "Šimková"), ("Konečný", "Konečná"),
    ("Malý", "Malá"), ("Holub", "Holubová"), ("Štěpánek", "Štěpánková"),
    ("Staněk", "Staňková"), ("Kadlec", "Kadlecová"), ("Dostál", "Dostálová"),
    ("Soukup", "Soukupová"), ("Šťastný", "Šťastná"), ("Mareš", "Marešová"),
    ("Moravec", "Moravcová"), ("Sýkora", "Sýkorová"), ("Tichý", "Tichá"),
    ("Valenta", "Valentová"), ("Vávra", "Vávrová"), ("Matoušek", "Matoušková"),
    ("Bláha", "Bláhová"), ("Říha", "Říhová"), ("Ševčík", "Ševčíková"),
    ("Bureš", "Burešová"), ("Hruška", "Hrušková"), ("Mašek", "Mašková"),
    ("Pavlík", "Pavlíková"), ("Hrubý", "Hrubá"), ("Dušek", "Dušková"),
    ("Kratochvíl", "Kratochvílová"), ("Lukeš", "Lukešová"), ("Skála", "Skálová"),
    ("Charvát", "Charvátová"), ("Zedník", "Zedníková"), ("Kubíček", "Kubíčková"),
    ("Pešek", "Pešková"), ("Hanák", "Hanáková"), ("Žák", "Žáková"),
    ("Koubek", "Koubková"), ("Šindler", "Šindlerová"), ("Vondra", "Vondrová"),
]
# Combinations that would point at well-known people; never generated.
AVOIDED_PAIRS = {
    ("Petr", "Čech"), ("Jiří", "Procházka"), ("Jan", "Veselý"),
    ("Martin", "Dvořák"), ("Petr", "Kolář"), ("Ondřej", "Kolář"),
    ("Jakub", "Janda"), ("Pavel", "Novotný"), ("Karel", "Havlíček"),
    ("Jiří", "Kratochvíl"), ("Marie", "Benešová"), ("Klára", "Dostálová"),
    ("Kateřina", "Konečná"), ("Věra", "Kovářová"), ("Eva", "Urbanová"),
    ("Jan", "Vondra"), ("Jan", "Hrubý"),
}
# Titles before the name with their relative frequency.
TITLES_BEFORE = (["Ing."] * 9 + ["Mgr."] * 9 + ["Bc."] * 5 + ["MUDr."] * 3
                 + ["JUDr."] * 2 + ["PhDr."] * 2 + ["RNDr."] * 2 + ["MVDr."]
                 + ["Ing. arch."] + ["MgA."] + ["doc. Ing."] + ["prof. MUDr."])
DOCTORAL_OK = {"Ing.", "Mgr.", "RNDr.", "PhDr.", "MUDr.", "Ing. arch."}


def make_candidate(rng, used):
    """One synthetic person: (JMENO, PRIJMENI, TITULPRED, TITULZA, VEK)."""
    while True:
        female = rng.random() < 0.42
        given = rng.choice(FEMALE_NAMES if female else MALE_NAMES)
        male_form, female_form = rng.choice(SURNAMES)
        surname = female_form if female else male_form
        if given == surname or (given, surname) in AVOIDED_PAIRS:
            continue
        if (given, surname) in used:
            continue
        used.add((given, surname))
        break
    age = rng.randint(21, 76)
    before = after = ""
    if age >= 24 and rng.random() < 0.38:
        before = rng.choice(TITLES_BEFORE)
        if before.startswith(("doc.", "prof.")) and age < 45:
            before = before.split(" ", 1)[1]
        if before in DOCTORAL_OK and age >= 29 and rng.random() < 0.18:
            after = "Ph.D."
    elif age >= 22 and rng.random() < 0.05:
        after = "DiS."
    return given, surname, before, after, age


def xml_document(root, row, records):
    """UTF-8 XML text: root element, one row element per record, one child
    element per field in the given order."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f"<{root}>"]
    for fields in records:
        lines.append(f"  <{row}>")
        for name, value in fields:
            lines.append(f"    <{name}>{escape(str(value))}</{name}>")
        lines.append(f"  </{row}>")
    lines.append(f"</{root}>")
    return "\n".join(lines) + "\n"


def generate():
    rng = random.Random(SEED)
    parties = []
    for number, name, abbrev in PARTIES:
        valid = "N" if number == WITHDRAWN_PARTY else "A"
        parties.append([("ESTRANA", number), ("NAZEV_STRE", name),
                        ("ZKRATKAE30", abbrev), ("PLAT_STR", valid)])

    candidates = []
    used = set()
    for number, _, _ in PARTIES:
        for order in range(1, CANDIDATE_COUNTS.get(number, 28) + 1):
            given, surname, before, after, age = make_candidate(rng, used)
            validity = "N" if (number, order) == WITHDRAWN_CANDIDATE else "A"
            candidates.append([
                ("ESTRANA", number), ("PORCISLO", order), ("TITULPRED", before),
                ("JMENO", given), ("PRIJMENI", surname), ("TITULZA", after),
                ("VEK", age), ("PLATNOST", validity)])

    for file_name, root, row, records in (
            ("kvrkl.xml", "KVRKL", "KVRKL_ROW", parties),
            ("kvrkp.xml", "KVRKP", "KVRKP_ROW", candidates)):
        (HERE / file_name).write_text(xml_document(root, row, records),
                                      encoding="utf-8", newline="\n")
        print(f"{file_name}: {len(records)} records")


# Validation -----------------------------------------------------------------

# Per file: field -> ("text", capacity) or ("int", (low, high)). Capacities
# are those of the record files the installer builds from each list.
LAYOUTS = {
    "kvcoco.xml": {"OBEC": ("text", 6), "NAZEVOBCE": ("text", 40),
                   "OKRES": ("text", 4), "OBVOD": ("text", 2),
                   "CPOU": ("int", (0, 999)),
                   "MINOKRSEK1": ("int", (1, 99999)),
                   "MAXOKRSEK1": ("int", (1, 99999))},
    "cnumnuts.xml": {"NUMNUTS": ("text", 4), "NAZEVNUTS": ("text", 20)},
    "kvrkl.xml": {"ESTRANA": ("int", (1, 30)), "NAZEV_STRE": ("text", 50),
                  "ZKRATKAE30": ("text", 30), "PLAT_STR": ("text", 1)},
    "kvrkp.xml": {"ESTRANA": ("int", (1, 30)), "PORCISLO": ("int", (1, 28)),
                  "TITULPRED": ("text", 20), "JMENO": ("text", 40),
                  "PRIJMENI": ("text", 30), "TITULZA": ("text", 20),
                  "VEK": ("int", (21, 120)), "PLATNOST": ("text", 1)},
    "kvrvok.xml": {"OBEC": ("text", 6), "OKRSEK": ("int", (1, 99999)),
                   "VOL_SEZNAM": ("int", (0, 99999))},
    "psrzvo.xml": {"OBEC": ("text", 6), "OKRSEK": ("int", (1, 99999)),
                   "NAZEVOKRSK": ("text", 25), "NAZEVZEME": ("text", 25)},
    "cisakce.xml": {"AKCE": ("text", 2), "NAZEVAKCE": ("text", 30)},
    "cischyby.xml": {"CHYBA": ("int", (1, 99)), "TYPCHYBY": ("text", 1),
                     "ZKRTEXT": ("text", 62)},
}
# Fields every record of the file must carry with a non-empty value.
REQUIRED = {
    "kvcoco.xml": ["OBEC", "NAZEVOBCE", "OKRES", "OBVOD", "CPOU",
                   "MINOKRSEK1", "MAXOKRSEK1"],
    "cnumnuts.xml": ["NUMNUTS", "NAZEVNUTS"],
    "kvrkl.xml": ["ESTRANA", "NAZEV_STRE", "ZKRATKAE30", "PLAT_STR"],
    "kvrkp.xml": ["ESTRANA", "PORCISLO", "JMENO", "PRIJMENI", "PLATNOST"],
    "kvrvok.xml": ["OBEC", "OKRSEK", "VOL_SEZNAM"],
    "psrzvo.xml": ["OBEC", "OKRSEK", "NAZEVOKRSK", "NAZEVZEME"],
    "cisakce.xml": ["AKCE", "NAZEVAKCE"],
    "cischyby.xml": ["CHYBA", "TYPCHYBY", "ZKRTEXT"],
}
CATALOGUE_CODES = (list(range(1, 25)) + [39, 42, 62, 63, 64]
                   + list(range(66, 71)) + [72, 76, 77] + list(range(91, 99)))


def error_kind(code):
    if 4 <= code <= 10:
        return "P"
    if 91 <= code <= 98:
        return "U"
    return "B"


def load_records(file_name, problems):
    path = HERE / file_name
    raw = path.read_bytes()
    if not raw.startswith(b'<?xml version="1.0" encoding="UTF-8"?>'):
        problems.append(f"{file_name}: missing UTF-8 XML declaration")
    try:
        root = ET.fromstring(raw)
    except ET.ParseError as err:
        problems.append(f"{file_name}: not well-formed: {err}")
        return []
    return [{field.tag: (field.text or "") for field in row} for row in root]


def check_fields(file_name, records, problems):
    layout = LAYOUTS[file_name]
    for index, record in enumerate(records, 1):
        where = f"{file_name} record {index}"
        for name in REQUIRED[file_name]:
            if not record.get(name, "").strip():
                problems.append(f"{where}: {name} missing or empty")
        for name, value in record.items():
            if name not in layout:
                problems.append(f"{where}: unexpected field {name}")
                continue
            kind, limit = layout[name]
            if kind == "int":
                if not value.isdigit():
                    problems.append(f"{where}: {name} {value!r} is not a number")
                elif not limit[0] <= int(value) <= limit[1]:
                    problems.append(f"{where}: {name} {value} outside {limit}")
            else:
                if len(value) > limit:
                    problems.append(f"{where}: {name} has {len(value)} > {limit}"
                                    f" characters: {value!r}")
                if value != value.strip():
                    problems.append(f"{where}: {name} has outer blanks")
            try:
                value.encode("cp1250")
            except UnicodeEncodeError:
                problems.append(f"{where}: {name} not representable in windows-1250")


def check_consistency(data, problems):
    coco = data["kvcoco.xml"]
    districts = {r["NUMNUTS"] for r in data["cnumnuts.xml"]}
    ranges = {}
    for r in coco:
        if r["OKRES"] not in districts:
            problems.append(f"kvcoco.xml: OKRES {r['OKRES']} not in cnumnuts.xml")
        low, high = int(r["MINOKRSEK1"]), int(r["MAXOKRSEK1"])
        if low > high:
            problems.append(f"kvcoco.xml: {r['OBEC']} has an empty precinct range")
        ranges[r["OBEC"]] = (low, high)
        # The installer's precinct check reads the range's upper end from the
        # field that follows MINOKRSEK1, so the two must stand side by side.
        names = list(r)
        if names.index("MAXOKRSEK1") != names.index("MINOKRSEK1") + 1:
            problems.append(f"kvcoco.xml: {r['OBEC']}: MAXOKRSEK1 must follow MINOKRSEK1")
    training = [r for r in coco if r["OBEC"] == "999999"]
    if len(training) != 1:
        problems.append("kvcoco.xml: training municipality 999999 missing or repeated")
    else:
        t = training[0]
        if int(t["CPOU"]) != 0 or not ranges["999999"][0] <= 999 <= ranges["999999"][1]:
            problems.append("kvcoco.xml: 999999 needs CPOU 0 and a range holding 999")
    if any(int(r["CPOU"]) == 0 for r in coco if r["OBEC"] != "999999"):
        problems.append("kvcoco.xml: only the training municipality may have CPOU 0")

    seen = set()
    for r in data["kvrvok.xml"]:
        key = (r["OBEC"], int(r["OKRSEK"]))
        if key in seen:
            problems.append(f"kvrvok.xml: precinct {key} listed twice")
        seen.add(key)
        low, high = ranges.get(r["OBEC"], (1, 0))
        if not low <= key[1] <= high:
            problems.append(f"kvrvok.xml: precinct {key} outside the municipality's range")
    if ("999999", 999) not in seen:
        problems.append("kvrvok.xml: no voter count for precinct 999 of 999999")

    for r in data["psrzvo.xml"]:
        low, high = ranges.get(r["OBEC"], (1, 0))
        if r["OBEC"] != "999997" or not low <= int(r["OKRSEK"]) <= high:
            problems.append(f"psrzvo.xml: {r['OBEC']}/{r['OKRSEK']} is not a "
                            "precinct of 999997 in its range")

    parties = data["kvrkl.xml"]
    numbers = [int(r["ESTRANA"]) for r in parties]
    if len(set(numbers)) != len(numbers) or not 25 <= len(numbers) <= 30:
        problems.append("kvrkl.xml: need 25 to 30 distinct party numbers")
    counts = {}
    orders = set()
    for r in data["kvrkp.xml"]:
        party, order = int(r["ESTRANA"]), int(r["PORCISLO"])
        counts[party] = counts.get(party, 0) + 1
        if (party, order) in orders:
            problems.append(f"kvrkp.xml: candidate {party}/{order} listed twice")
        orders.add((party, order))
        if party not in numbers:
            problems.append(f"kvrkp.xml: party {party} not in kvrkl.xml")
        if len(r["JMENO"]) + 1 + len(r["PRIJMENI"]) > 50:
            problems.append(f"kvrkp.xml: name of {party}/{order} too long for the sheet")
    for party, count in counts.items():
        if sorted(o for p, o in orders if p == party) != list(range(1, count + 1)):
            problems.append(f"kvrkp.xml: party {party} order numbers are not 1..{count}")
    not_valid = [r for r in parties if r["PLAT_STR"] != "A"]
    empty = [r for r in parties if r["PLAT_STR"] == "A"
             and counts.get(int(r["ESTRANA"]), 0) == 0]
    if len(not_valid) != 1 or len(empty) != 1:
        problems.append("kvrkl.xml: need exactly one withdrawn list and exactly one "
                        "valid list without candidates")
    withdrawn = [r for r in data["kvrkp.xml"] if r["PLATNOST"] != "A"]
    if len(withdrawn) != 1 or withdrawn[0]["PLATNOST"] != "N":
        problems.append("kvrkp.xml: need exactly one withdrawn candidate (N)")

    catalogue = data["cischyby.xml"]
    codes = [int(r["CHYBA"]) for r in catalogue]
    if sorted(codes) != CATALOGUE_CODES:
        problems.append(f"cischyby.xml: codes differ from the checks' codes: {codes}")
    for r in catalogue:
        if r["TYPCHYBY"] != error_kind(int(r["CHYBA"])):
            problems.append(f"cischyby.xml: code {r['CHYBA']} has kind {r['TYPCHYBY']}")

    actions = [r["AKCE"].rjust(2, "0") for r in data["cisakce.xml"]]
    if len(set(actions)) != len(actions) or not 6 <= len(actions) <= 10:
        problems.append("cisakce.xml: need 6 to 10 distinct action codes")


def validate():
    problems = []
    data = {}
    for file_name in LAYOUTS:
        records = load_records(file_name, problems)
        check_fields(file_name, records, problems)
        data[file_name] = records
    if not problems:
        check_consistency(data, problems)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    print("all code lists valid: " + ", ".join(
        f"{name} {len(records)}" for name, records in data.items()))
    return 0


if __name__ == "__main__":
    if "--check" not in sys.argv[1:]:
        generate()
    sys.exit(validate())
