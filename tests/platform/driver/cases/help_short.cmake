set(ARGS -h)
set(EXPECT_STDOUT "@USAGE@")
