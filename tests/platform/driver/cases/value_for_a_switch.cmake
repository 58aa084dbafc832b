# A known option that takes no argument, given one: said as such, not as an
# unknown letter.
set(ARGS --nosound=1)
set(EXPECT_EXIT 2)
set(EXPECT_STDERR "Option --nosound takes no argument: --nosound=1\n@USAGE@")
