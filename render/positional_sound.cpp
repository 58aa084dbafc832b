// No main view exists yet, so every sound on the map is out of hearing: the
// volume is 0 until map views keep their centre and zoom.
#include "render/positional_sound.h"

int32_t GetSoundVolumeAt(int32_t, int32_t) { return 0; }
