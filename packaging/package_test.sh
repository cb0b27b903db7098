#!/usr/bin/env bash
# Installs the Debian package given as $1 on this machine, checks that what it
# installs works from the installed paths, and removes it again. The last line
# says whether every check passed.
set -euo pipefail

package_file="$1"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
scratch="$(mktemp -d)"
installed=false

finish() {
    local status=$?
    if $installed; then
        $sudo apt-get remove -y quorvane >/dev/null || status=1
    fi
    rm -rf "$scratch"
    if [ "$status" -eq 0 ]; then
        echo "package-test: PASSED ($(basename "$package_file"))"
    else
        echo "package-test: FAILED ($(basename "$package_file"))" >&2
    fi
    exit "$status"
}
trap finish EXIT

fail() {
    echo "package-test: $*" >&2
    exit 1
}

check_lintian() {
    echo "== lintian"
    lintian --fail-on error "$package_file"
}

install_package() {
    echo "== install"
    installed=true
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "$(realpath "$package_file")"
}

check_version() {
    echo "== quorvane-cli --version"
    # Its first line names the version; lines after it may describe the build.
    local expected version_text actual
    expected="quorvane-cli $(dpkg-deb --field "$package_file" Version)"
    version_text="$(/usr/bin/quorvane-cli --version)"
    actual="${version_text%%$'\n'*}"
    [ "$actual" = "$expected" ] || fail "--version printed \"$actual\", expected \"$expected\""
}

check_round_trip() {
    echo "== encrypt and decrypt with the installed quorvane-cli"
    head -c 100003 /dev/urandom >"$scratch/plain.bin"
    printf 'una frase de paso bastante larga\n' >"$scratch/phrase"
    /usr/bin/quorvane-cli -q -e --passphrase-file "$scratch/phrase" \
        -o "$scratch/encrypted.bin" "$scratch/plain.bin"
    /usr/bin/quorvane-cli -q -d -c rijndael-cbc --passphrase-file "$scratch/phrase" \
        -o "$scratch/decrypted.bin" "$scratch/encrypted.bin"
    cmp "$scratch/plain.bin" "$scratch/decrypted.bin" || fail "the round trip changed the file"
    ! cmp -s "$scratch/plain.bin" "$scratch/encrypted.bin" || fail "encryption left the file as it was"
}

# The window counts as started when it is still running after a second.
check_window_starts() {
    echo "== the installed window, offscreen"
    QT_QPA_PLATFORM=offscreen /usr/bin/quorvane &
    local window=$!
    sleep 1
    if ! kill -0 "$window" 2>/dev/null; then
        wait "$window" || true
        fail "quorvane exited within a second of its start"
    fi
    kill "$window"
    wait "$window" || true
}

check_desktop_entry() {
    echo "== desktop-file-validate"
    desktop-file-validate /usr/share/applications/quorvane.desktop
}

check_manual_pages() {
    local page warnings
    for page in /usr/share/man/man1/quorvane.1.gz /usr/share/man/man1/quorvane-cli.1.gz; do
        echo "== man -l $page"
        warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || fail "man failed on $page"
        [ -z "$warnings" ] || fail "man warns on $page: $warnings"
    done
}

check_completion() {
    echo "== bash completion of -c"
    local offered
    offered="$(bash -c '
        source /usr/share/bash-completion/bash_completion
        source /usr/share/bash-completion/completions/quorvane-cli
        COMP_WORDS=(quorvane-cli -e -c ""); COMP_CWORD=3
        COMP_LINE="quorvane-cli -e -c "; COMP_POINT=${#COMP_LINE}
        _quorvane_cli
        echo "${COMPREPLY[*]}"')"
    [ "$offered" = "blowfish blowfish-cbc des des-cbc 3des 3des-cbc rijndael rijndael-cbc auto" ] \
        || fail "completion after -c offered \"$offered\""
}

check_lintian
install_package
check_version
check_round_trip
check_window_starts
check_desktop_entry
check_manual_pages
check_completion
