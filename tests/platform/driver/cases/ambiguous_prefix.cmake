# "no" starts both nosound and nocdrom.
set(ARGS -no)
set(EXPECT_EXIT 2)
set(EXPECT_STDERR "Unknown option: -no\n@USAGE@")
