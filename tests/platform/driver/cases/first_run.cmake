set(FIRST_RUN TRUE)
set(EXPECT_STDOUT "Creating Jorv preferences directory: @HOME@/.jorv/\nCreating cdv_demo preferences directory: @HOME@/.jorv/cdv_demo\n")
set(EXPECT_SECOND_STDOUT "")
