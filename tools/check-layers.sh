#!/usr/bin/env bash
# Checks that every include of a folder of src/ points down: into the folder
# itself, into a folder whose library it links (CMakeLists.txt,
# provana_library), directly or through those libraries, or to a header at
# the top of src/. Prints each include that points elsewhere and exits with 1;
# prints nothing and exits with 0 when every include points down.
# Usage: tools/check-layers.sh [REPOSITORY]   (the repository's top folder)
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

# The libraries each folder links, from lines such as
#   provana_library(laws conditions model)
declare -A links
while read -r name deps; do
  links[$name]=$deps
done < <(sed -n 's/^provana_library(\([^)]*\)).*/\1/p' CMakeLists.txt)

# The folders a folder may include: itself and every library it reaches.
reach() {
  local -A seen=()
  local todo=("$1") f d
  while ((${#todo[@]})); do
    f=${todo[-1]}; unset 'todo[-1]'
    [[ -n ${seen[$f]:-} ]] && continue
    seen[$f]=1
    for d in ${links[$f]:-}; do [[ -n ${links[$d]+x} ]] && todo+=("$d"); done
  done
  echo "${!seen[@]}"
}

status=0
for folder in src/*/; do
  folder=${folder#src/}; folder=${folder%/}
  if [[ -z ${links[$folder]+x} ]]; then
    echo "src/$folder/ is no library of CMakeLists.txt"; status=1; continue
  fi
  allowed=" $(reach "$folder") "
  while IFS=: read -r file line include; do
    # A header at the top of src/ names no folder.
    [[ $include =~ ^#include\ \"([^\"/]+)/ ]] || continue
    target=${BASH_REMATCH[1]}
    if [[ $allowed != *" $target "* ]]; then
      echo "$file:$line: $folder/ includes $target/, which it does not link: $include"
      status=1
    fi
  done < <(grep -n '^#include "' src/"$folder"/*.h src/"$folder"/*.cpp 2>/dev/null || true)
done
exit $status
