# A home directory in which nothing can be made: the program says so on
# standard error and runs on.
set(FIRST_RUN TRUE)
set(HOME_UNDER_FILE TRUE)
set(EXPECT_STDOUT "Creating Jorv preferences directory: @HOME@/.jorv/\nCreating cdv_demo preferences directory: @HOME@/.jorv/cdv_demo\n")
set(EXPECT_STDERR "Cannot create the preferences directory @HOME@/.jorv/: Not a directory\nCannot create the preferences directory @HOME@/.jorv/cdv_demo: Not a directory\n")
