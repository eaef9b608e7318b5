# Shared set-up of the project scripts: installs the Debian packages the
# build, the tests and the demo need (only those missing), then configures
# and builds. Sourced by scripts/test and scripts/demo.

KV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

KV_PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  qt6-base-dev libgl-dev qt6-translations-l10n
  zlib1g-dev libzip-dev zipcmp zipmerge ziptool libxml2-utils
  libbenchmark-dev
  fontconfig fonts-liberation2 fonts-dejavu-core poppler-utils
  clang-format clang libfuzzer-14-dev
  cups cups-client printer-driver-cups-pdf libcups2-dev
  dbus python3-dbusmock
  xvfb xauth at-spi2-core python3-pyatspi openbox xdotool
  desktop-file-utils appstream
)

kv_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

kv_install_packages() {
  local missing=()
  for p in "${KV_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing: ${missing[*]}"
    kv_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    kv_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
}

# kv_build <build dir> [cmake options...]
kv_build() {
  local dir="$1"; shift
  cmake -S "$KV_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir"
}
