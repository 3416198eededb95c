#pragma once
// Emptying the menu canvas for another project.

class Form1;

// Unloads every button and overlay above the templates, hides the selection
// frame and resets the canvas state (the menu, the selection, the working
// lists, the background's nodes), keeping what outlives a project (the menu
// colours, the overlay menus' check mark, a copied size, the movie's state), and empties the menu's enter and exit action IDs.
void ResetCanvas(Form1& form);
