// Train incidents: breakdowns, crashes and robberies.
#pragma once

struct Train;

// Rolls for an incident after a movement step.
void TrainIncidentRoll(Train* train);
