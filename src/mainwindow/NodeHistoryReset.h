#pragma once
// Emptying the node history for another project. Stand-in until the node
// history is built: only disables its two commands.

class Form1;

// Forgets the visited nodes and the position among them; disables
// mnuPreviusNode and mnuNextNode.
void ResetNodeHistory(Form1& form);
