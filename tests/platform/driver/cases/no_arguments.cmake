# With no arguments and no profiles nothing is set.
