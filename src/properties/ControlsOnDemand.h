#pragma once
// Property windows whose inner controls are made when first needed. The main
// window makes every property window at start, frame and property list
// included, but the rest of a window's controls only when the window is first
// shown or first handed out through the main window (WindowHold): whatever reads
// or walks those controls finds them made. A window made on its own makes them
// at once.

class QWidget;

enum class MakingControls { AtOnce, WhenNeeded };

class ControlsOnDemand {
public:
    bool ControlsMade() const { return made_; }
    // Makes the controls once and puts the window's language texts on it.
    void MakeControls();

protected:
    explicit ControlsOnDemand(QWidget& window) : window_(window) {}
    virtual ~ControlsOnDemand() = default;
    virtual void Make() = 0;
    // What the made controls need once they have their texts.
    virtual void AfterTexts() {}

private:
    QWidget& window_;
    bool made_ = false;
};

// The main window's hold on a property window: code that gets the window
// through it finds its controls made. Unmade() is for what only places, shows,
// hides or sizes the window, or puts its texts on.
template <typename Window>
class WindowHold {
public:
    WindowHold& operator=(Window* window) {
        window_ = window;
        return *this;
    }
    Window* operator->() const { return Made(); }
    Window& operator*() const { return *Made(); }
    operator Window*() const { return Made(); }
    Window* Unmade() const { return window_; }

private:
    Window* Made() const {
        if (window_) window_->MakeControls();
        return window_;
    }

    Window* window_ = nullptr;
};
