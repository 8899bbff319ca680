# Shared by scripts/play, scripts/test and .ci/run: make sure the Debian packages are there.
# Usage: . scripts/deps.sh; need_packages pkg...

need_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq || true
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || {
            echo "apt-get install failed for: ${missing[*]}" >&2
            return 1
        }
    else
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libepoxy-dev libbullet-dev libglm-dev
    libstb-dev nlohmann-json3-dev libcli11-dev fonts-dejavu-core libgtest-dev libbenchmark-dev)
# What the tests need beyond the build: a real .NET BinaryFormatter to check the save file
# against, Mesa's software OpenGL for the off-screen pictures, and SoX to measure the sound.
TEST_PACKAGES=(mono-mcs mono-runtime libmono-corlib4.5-cil libgl1-mesa-dri libegl1 libegl-mesa0 libgles2 xvfb xauth sox)

configure_and_build() {
    # configure_and_build BUILD_DIR [cmake args...]
    local dir=$1
    shift
    local gen=()
    command -v ninja >/dev/null && gen=(-G Ninja)
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S . -B "$dir" "${gen[@]}" "$@" || return 1
    else
        cmake -S . -B "$dir" "$@" >/dev/null || return 1
    fi
    cmake --build "$dir" -j "$(nproc)"
}
