# Keeps CTest's report lines within the terminal: the dots that pad the test
# names go, and a name too long for the width loses its beginning (shown as
# "..."). Every other line (a failing test's output, the summary) passes
# unchanged. Set width with -v width=N.
function fit(head, name, tail,    room) {
  if (length(head) + length(name) + length(tail) <= width) return head name tail
  room = width - length(head) - length(tail) - 3
  if (room < 12) room = 12
  return head "..." substr(name, length(name) - room + 1) tail
}
{
  if (match($0, /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /)) {
    head = substr($0, 1, RLENGTH)
    rest = substr($0, RLENGTH + 1)
    # A name may hold spaces (a parameterised test's "# GetParam() = ..."):
    # it ends where the padding dots or the status begin.
    if (match(rest, / +\.* *(Passed|\*\*\*|Failed|Not Run)/)) {
      name = substr(rest, 1, RSTART - 1)
      tail = substr(rest, RSTART)
      sub(/^ *\.* */, " ", tail)
      print fit(head, name, tail)
      fflush()
      next
    }
  } else if (match($0, /^ *Start +[0-9]+: /)) {
    print fit(substr($0, 1, RLENGTH), substr($0, RLENGTH + 1), "")
    fflush()
    next
  }
  print
  fflush()
}
