#!/bin/sh
# strip as Debian's packaging strips programs and libraries: the symbols, and the .comment and
# .note sections, which nothing reads at run time.
exec strip --remove-section=.comment --remove-section=.note "$@"
