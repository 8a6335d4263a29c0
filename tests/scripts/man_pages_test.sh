#!/usr/bin/env bash
# The manual pages render without a troff warning, in the C locale (ASCII, as `LC_ALL=C man -l`
# renders them: decoded by preconv, the accents taken down to ASCII by tty-char) and in UTF-8
# with every warning on.
set -euo pipefail
status=0
for page in "$@"; do
  troff=$(zcat "$page" | preconv -e UTF-8)
  ascii=$(LC_ALL=C groff -mtty-char -man -Tascii -z <<<"$troff" 2>&1)
  utf8=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z <<<"$troff" 2>&1)
  if [ -n "$ascii$utf8" ]; then
    echo "$page:"; echo "$ascii"; echo "$utf8"; status=1
  fi
  # The ASCII rendering stands "..." for "…" rather than dropping it.
  if zcat "$page" | grep -q '…' &&
     ! LC_ALL=C groff -mtty-char -man -Tascii <<<"$troff" 2>/dev/null | grep -q '\.\.\.'; then
    echo "$page: no \"...\" for \"…\" in ASCII"; status=1
  fi
done
exit $status
