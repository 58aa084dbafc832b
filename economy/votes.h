// Shareholder votes on a chairmanship bid or a merger offer, run from their
// game commands on every peer.
#pragma once

struct GameCommand;

void VoteRequestReceived(const GameCommand* command);
void VoteCast(const GameCommand* command);
void MergerOfferReceived(const GameCommand* command);
void MergerVoteCast(const GameCommand* command);
