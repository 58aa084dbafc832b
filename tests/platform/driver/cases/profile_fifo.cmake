# A FIFO in place of the user's profile is refused at once, naming it; the
# other profiles still count.
set(PROFILE_INSTALL "compress=1\n")
set(PROFILE_PREFS_FIFO TRUE)
set(EXPECT_STDOUT "compress=1\n")
set(EXPECT_STDERR "INI file @HOME@/.jorv/cdv_demo/userprofile.txt is not a regular file\n")
