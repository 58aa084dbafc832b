/*
 * Gives three refused connection kinds one shared sentence and adds the session search's status
 * line.
 */
#include "tools/lib/kit_transport_texts.h"

std::vector<LngEntry> KitTransportTexts() {
  static const char kNotHere[] = "This kind of connection is not available. Please choose the local network.";
  return {
      {372, kNotHere},
      {382, kNotHere},
      {383, kNotHere},
      {456, "Looking for network games..."},
  };
}
