#pragma once
// Which Action children of the canvas menu are its enter and exit actions.

// Sets MenuEnterActionID and MenuExitActionID (MenusState) to the objectIDs of the
// Action children of the menu CurrentMenuID whose objectID equals the menu's
// enterAction, else its exitAction; both empty when the menu has none or is missing.
void LoadActionsFromMenu();
