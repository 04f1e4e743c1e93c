#!/usr/bin/env bash
# Each layer library needs only symbols of its own or of the layers it uses:
# lld takes an archive's symbols from wherever they are, so a symbol that a
# lower layer needs and only a higher layer defines links in the programs but
# breaks the layering. Arguments: <layer>=<archive>=<used layer>,<used layer>...
set -euo pipefail
nm_bin="${NM:-nm}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

declare -A archive used
layers=()
for arg in "$@"; do
  IFS='=' read -r layer file uses <<<"$arg"
  layers+=("$layer")
  archive[$layer]="$file"
  used[$layer]="$uses"
  "$nm_bin" -g -P --defined-only "$file" 2>/dev/null | awk 'NF >= 2 && $1 !~ /:$/ {print $1}' | sort -u >"$work/$layer.defined"
  "$nm_bin" -g -P -u "$file" 2>/dev/null | awk 'NF >= 2 && $1 !~ /:$/ {print $1}' | sort -u >"$work/$layer.undefined"
done

bad=0
for layer in "${layers[@]}"; do
  # What the layer itself and the layers it uses define.
  own=("$work/$layer.defined")
  for u in ${used[$layer]//,/ }; do
    own+=("$work/$u.defined")
  done
  sort -u "${own[@]}" >"$work/$layer.reach"
  comm -23 "$work/$layer.undefined" "$work/$layer.reach" >"$work/$layer.open"
  for other in "${layers[@]}"; do
    [ "$other" = "$layer" ] && continue
    case ",${used[$layer]}," in *",$other,"*) continue ;; esac
    comm -12 "$work/$layer.open" "$work/$other.defined" >"$work/hits"
    if [ -s "$work/hits" ]; then
      n=$(wc -l <"$work/hits")
      echo "layer $layer needs $n symbol(s) defined only in layer $other, e.g.:" >&2
      head -5 "$work/hits" | c++filt | sed 's/^/  /' >&2
      bad=$((bad + 1))
    fi
  done
  echo "layer $layer: $(wc -l <"$work/$layer.undefined") undefined symbols checked"
done
[ "$bad" -eq 0 ]
