set(ARGS -s -v -w)
set(EXPECT_STDOUT_MATCHES "^Cindervale 1\\.54c Demo\nBuilt with glibc-[0-9]+\\.[0-9]+ on @ARCH@\n$")
