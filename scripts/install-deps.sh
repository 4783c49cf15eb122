#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libqt6svg6
  qt6-image-formats-plugins qt6-l10n-tools qt6-translations-l10n
  fonts-dejavu-core xdg-utils breeze-icon-theme
  zlib1g-dev libcurl4-openssl-dev libssl-dev openssl libsodium-dev
  libgmime-3.0-dev libgsf-1-dev
  postgresql libpq-dev
  libbenchmark-dev clang libclang-rt-14-dev clang-format clang-tidy
  python3-pyftpdlib python3-openssl poppler-utils vsftpd
)
# SQLCipher 4 lives in bookworm-backports only.
BACKPORT_PACKAGES=(libsqlcipher-dev sqlcipher)

missing=()
for p in "${PACKAGES[@]}" "${BACKPORT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# bookworm's own libsqlcipher is 3.4; the backport carries 4.x.
if dpkg-query -W -f='${Version}' libsqlcipher-dev 2>/dev/null | grep -q '^3\.'; then
  missing+=(libsqlcipher-dev sqlcipher)
fi

# ProFTPD (with mod_tls) and Pure-FTPd for the homepage export's tests. Each
# of Debian's FTP servers conflicts with the others ("ftp-server"), so only
# vsftpd is installed; these two are unpacked into a folder of their own that
# nothing of the system uses, and only the libraries they need are installed.
FTPD_PACKAGES=(proftpd-core proftpd-mod-crypto pure-ftpd)
FTPD_DIR=/opt/morvendo-ftpd
ftpd_missing() {
  [ ! -x "$FTPD_DIR/usr/sbin/proftpd" ] || [ ! -f "$FTPD_DIR/usr/lib/proftpd/mod_tls.so" ] ||
    [ ! -x "$FTPD_DIR/usr/sbin/pure-ftpd" ] || [ ! -x "$FTPD_DIR/usr/bin/pure-pw" ]
}

[ ${#missing[@]} -eq 0 ] && ! ftpd_missing && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Fehlende Pakete: ${missing[*]}" >&2
  echo "Bitte als root ausführen (oder die Pakete selbst installieren)." >&2
  exit 1
fi

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")

# Add <codename>-backports next to the machine's own Debian archive entry,
# reusing whatever mirror the machine is already configured for.
add_backports() {
  local target=/etc/apt/sources.list.d/morvendo-backports.sources
  if grep -rqs -- "${codename}-backports" /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null; then
    return 0
  fi
  local uri="" keyring=""
  # deb822 format
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    uri=$(awk -v cn="$codename" '
      BEGIN { RS=""; FS="\n" }
      {
        u=""; s=""; c=""
        for (i=1;i<=NF;i++) {
          if ($i ~ /^URIs:/)   { sub(/^URIs:[ \t]*/,"",$i); u=$i }
          if ($i ~ /^Suites:/) { sub(/^Suites:[ \t]*/,"",$i); s=" " $i " " }
        }
        if (u != "" && index(s, " " cn " ") > 0 && u !~ /security/) { split(u,a," "); print a[1]; exit }
      }' "$f")
    if [ -n "$uri" ]; then
      keyring=$(awk -v u="$uri" 'BEGIN{RS="";FS="\n"} index($0,u)>0 { for(i=1;i<=NF;i++) if ($i ~ /^Signed-By:/) { sub(/^Signed-By:[ \t]*/,"",$i); print $i; exit } }' "$f")
      break
    fi
  done
  # one-line format
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk -v cn="$codename" '$1=="deb" && $0 !~ /security/ { for(i=2;i<=NF;i++) if ($i==cn) { u=$(i-1); print u; exit } }' /etc/apt/sources.list | sed 's/^\[.*\]$//')
  fi
  if [ -z "$uri" ]; then
    echo "Kein Debian-Archiv in den apt-Quellen gefunden; ${codename}-backports kann nicht hinzugefügt werden." >&2
    exit 1
  fi
  {
    echo "Types: deb"
    echo "URIs: $uri"
    echo "Suites: ${codename}-backports"
    echo "Components: main"
    [ -n "$keyring" ] && echo "Signed-By: $keyring"
  } > "$target"
}

add_backports
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${PACKAGES[@]}"
apt-get install -y -q --no-install-recommends -t "${codename}-backports" "${BACKPORT_PACKAGES[@]}"

if ftpd_missing; then
  tmp=$(mktemp -d)
  (cd "$tmp" && apt-get download -q "${FTPD_PACKAGES[@]}")
  libs=()
  for deb in "$tmp"/*.deb; do
    for dep in $(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//' | tr -d ' '); do
      case "$dep" in lib*) libs+=("$dep") ;; esac
    done
  done
  apt-get install -y -q --no-install-recommends "${libs[@]}"
  rm -rf "$FTPD_DIR.neu"
  mkdir -p "$FTPD_DIR.neu"
  for deb in "$tmp"/*.deb; do
    dpkg-deb -x "$deb" "$FTPD_DIR.neu"
  done
  rm -rf "$FTPD_DIR" "$tmp"
  mv "$FTPD_DIR.neu" "$FTPD_DIR"
fi
