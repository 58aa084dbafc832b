// Names of the files the engine reads beside the packs, written once for the
// readers and the data generator.
#pragma once

// The start-up picture and the window icon, in the data directory.
inline constexpr const char* kSplashFileName = "splash.bmp";
inline constexpr const char* kWindowIconFileName = "icon.bmp";
// Movies: "anim/" and the movie's name with ".mjpg".
inline constexpr const char* kMovieFileFormat = "anim/%s.mjpg";
// The movie whose presence on a drive marks the game disc.
inline constexpr const char* kDiscMovieName = "cve06";
// The credits roll: plain text, its pages cut at "[pagebreak]".
inline constexpr const char* kCreditsFileName = "credits2.lng";
