#include "economy/votes/votes.h"

// Each vote command is ignored until shareholder votes are built.
void VoteRequestReceived(const GameCommand* command) { (void)command; }
void VoteCast(const GameCommand* command) { (void)command; }
void MergerOfferReceived(const GameCommand* command) { (void)command; }
void MergerVoteCast(const GameCommand* command) { (void)command; }
