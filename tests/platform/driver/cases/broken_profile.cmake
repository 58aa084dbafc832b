# A profile with a syntax error is reported and skipped; the others still count.
set(PROFILE_INSTALL "compress=1\n")
set(PROFILE_PREFS "nosound=1\nbroken\n")
set(EXPECT_STDOUT "compress=1\n")
set(EXPECT_STDERR "Parse error in @HOME@/.jorv/cdv_demo/userprofile.txt on line 2: end of line before rvalue\n")
