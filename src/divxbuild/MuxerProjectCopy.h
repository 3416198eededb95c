#pragma once
// The second stage of "Create DivX": the copy of the project that the final
// muxer run reads, in the work folder under the project's file name, without the
// editor data and with every menu source pointing at the menu file that the
// overlay stage makes for it. A ".jpg" menu source is first made into a menu
// video in the work folder, which the overlay stage muxes.

class Form1;

// Writes the copy and gives every menu source its own location back, whatever
// happens; false after telling the user when a picture cannot be made into a
// video or the copy cannot be written. Does nothing while no project has been
// opened or created in this run.
bool ReplaceAviNamesForOverlaysSaveAndReverse(Form1& form);
