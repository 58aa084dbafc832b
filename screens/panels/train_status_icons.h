// The status icons of a train, drawn leftwards from (x, y): the side panel
// and the train screens' rows draw them.
#pragma once

struct Train;

// Least form: draws nothing yet; the side panel's icons ("mwmisc.imb") come
// with the side panel's train page.
void DrawTrainStatusIcons(Train* train, int x, int y);
