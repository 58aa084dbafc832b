set(ARGS -help)
set(EXPECT_STDOUT "@USAGE@")
