// Small helpers the train screens share.
#pragma once
#include <cstdint>

struct Train;
struct Window;

// A live, undeleted train of the local company (null otherwise): the only
// trains the screens send commands for.
Train* LiveTrainOf(uint32_t id);
// The detail screen's train (the selected train while it is the local
// company's), or null.
Train* ShownTrain();
// A picture control with an image frame, a status text and an information
// kind; returns the image's width (0 without one).
int AddTrainPicture(Window* w, uint32_t id, int x, int y, const char* set, int frame, const char* status,
                    uint16_t infoKind, uint16_t infoId, uint32_t layers);
// Plays a sound of the table by its file name.
void TrainScreenSound(const char* name);
void TrainOkBox(int32_t text);
