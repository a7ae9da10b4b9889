# Installs every Debian package the build, the program and the tests need,
# when one is missing. Sourced by ./run and ./test.
QUARV_PACKAGES="g++ cmake make pkg-config libsdl2-dev libpng-dev libedit-dev libgtest-dev googletest libbenchmark-dev freedoom xvfb xauth xdotool tmux chocolate-doom zdbsp"

# The number of parallel build and test jobs: QUARV_JOBS, else the number of
# processors but at most 6.
quarv_jobs() {
  if [ -n "${QUARV_JOBS:-}" ]; then
    echo "$QUARV_JOBS"
    return
  fi
  local n
  n="$(nproc 2>/dev/null || echo 2)"
  [ "$n" -gt 6 ] && n=6
  echo "$n"
}

quarv_install_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "This needs a Debian-based system (dpkg and apt-get) to install: $QUARV_PACKAGES" >&2
    return 1
  fi
  local missing="" p
  for p in $QUARV_PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing" >&2
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages:$missing; run as root or install sudo." >&2
      return 1
    fi
    sudo="sudo"
  fi
  $sudo apt-get update -qq >&2 || return 1
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >&2 || return 1
}
