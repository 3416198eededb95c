#pragma once
// What the three generator windows build the same way around their page
// editor: the toolbar across the top, the page's "Ok" button for the wizard,
// the message panel in the middle of the page, the title list, and the layout
// of a loaded window's page.

class Label;
class PageEditor;
class QComboBox;
class QFrame;
class QPushButton;
class QString;
class QWidget;
struct RulerGuides;

// The toolbar Toolbar1 across the top of window, height pixels high.
QFrame* NewToolbar(QWidget& window, int height);

// The page's "Ok" button Command4 at the canvas's top right.
QPushButton* NewOkButton(QWidget& canvas);

// The hidden panel picMsg and its label lblMsg, which shows text until a message comes.
struct MessagePanel {
    QFrame* picMsg;
    Label* lblMsg;
};
MessagePanel NewMessagePanel(QWidget& canvas, const QString& text);

// The titles of the open project, none chosen yet, in a list wide enough for long locations.
void FillTitleList(QComboBox& list);

// A loaded window's page under its toolbar: the rulers, the canvas filling the
// window, the guides in the main window's colours and the message panel in the
// middle of the canvas.
void LayOutPage(PageEditor& editor, int toolbarHeight, QWidget& messagePanel, const RulerGuides& mainGuides);
