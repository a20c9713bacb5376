# The map level's joined description as a plain level: the same objects without scripts (no
# MonoBehaviour or MonoScript objects, no script components), as the file "level0".
/^file "/ { keep = ($0 ~ /"level2"/); if (keep) print "file \"level0\""; next }
!keep { next }
/^ *#/ { next }
/^  object [0-9]+ / { drop = ($3 == "MonoBehaviour" || $3 == "MonoScript") }
drop { next }
/m_Component = / {
  gsub(/, \{first: 114, second: ref\([0-9]+\)\}/, "")
  gsub(/\{first: 114, second: ref\([0-9]+\)\}, /, "")
}
{ print }
