#pragma once
// The program-wide state of every subsystem.

// Puts every subsystem's program-wide state back to a fresh start, as before
// every test and as a restart of the program within a test does. The program
// folder and its files stay.
void ResetProgramState();
