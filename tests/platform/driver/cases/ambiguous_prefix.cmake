# "no" starts both nosound and nocdrom: both are named.
set(ARGS -no)
set(EXPECT_EXIT 2)
set(EXPECT_STDERR "Ambiguous option: -no could be --nosound, --nocdrom\n@USAGE@")
