#pragma once
// The add-language-menu dialog: the user picks the language of a new language
// menu from the menu languages, with the default menu language chosen in
// advance. Ok sets DialogOK and hides it for its owner to read Combo1; Cancel and
// Esc clear DialogOK and close it; the close box closes it as it is.

#include <QDialog>

class Form1;
class QComboBox;
class QLabel;
class QPushButton;

class frmNewLang : public QDialog {
    Q_OBJECT

public:
    // Loads the window: its texts, and Combo1 filled from the main window's Combo2.
    explicit frmNewLang(Form1& mainWindow);

    QLabel* Label1;
    QComboBox* Combo1;  // the menu languages; the chosen entry is the result
    QPushButton* Command1;
    QPushButton* Command2;

    void Command1_Click();
    void Command2_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load(const QComboBox& languages);
};
