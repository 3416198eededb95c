#!/usr/bin/env bash
# Seeds of the project reader, made into the folder given: a project whose
# elements nest as deep as a file may, and one a level deeper, which is refused.
set -euo pipefail
out=$1
limit=$(sed -n 's/^inline constexpr int kXmlDepthLimit = \([0-9]*\);$/\1/p' "$(dirname "$0")/../src/platform/xml.h")
# A project nested $1 deep, the root counted.
nested() {
  printf '<RidUZazadOdorezi>'
  for ((level = 2; level < $1; level++)); do printf '<a>'; done
  printf '<a/>'
  for ((level = 2; level < $1; level++)); do printf '</a>'; done
  printf '</RidUZazadOdorezi>'
}
nested "$limit" >"$out/nested-to-the-limit.xml"
nested $((limit + 1)) >"$out/nested-past-the-limit.xml"
