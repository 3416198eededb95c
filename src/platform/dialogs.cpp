#include "platform/dialogs.h"

#include "platform/app.h"
#include "platform/colors.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <utility>
#include <vector>

namespace {

DialogResponder*& Responder() {
    static DialogResponder* responder = nullptr;
    return responder;
}

bool& Unseen() {
    static bool unseen = false;
    return unseen;
}

// The dialogs open now, and what waits for them to close.
struct OpenDialogs {
    int count = 0;
    std::vector<std::function<void()>> waiting;
};

OpenDialogs& Open() {
    static OpenDialogs open;
    return open;
}

// Counts a dialog as open while it lives; the last to close calls what waited.
class DialogOpen {
public:
    DialogOpen() { ++Open().count; }
    ~DialogOpen() {
        if (--Open().count > 0 || std::uncaught_exceptions() > 0) return;
        for (const std::function<void()>& then : std::exchange(Open().waiting, {})) then();
    }
    DialogOpen(const DialogOpen&) = delete;
    DialogOpen& operator=(const DialogOpen&) = delete;
};

struct ButtonSpec {
    QDialogButtonBox::StandardButton button;
    int result;
};

QList<ButtonSpec> ButtonsOf(int style) {
    switch (style & 7) {
    case vbOKCancel: return {{QDialogButtonBox::Ok, vbOK}, {QDialogButtonBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QDialogButtonBox::Abort, vbAbort},
                {QDialogButtonBox::Retry, vbRetry},
                {QDialogButtonBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {{QDialogButtonBox::Yes, vbYes}, {QDialogButtonBox::No, vbNo}, {QDialogButtonBox::Cancel, vbCancel}};
    case vbYesNo: return {{QDialogButtonBox::Yes, vbYes}, {QDialogButtonBox::No, vbNo}};
    case vbRetryCancel: return {{QDialogButtonBox::Retry, vbRetry}, {QDialogButtonBox::Cancel, vbCancel}};
    default: return {{QDialogButtonBox::Ok, vbOK}};
    }
}

// The picture of a message box's style; nothing for none.
std::optional<QStyle::StandardPixmap> IconOf(int style) {
    switch (style & 0x70) {
    case vbCritical: return QStyle::SP_MessageBoxCritical;
    case vbQuestion: return QStyle::SP_MessageBoxQuestion;
    case vbExclamation: return QStyle::SP_MessageBoxWarning;
    case vbInformation: return QStyle::SP_MessageBoxInformation;
    default: return std::nullopt;
    }
}

// The answer of a dialog closed without a choice.
int CloseResult(int style) {
    switch (style & 7) {
    case vbOKOnly: return vbOK;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbCancel;
    }
}

DialogAnswer UnseenAnswer(const DialogRequest& request) {
    DialogAnswer answer;
    answer.color = request.color;
    answer.font = request.font;
    if (request.kind == DialogKind::Message) {
        answer.button = CloseResult(request.style);
        answer.accepted = answer.button != vbCancel;
    }
    return answer;
}

// A run of text without blanks from this length on, such as a path, is what
// scrolls when the message does not fit on the screen.
constexpr qsizetype kLongRun = 20;

const QRegularExpression& LongRun() {
    static const QRegularExpression longRun(QStringLiteral("\\S{%1,}").arg(kLongRun));
    return longRun;
}

// A message as a box too small for it shows it: the long runs (the files it
// names) scroll, and the text before them and after them (the reason) stays.
struct MessageParts {
    QString head;
    QString runs;
    QString tail;
};

// Where the path that holds the run starting at run begins: a name may hold
// blanks, so the first word of its line that holds a separator of folders
// starts it, and the words before it (as "Can not write file") stay in sight.
qsizetype PathStartInMessage(const QString& text, qsizetype run) {
    const qsizetype line = run == 0 ? 0 : text.lastIndexOf(u'\n', run - 1) + 1;
    static const QRegularExpression separated(QStringLiteral("\\S*[/\\\\]"));
    const QRegularExpressionMatch word = separated.match(text.first(run), line);
    return word.hasMatch() ? word.capturedStart() : run;
}

// Where the path that holds the run ending at run ends: at the end of its line,
// unless a mark closes it (as the ":" of "is the input /x.avi: give it another
// name", or a closing quote), after which the line's words stay in sight.
qsizetype PathEndInMessage(const QString& text, qsizetype run) {
    qsizetype line = text.indexOf(u'\n', run);
    if (line < 0) line = text.size();
    static const QRegularExpression separated(QStringLiteral("[/\\\\]\\S*"));
    qsizetype end = run;
    for (QRegularExpressionMatchIterator it = separated.globalMatch(text.first(line), run); it.hasNext();)
        end = it.next().capturedEnd();
    static const QString closing = QStringLiteral(":;,.!?)]}'\"\u00BB\u201D\u2019");
    return closing.contains(text[end - 1]) ? end : line;
}

std::optional<MessageParts> AroundLongRuns(const QString& text) {
    QRegularExpressionMatchIterator it = LongRun().globalMatch(text);
    if (!it.hasNext()) return std::nullopt;
    const qsizetype first = PathStartInMessage(text, it.peekNext().capturedStart());
    qsizetype last = first;
    while (it.hasNext()) last = it.next().capturedEnd();
    last = PathEndInMessage(text, last);
    return MessageParts{text.first(first).trimmed(), text.sliced(first, last - first), text.sliced(last).trimmed()};
}

// A part of a message box's text. It wraps at blanks and, where a word such as
// a path is wider than the box, between any two characters as the user sees
// them, while the text itself stays as it is: a mark put into it to break it
// would split a flag after an emoji into its two letters, and would go out
// with a copy. Text selected in it and copied (Ctrl+C, its menu, or the
// selection a middle click pastes) is the text as it is, each character of
// the selection, a name's own invisible or non-breaking spaces among them. The
// keyboard reaches it with Tab and selects in it as in any text.
class MessageText : public QTextEdit {
public:
    explicit MessageText(const QString& name);
    // Each character of text is one place of the document; a carriage return,
    // which would break the line there, shows as the return symbol (the fonts
    // at hand draw that one, where few draw the control picture of it).
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    // The text as it shows it.
    QString Shown() const { return QString(text_).replace(u'\r', QChar(0x23CE)); }
    int heightForWidth(int width) const override;
    // As narrow as its widest character, as high as its lines unwrapped.
    QSize minimumSizeHint() const override;
    // PageUp and PageDown move its cursor by the height of view, the room that
    // shows it when the text is taller than the room; by its own height otherwise.
    void PageBy(const QWidget* view) { page_ = view; }

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
    // It never scrolls itself, nor zooms with Ctrl: the wheel scrolls the box's message.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    // Its height laid out at width (-1: unwrapped), measured on a copy so that
    // what is shown is not laid out anew.
    qreal HeightAt(qreal width) const;
    // The width of its widest character as the user sees it, the widest piece
    // a line may hold.
    qreal WidestCharacter() const;

    QString text_;
    const QWidget* page_ = nullptr;
};

MessageText::MessageText(const QString& name) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MessageText::keyPressEvent(QKeyEvent* event) {
    const bool down = event->key() == Qt::Key_PageDown;
    if (!page_ || (!down && event->key() != Qt::Key_PageUp)) return QTextEdit::keyPressEvent(event);
    const QPoint at = cursorRect().center() + QPoint(0, down ? page_->height() : -page_->height());
    QTextCursor cursor = textCursor();
    cursor.setPosition(cursorForPosition(at).position(),
                       event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    event->accept();
}

void MessageText::SetText(const QString& text) {
    text_ = text;
    setPlainText(Shown());
    updateGeometry();
}

qreal MessageText::HeightAt(qreal width) const {
    const std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setTextWidth(width);
    return copy->size().height();
}

qreal MessageText::WidestCharacter() const {
    // Laid out to break after any character, a layout's narrowest width is that
    // of its widest character, at whatever width its lines are.
    QTextLayout layout(Shown().replace(u'\n', QChar::LineSeparator), font());
    QTextOption anywhere;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(anywhere);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(QWIDGETSIZE_MAX);
    layout.endLayout();
    return layout.minimumWidth();
}

int MessageText::heightForWidth(int width) const { return qCeil(HeightAt(width)); }

QSize MessageText::minimumSizeHint() const { return {qCeil(WidestCharacter()), qCeil(HeightAt(-1))}; }

QMimeData* MessageText::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    auto* data = new QMimeData;
    data->setText(text_.sliced(selection.selectionStart(), selection.selectionEnd() - selection.selectionStart()));
    return data;
}

// A message box that wraps a long path within itself and never outgrows the
// screen: it widens as far as the screen lets it before its message scrolls,
// and then only the long runs scroll, while the text before and after them
// stays in sight with the buttons.
class MessageWindow : public QDialog {
public:
    MessageWindow(const DialogRequest& request, QWidget* parent);
    // The button pressed; the answer of closing the box when none was.
    int Pressed() const { return pressed_; }

private:
    void AddButtons(int style);
    void FitToScreen();
    // Scrolls the message's room to where the cursor of its runs is.
    void FollowCursor();
    // Shows the head and the tail of the message in sight and its runs in a
    // scrolling room, all in a column of width by height; false when that
    // would leave the runs too little room, and the whole message scrolls.
    bool ShowApart(const MessageParts& parts, int width, int height);

    QString text_;
    QLabel* icon_;
    MessageText* head_;
    QScrollArea* scroll_;
    MessageText* runs_;
    MessageText* tail_;
    QVBoxLayout* message_;
    QDialogButtonBox* buttons_;
    int pressed_;
};

MessageWindow::MessageWindow(const DialogRequest& request, QWidget* parent)
    : QDialog(parent),
      // A line break of the message, not a carriage return of a name in it.
      text_(QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))),
      icon_(new QLabel),
      head_(new MessageText(QStringLiteral("messageHead"))),
      scroll_(new QScrollArea),
      runs_(new MessageText(QStringLiteral("message"))),
      tail_(new MessageText(QStringLiteral("messageTail"))),
      message_(new QVBoxLayout),
      buttons_(new QDialogButtonBox),
      pressed_(CloseResult(request.style)) {
    setWindowTitle(request.title);
    if (const std::optional<QStyle::StandardPixmap> icon = IconOf(request.style)) {
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon_->setPixmap(style()->standardIcon(*icon, nullptr, this).pixmap(QSize(size, size), devicePixelRatio()));
    }
    runs_->SetText(text_);
    runs_->PageBy(scroll_->viewport());
    scroll_->setWidget(runs_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The text in it takes the keyboard, and the room follows its cursor, also
    // where Ctrl+A selects all, which moves it to the end telling only of the
    // selection.
    scroll_->setFocusPolicy(Qt::NoFocus);
    connect(runs_, &QTextEdit::cursorPositionChanged, this, &MessageWindow::FollowCursor);
    connect(runs_, &QTextEdit::selectionChanged, this, &MessageWindow::FollowCursor);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    runs_->setAutoFillBackground(false);
    head_->hide();
    tail_->hide();
    message_->addWidget(head_);
    message_->addWidget(scroll_);
    message_->addWidget(tail_);
    auto* row = new QHBoxLayout;
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addLayout(message_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    AddButtons(request.style);
    FitToScreen();
}

void MessageWindow::FollowCursor() {
    const QRect cursor = runs_->cursorRect();
    const QPoint at = runs_->viewport()->mapTo(runs_, cursor.center());
    scroll_->ensureVisible(at.x(), at.y(), 0, cursor.height());
}

void MessageWindow::AddButtons(int style) {
    const QList<ButtonSpec> buttons = ButtonsOf(style);
    for (const ButtonSpec& offered : buttons) buttons_->addButton(offered.button);
    const int defaultIndex = (style >> 8) & 3;
    if (defaultIndex < buttons.size()) {
        QPushButton* chosen = buttons_->button(buttons[defaultIndex].button);
        chosen->setDefault(true);
        chosen->setFocus();
    }
    connect(buttons_, &QDialogButtonBox::clicked, this, [this, buttons](QAbstractButton* clicked) {
        for (const ButtonSpec& offered : buttons)
            if (buttons_->standardButton(clicked) == offered.button) pressed_ = offered.result;
        accept();
    });
}

void MessageWindow::FitToScreen() {
    ensurePolished();
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // What the window manager's frame may take: a title bar and borders.
    const int line = fontMetrics().lineSpacing();
    const QSize room = screen->availableGeometry().size() - QSize(line, 3 * line);
    // The box around its message: margins, the icon's column and the buttons.
    scroll_->setFixedSize(0, 0);
    const QMargins margins = layout()->contentsMargins();
    const int widthAround = margins.left() + margins.right() + layout()->itemAt(0)->sizeHint().width();
    const int heightAround = layout()->sizeHint().height() - layout()->itemAt(0)->sizeHint().height();
    const int widest = qMax(1, room.width() - widthAround);
    const int highest = qMax(line, room.height() - heightAround);
    // As wide as a line of the message, up to a comfortable width; wider only
    // where the message would not fit on the screen otherwise.
    int width =
        std::min({runs_->fontMetrics().size(0, runs_->Shown()).width(), 60 * fontMetrics().averageCharWidth(), widest});
    if (runs_->heightForWidth(width) > highest) {
        // The narrowest width, up to the screen's, at which it fits.
        int narrow = width, wide = widest;
        while (narrow < wide) {
            const int middle = narrow + (wide - narrow) / 2;
            if (runs_->heightForWidth(middle) > highest) narrow = middle + 1;
            else
                wide = middle;
        }
        width = wide;
    }
    const int height = runs_->heightForWidth(width);
    // A scroll bar that came and went would change the width the height is for.
    const bool fits = height <= highest;
    scroll_->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    if (fits) {
        scroll_->setFixedSize(width, height);
        return;
    }
    const std::optional<MessageParts> parts = AroundLongRuns(text_);
    if (!parts || !ShowApart(*parts, widest, highest)) scroll_->setFixedSize(widest, highest);
}

bool MessageWindow::ShowApart(const MessageParts& parts, int width, int height) {
    MessageText* const inSight[] = {head_, tail_};
    const QString texts[] = {parts.head, parts.tail};
    int left = height;
    for (int i = 0; i < 2; ++i) {
        inSight[i]->SetText(texts[i]);
        if (!texts[i].isEmpty()) left -= inSight[i]->heightForWidth(width) + message_->spacing();
    }
    // Fewer than a few lines of the runs in sight would show too little of them.
    if (left < 3 * fontMetrics().lineSpacing()) return false;
    for (MessageText* part : inSight) {
        part->setVisible(!part->Text().isEmpty());
        part->setFixedSize(width, part->heightForWidth(width));
    }
    runs_->SetText(parts.runs);
    scroll_->setFixedSize(width, left);
    return true;
}

DialogAnswer ShowMessageBox(const DialogRequest& request, QWidget* parent) {
    MessageWindow box(request, parent);
    box.exec();
    DialogAnswer answer;
    answer.button = box.Pressed();
    answer.accepted = answer.button != vbCancel;
    return answer;
}

DialogAnswer ShowInputBox(const DialogRequest& request, QWidget* parent) {
    DialogAnswer answer;
    answer.text = QInputDialog::getText(parent, request.title, request.text, QLineEdit::Normal, request.defaultText,
                                        &answer.accepted);
    if (!answer.accepted) answer.text.clear();
    return answer;
}

// "Movies|*.avi;*.divx|All|*.*" as Qt name filters "Movies (*.avi *.divx)", "All (*.*)".
QStringList NameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ')';
    return filters;
}

DialogAnswer ShowFileDialog(const DialogRequest& request, QWidget* parent) {
    QFileDialog dialog(parent, request.title, request.initDir);
    const bool save = request.kind == DialogKind::SaveFile;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect            ? QFileDialog::ExistingFiles
                       : (request.mustExist && !save) ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(request.defaultExt);
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(qMax(0, request.filterIndex - 1), filters.first()));
    }
    if (!request.defaultText.isEmpty()) dialog.selectFile(request.defaultText);
    DialogAnswer answer;
    answer.accepted = dialog.exec() == QDialog::Accepted;
    if (!answer.accepted) return answer;
    answer.files = dialog.selectedFiles();
    answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return answer;
}

DialogAnswer ShowColorDialog(const DialogRequest& request, QWidget* parent) {
    QColor chosen = QColorDialog::getColor(ControlColor(int32_t(request.color)), parent, request.title);
    DialogAnswer answer;
    answer.accepted = chosen.isValid();
    answer.color = answer.accepted ? uint32_t(ColorValue(chosen)) : request.color;
    return answer;
}

DialogAnswer ShowFontDialog(const DialogRequest& request, QWidget* parent) {
    QFont initial(request.font.name, request.font.size > 0 ? request.font.size : -1,
                  request.font.bold ? QFont::Bold : QFont::Normal, request.font.italic);
    initial.setUnderline(request.font.underline);
    initial.setStrikeOut(request.font.strikethru);
    DialogAnswer answer;
    QFont chosen = QFontDialog::getFont(&answer.accepted, initial, parent, request.title);
    answer.font = request.font;
    answer.color = request.color;
    if (!answer.accepted) return answer;
    answer.font.name = chosen.family();
    answer.font.size = static_cast<int>(std::trunc(chosen.pointSizeF()));  // whole points, fraction dropped
    answer.font.bold = chosen.bold();
    answer.font.italic = chosen.italic();
    answer.font.underline = chosen.underline();
    answer.font.strikethru = chosen.strikeOut();
    return answer;
}

DialogAnswer ShowFolderDialog(const DialogRequest& request, QWidget* parent) {
    QString folder = QFileDialog::getExistingDirectory(parent, request.text.isEmpty() ? request.title : request.text,
                                                       request.initDir);
    DialogAnswer answer;
    answer.accepted = !folder.isEmpty();
    if (answer.accepted) answer.files << folder;
    return answer;
}

}  // namespace

void SetDialogResponder(DialogResponder* responder) { Responder() = responder; }

bool CanShowDialogs() {
    if (Responder()) return true;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void AfterOpenDialogs(std::function<void()> then) {
    if (Open().count == 0) then();
    else
        Open().waiting.push_back(std::move(then));
}

void AnswerDialogsUnseen(bool unseen) { Unseen() = unseen; }

DialogAnswer ShowDialog(const DialogRequest& request, QWidget* parent) {
    if (Unseen()) return UnseenAnswer(request);
    const DialogOpen open;
    if (Responder()) {
        DialogRequest owned = request;
        owned.owner = parent;
        return Responder()->Answer(owned);
    }
    switch (request.kind) {
    case DialogKind::Message: return ShowMessageBox(request, parent);
    case DialogKind::Input: return ShowInputBox(request, parent);
    case DialogKind::OpenFile:
    case DialogKind::SaveFile: return ShowFileDialog(request, parent);
    case DialogKind::Color: return ShowColorDialog(request, parent);
    case DialogKind::Font: return ShowFontDialog(request, parent);
    case DialogKind::Folder: return ShowFolderDialog(request, parent);
    case DialogKind::Window:
        if (request.window) request.window->exec();
        return {};
    }
    return {};
}

void ShowModal(QDialog& window, QWidget* parent) {
    if (parent && window.parentWidget() != parent) window.setParent(parent, window.windowFlags());
    DialogRequest request;
    request.kind = DialogKind::Window;
    request.text = window.objectName();
    request.title = window.windowTitle();
    request.window = &window;
    ShowDialog(request, parent);
}

namespace {

// The program's main window: its one QMainWindow; none before it is made.
QWidget* MainWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto main = std::find_if(windows.begin(), windows.end(),
                                   [](const QWidget* window) { return qobject_cast<const QMainWindow*>(window); });
    return main == windows.end() ? nullptr : *main;
}

// A box asked for without an owner belongs to the window the user is in, over
// which it shows; where none is active, as right after a file dialog has
// closed, to the main window rather than to the middle of the screen.
QWidget* OwnerOrActive(QWidget* parent) {
    if (parent) return parent;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return MainWindow();
}

}  // namespace

int MsgBox(const QString& prompt, int style, const QString& title, QWidget* parent) {
    DialogRequest request;
    request.kind = DialogKind::Message;
    request.text = prompt;
    request.style = style;
    request.title = title.isEmpty() ? AppTitle() : title;
    return ShowDialog(request, OwnerOrActive(parent)).button;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent) {
    DialogRequest request;
    request.kind = DialogKind::Input;
    request.text = prompt;
    request.title = title.isEmpty() ? AppTitle() : title;
    request.defaultText = defaultText;
    DialogAnswer answer = ShowDialog(request, OwnerOrActive(parent));
    return answer.accepted ? answer.text : QString();
}
