/*
 * Defines the table of image-set pointers, which all start out null.
 */
#include "world/rotation_images.h"

ImageList* GroundFeatureImageSets[4][14];
