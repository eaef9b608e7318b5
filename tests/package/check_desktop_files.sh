#!/usr/bin/env bash
# The launcher and the AppStream metainfo pass their validators (pedantic);
# the metainfo's release is the project's version.
#   check_desktop_files.sh PACKAGE_DATA_DIR VERSION
set -euo pipefail
dir="$1"; version="$2"
desktop-file-validate "$dir"/*.desktop
report=$(appstreamcli validate --pedantic --no-net "$dir"/*.metainfo.xml) || { echo "$report"; exit 1; }
# Even a pedantic remark counts.
if grep -Eq '^[EWIP]:' <<<"$report"; then echo "$report"; exit 1; fi
grep -q "<release version=\"$version\"" "$dir"/*.metainfo.xml ||
  { echo "the metainfo has no release $version"; exit 1; }
echo "launcher and metainfo valid"
