set(ARGS -w -f)
set(EXPECT_STDOUT "fullscreen=1\n")
