set(ARGS --bogus)
set(EXPECT_EXIT 2)
set(EXPECT_STDERR "Unknown option: --bogus\n@USAGE@")
