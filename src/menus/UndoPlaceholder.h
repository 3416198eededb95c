#pragma once
// PLACEHOLDER until undo is built: the two undo calls the button and menu operations make.

class Form1;

inline void UndoAddUnlessSuppressed(Form1&) {}

class SuppressUndoGuard {
public:
    SuppressUndoGuard() = default;
    ~SuppressUndoGuard() = default;
    SuppressUndoGuard(const SuppressUndoGuard&) = delete;
    SuppressUndoGuard& operator=(const SuppressUndoGuard&) = delete;
};
