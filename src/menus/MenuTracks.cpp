#include "menus/MenuTracks.h"

void LoadMediaTracsFromMenuTracs(Form1&) {}
