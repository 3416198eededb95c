#pragma once
// Emptying the node history for another project.

class Form1;

// Forgets the visited nodes, the position among them and the element of the
// property pane; disables mnuPreviusNode and mnuNextNode.
void ResetNodeHistory(Form1& form);
