#!/bin/sh
# Runs quorvane-cli ($1) with the remaining arguments for help2man. help2man
# sets indented lines that begin with "$ " one to a line in a fixed-width font,
# where it would otherwise fill the help's indented command lines into one
# paragraph.
set -e
program="$1"
shift
"$program" "$@" | sed 's/^\( \{1,\}\)\(quorvane-cli \)/\1$ \2/'
