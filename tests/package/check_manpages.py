#!/usr/bin/env python3
"""The man pages name every option and command the programs' own --help
lists, so the two cannot drift apart.

    check_manpages.py MANDIR KVTOOL KVINSTAL TALLYDESK
"""
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z?][\w-]*)")


def run_help(*command):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    done = subprocess.run(list(command) + ["--help"], env=env, capture_output=True,
                          text=True, timeout=60)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} --help ended with {done.returncode}: {done.stderr}")
    return done.stdout


def man_text(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    # troff writes a minus as "\-" and some words in fonts: compare plain text.
    text = text.replace("\\-", "-").replace("\\(em", "-")
    return re.sub(r"\\f[BIRP]", "", text)


def options_in(help_text):
    found = set()
    for line in help_text.splitlines():
        # Usage lines and option tables; the prose around them names none.
        for option in OPTION.findall(line):
            if option not in ("-", "--"):
                found.add(option)
    return found


def main():
    mandir, kvtool, kvinstal, tallydesk = sys.argv[1:5]
    missing = []

    def check(page, help_text, what):
        text = man_text(os.path.join(mandir, page))
        for option in sorted(options_in(help_text)):
            if not re.search(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])", text):
                missing.append(f"{page}: {option} ({what})")
        return text

    check("KVinstal.1", run_help(kvinstal), "KVinstal --help")
    check("Tallydesk.1", run_help(tallydesk), "Tallydesk --help")
    top = run_help(kvtool)
    page = check("kvtool.1", top, "kvtool --help")
    commands = re.findall(r"^  ([a-z][a-z-]+)\b", top.split("Commands:", 1)[1], re.M)
    if not commands:
        sys.exit("kvtool --help lists no commands")
    for command in commands:
        if not re.search(r"^\.SS\s+\"?" + re.escape(command) + r"\b", page, re.M):
            missing.append(f"kvtool.1: no section for the command {command}")
        check("kvtool.1", run_help(kvtool, command), f"kvtool {command} --help")

    if missing:
        print("The man pages miss what --help lists:")
        for line in missing:
            print("  " + line)
        return 1
    print(f"man pages: KVinstal, Tallydesk and kvtool with {len(commands)} commands agree with --help")
    return 0


if __name__ == "__main__":
    sys.exit(main())
