set(PROFILE_PREFS "compress=0\n")
set(ARGS -z)
set(EXPECT_STDOUT "compress=1\n")
