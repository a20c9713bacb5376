#!/usr/bin/env bash
# Checks every quoted #include of the project's native sources against the layer table
# (scripts/include-layers.conf) and lists each include that runs against it as file:line -> header.
# Headers under tests/, benchmarks/ or a TestSupport/ folder are test support: only tests,
# benchmarks and tools include them.
#     check-include-layers.sh [SOURCE_DIR]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

table="scripts/include-layers.conf"

find Runtime Platform Classes Plugins Tools Scripting -type f \
     \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.c' -o -name '*.cpp' -o -name '*.cc' -o -name '*.mm' \) \
  | LC_ALL=C sort \
  | awk -v table="$table" '
# The layer a project path belongs to ("" for a path outside the layered folders). A folder one
# level deeper (Runtime/Navigation/Core) is a layer of its own when the table has a line for it.
function layer_of(path,   n, part) {
    n = split(path, part, "/")
    if ((part[1] == "Runtime" || part[1] == "Platform" || part[1] == "Tools") && n >= 4 &&
        ((part[1] "/" part[2] "/" part[3]) in known))
        return part[1] "/" part[2] "/" part[3]
    if ((part[1] == "Runtime" || part[1] == "Platform" || part[1] == "Tools") && n >= 3)
        return part[1] "/" part[2]
    if ((part[1] == "Classes" || part[1] == "Plugins" || part[1] == "Scripting") && n >= 2)
        return part[1]
    return ""
}
function is_test_path(path) {
    return path ~ /\/(tests|benchmarks|TestSupport)\//
}
function pattern_matches(pattern, target) {
    if (pattern == "*")
        return 1
    if (pattern ~ /\/\*$/)
        return index(target, substr(pattern, 1, length(pattern) - 1)) == 1
    return pattern == target
}
function list_allows(list, target,   n, item, i) {
    n = split(list, item, " ")
    for (i = 1; i <= n; ++i)
        if (pattern_matches(item[i], target))
            return 1
    return 0
}
function trim(text) {
    sub(/^[ \t]+/, "", text)
    sub(/[ \t\r]+$/, "", text)
    return text
}
BEGIN {
    while ((getline line < table) > 0) {
        line = trim(line)
        if (line == "" || line ~ /^#/)
            continue
        colon = index(line, ":")
        if (colon == 0) {
            printf "%s: line without \":\": %s\n", table, line
            bad_table = 1
            continue
        }
        key = trim(substr(line, 1, colon - 1))
        deps = trim(substr(line, colon + 1))
        if (key ~ / tests$/) {
            sub(/ tests$/, "", key)
            test_rule[key] = deps
        } else {
            rule[key] = deps
            known[key] = 1
        }
    }
}
{
    file = $0
    from = layer_of(file)
    if (from == "")
        next
    test_file = is_test_path(file)
    number = 0
    while ((getline text < file) > 0) {
        ++number
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/)
            continue
        header = text
        sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", header)
        sub(/".*$/, "", header)
        to = layer_of(header)
        if (to == "")
            continue  # beside the including file
        reason = ""
        if (!(from in known)) {
            if (!(from in reported_unknown)) {
                violation[++failures] = sprintf("%s: no rule for layer %s", file, from)
                reported_unknown[from] = 1
            }
            continue
        } else if (is_test_path(header) && !test_file && from !~ /^Tools\//)
            reason = "test support in a non-test source"
        else if (to != from && !list_allows(rule[from], to) &&
                 !(test_file && (list_allows(test_rule[from], to) || list_allows(test_rule["*"], to))))
            reason = from " may not include " to
        if (reason == "")
            continue
        violation[++failures] = sprintf("%s:%d -> %s   (%s)", file, number, header, reason)
    }
    close(file)
}
END {
    if (failures > 0 || bad_table) {
        printf "Includes against the layering (%s):\n", table
        for (i = 1; i <= failures; ++i)
            printf "  %s\n", violation[i]
        exit 1
    }
    print "Every include follows the layering."
}'
