# Home, then installation, then preferences, then the command line.
set(PROFILE_HOME "a=home\nb=home\nc=home\nfullscreen=1\nnosound=0\n")
set(PROFILE_INSTALL "b=install\nc=install\n[Section]\nd=not loaded\n")
set(PROFILE_PREFS "; the user's own\nc=prefs\n")
set(ARGS map.gam -w -s)
set(EXPECT_STDOUT "a=home\nb=install\nc=prefs\nnosound=1\nwindowed=1\n")
