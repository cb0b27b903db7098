#!/bin/sh
# Runs quorvane-cli ($1) with the remaining arguments for help2man.
# --version: only the first line, the version; the lines after it name the
# cipher paths of the processor that builds, not of the reader's.
# --help: help2man sets indented lines that begin with "$ " one to a line in a
# fixed-width font, where it would otherwise fill the help's indented command
# lines into one paragraph.
set -e
program="$1"
shift
case "$1" in
    --version) "$program" "$@" | sed -n 1p ;;
    *) "$program" "$@" | sed 's/^\( \{1,\}\)\(quorvane-cli \)/\1$ \2/' ;;
esac
