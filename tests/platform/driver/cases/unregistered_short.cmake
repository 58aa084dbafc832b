set(ARGS -s -x)
set(EXPECT_EXIT 2)
set(EXPECT_STDERR "Unknown option: -x\n@USAGE@")
