#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own.
#
# The layer order is the order of the vantrel_module() calls in the root
# CMakeLists.txt, lowest first: a file in one module's folder may include
# headers of its own module and of the modules listed before it. Besides:
#   comserver/...         may include comserver/ and platform/ headers only;
#   tools/, fuzz/, bench/ may include anything and are not checked.
# A file under mt/ or platform/ outside every module folder, or an include of
# such a path, is an error too, so that a new folder gets its place in the
# order before it is used.
#
# Usage: tools/check_layers.sh [source root]   (default: the repository root)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

# "rank folder" lines, lowest layer first.
layers="$(sed -n 's/^[[:space:]]*vantrel_module([[:space:]]*[A-Za-z0-9_]*[[:space:]]\{1,\}\([^[:space:])]*\).*/\1/p' \
          CMakeLists.txt | awk '{ print NR, $0 }')"
if [[ -z "$layers" ]]; then
    echo "check_layers: no vantrel_module() calls found in $root/CMakeLists.txt" >&2
    exit 2
fi

dirs=()
for d in mt platform comserver; do
    [[ -d "$d" ]] && dirs+=("$d")
done
[[ ${#dirs[@]} -eq 0 ]] && exit 0

find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 |
    sort -z |
    xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' /dev/null |
    awk -v layers="$layers" '
    BEGIN {
        n = split(layers, lines, "\n")
        for (i = 1; i <= n; i++) {
            split(lines[i], f, " ")
            rank[f[2]] = f[1] + 0
        }
        bad = 0
    }
    # The layer of a path: the rank of the longest module folder that holds it,
    # "comserver", "other" (outside mt/, platform/ and comserver/) or "" (a
    # project folder without a layer).
    function layer_of(path,    d, best, bestlen) {
        if (path ~ /^comserver\//) return "comserver"
        if (path !~ /^(mt|platform)\//) return "other"
        best = ""; bestlen = 0
        for (d in rank) {
            if (index(path, d "/") == 1 && length(d) > bestlen) {
                best = rank[d]; bestlen = length(d)
            }
        }
        return best
    }
    function name_of(r,    d) {
        for (d in rank) if (rank[d] == r) return d
        return r
    }
    {
        # file:line:#include "path"
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        inc = rest; sub(/^[^:]*:[^"<]*["<]/, "", inc); sub(/[">].*/, "", inc)
        if (inc !~ /\//) next              # a header beside the file
        from = layer_of(file)
        to = layer_of(inc)
        if (to == "other") next            # system and third-party headers
        where = file ":" line ": "
        if (from == "") {
            print where "folder has no layer in CMakeLists.txt"; bad = 1; next
        }
        if (to == "") {
            print where "includes " inc ", whose folder has no layer in CMakeLists.txt"; bad = 1
        } else if (from == "comserver") {
            if (to != "comserver" && index(inc, "platform/") != 1) {
                print where "comserver code includes " inc " (only comserver/ and platform/)"; bad = 1
            }
        } else if (to == "comserver") {
            print where "includes " inc " from the engine side"; bad = 1
        } else if (to > from) {
            print where "includes " inc " of the higher layer " name_of(to) \
                  " (file is in " name_of(from) ")"; bad = 1
        }
    }
    END { exit bad }'
