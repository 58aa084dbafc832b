#include "net/chat.h"

int32_t ChatStateWords[6];
