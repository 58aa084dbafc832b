// Applying one effect code of a firing event to the entities of one
// combination of its scope.
#pragma once
#include <cstdint>
#include <string>

// One combination of a firing: the entities, the condition's value, and what
// the effects learn on the way.
struct EffectContext {
  uint32_t player;
  uint32_t company;
  uint32_t territory;
  int32_t value;  // the condition's value (parameter -100)
  const std::string* message;
  bool* messageShown;    // a message was shown in this firing
  // This combination's message was a question the player answered: it told
  // of no end, so an end its answer leads to still takes the end text.
  bool messageAsked;
  bool modifierApplied;  // a code of the modifier family was added
  bool liquidated;       // the company left play (code 189)
  bool retired;          // the player left play (code 190)
};

// The player an end-of-scenario effect is for: the player in scope, the
// company's chairman, the only player in play, or the current player of a
// game with one network player; 0 when none.
uint32_t EventEndPlayer(uint32_t player, uint32_t company);
// Applies code with a parameter other than 0.
void EventApplyEffect(EffectContext* ctx, int code, int8_t parameter);
// Codes that add to a modifier table.
bool EventEffectIsModifier(int code);
