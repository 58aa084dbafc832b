// Image sets loaded per view rotation while some map view shows it.
#pragma once

struct ImageList;

// The ground-feature sets (trees, scrub, city ground) of each rotation; the
// first of every rotation is never loaded.
extern ImageList* GroundFeatureImageSets[4][14];
