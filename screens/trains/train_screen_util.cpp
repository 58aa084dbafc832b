/*
 * Finds which train the screens may act on, builds their picture controls, and plays sounds and
 * shows notices for them. A train passes only while it is live, undeleted and owned by the current
 * company, so the selected id is tested again on each call and a stale selection yields null.
 * Pictures are laid out by their callers from the returned image width.
 */
#include "screens/trains/train_screen_util.h"

#include <strings.h>

#include <cstring>

#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "screens/dialogs/message_box.h"
#include "sim/trains/train.h"
#include "ui/controls/picture.h"
#include "ui/windows/window.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"

Train* LiveTrainOf(uint32_t id) {
  if (!id || !TrainIsLive(id) || g_CurrentCompanyId <= 0) return nullptr;
  Train* t = GetTrain(id);
  return !t->deleted && t->owner == static_cast<uint32_t>(g_CurrentCompanyId) ? t : nullptr;
}

Train* ShownTrain() { return g_SelectedTrainId > 0 ? LiveTrainOf(static_cast<uint32_t>(g_SelectedTrainId)) : nullptr; }

int AddTrainPicture(Window* w, uint32_t id, int x, int y, const char* set, int frame, const char* status,
                    uint16_t infoKind, uint16_t infoId, uint32_t layers) {
  if (!w) return 0;
  PictureDesc d{};
  d.id = static_cast<uint16_t>(id);
  d.type = kControlPicture;
  d.layer = 5;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.imageColour = kImageColourNone;
  d.style = kStyleNoDragHandle;
  d.imageName = const_cast<char*>(set);
  d.frame = static_cast<int16_t>(frame);
  d.layers = layers;
  d.infoKind = infoKind;
  d.infoId = infoId;
  if (status && status[0]) d.statusText = const_cast<char*>(status);
  Picture* p = PictureCreate(nullptr, &d);
  if (!p) return 0;
  WindowAddControl(w, p);
  p->FitToImage();
  // The picture has been added by now even when the frame is -1 or the set did not load; only the
  // returned width falls to 0.
  Image* image = p->imageSet && frame >= 0 ? ImageListGet(p->imageSet, static_cast<uint32_t>(frame)) : nullptr;
  return image ? ImageWidth(image, 0) : 0;
}

void TrainScreenSound(const char* name) {
  // The first entry whose name matches without regard to case is played; an unknown name plays
  // nothing.
  for (const SoundDesc& d : g_SoundDescs)
    if (d.name[0] && strncasecmp(d.name, name, sizeof d.name) == 0) {
      SfxPlay(&d, 0, 100, -1, 0);
      return;
    }
}

void TrainOkBox(int32_t text) { ShowMessageBox(GetText(text), 1); }
