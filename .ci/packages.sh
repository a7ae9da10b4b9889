# Installs every Debian package the build, the program and the tests need,
# when one is missing. Sourced by ./run and ./test.
QUARV_PACKAGES="g++ cmake make pkg-config libsdl2-dev libpng-dev libgtest-dev googletest libbenchmark-dev freedoom xvfb xauth"

quarv_install_packages() {
  local missing=""
  for p in $QUARV_PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  if [ -n "$missing" ]; then
    echo "Installing:$missing" >&2
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >&2
  fi
}
