set(ARGS --fullscreen --windowed)
set(EXPECT_STDOUT "windowed=1\n")
