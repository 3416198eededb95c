#pragma once
// A window's tooltip manager: one tip window of its own, shown for the controls
// registered with it. Unlike QToolTip it wraps at a maximum width, shows over an
// inactive window and always shows its text as plain text ("&" and "<" as they
// are). Colours are blue*65536 + green*256 + red; times are milliseconds.
//
// Before Create and after Destroy there is no tip window: setters do nothing,
// getters give 0 and ToolTipCaption gives False.

#include <cstdint>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <vector>

class QFont;
class QLabel;
class QTimer;
class QWidget;

class cToolTipNew : public QObject {
    Q_OBJECT

public:
    explicit cToolTipNew(QObject* parent = nullptr);
    ~cToolTipNew() override;

    // Makes the tip window, owned by lngHwndParent; a balloon is drawn as a plain tip.
    void Create(QWidget* lngHwndParent, bool BalloonStyle);
    // Destroys the tip window and forgets every registered control.
    void Destroy();
    // Replaces the tip text of a registered control, also on a shown tip;
    // False, with nothing changed, for a control that is not registered.
    bool ToolTipCaption(const QWidget* hWndControl, const QString& aTittle);
    // Shows the tip of a registered control at once.
    void ShowToolTip(const QWidget* hWndControl);
    // Registers the control with its tip text; a centred tip sits centred below
    // the control, any other below the pointer. Sets MaxWidth to 80.
    void AddControl(QWidget* ctlTool, const QString& strCaption, bool blnCenterTip);

    // Delay before a tip shows and how long it stays, limited to 0..32767.
    int32_t DelayTime() const;
    void SetDelayTime(int32_t lngTime);
    int32_t VisibleTime() const;
    void SetVisibleTime(int32_t lngTime);
    // Widest tip text in pixels before it wraps; negative: no limit.
    int32_t MaxWidth() const;
    void SetMaxWidth(int32_t lngMaxWidth);
    int32_t BackColor() const;
    void SetBackColor(int32_t aColor);
    int32_t TextColor() const;
    void SetTextColor(int32_t aColor);
    // The tip font, with its size rounded to whole points.
    void SetFont(const QFont& objFont);

    // The tip window; nullptr before Create and after Destroy.
    QLabel* TipWindow() const;

    // The delay timer: shows the tip of the control under the pointer.
    void tmrDelay_Timer();
    // The visible timer: hides the tip; it shows again once the pointer has left the control.
    void tmrVisible_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tool {
        QPointer<QWidget> control;
        QString text;
        bool centred = false;
    };

    Tool* FindTool(const QObject* control);
    void Watch(QWidget& control, bool on);
    void Forget(QObject* control);
    void PointerIn(QWidget* control, const QPoint& globalPos);
    void PointerOut();
    void ShowTip(const Tool& tool);
    void HideTip();
    void LayOutTip();
    void ApplyColors();

    QPointer<QLabel> tip_;
    QTimer* delay_;
    QTimer* visible_;
    std::vector<Tool> tools_;
    QPointer<QWidget> hot_;    // the registered control under the pointer
    QPointer<QWidget> shown_;  // the control whose tip is shown
    QPoint pointer_;           // the pointer's last position on the screen
    bool popped_ = false;      // the tip was shown and went; no more until the pointer leaves
    int32_t maxWidth_ = -1;
    int32_t backColor_ = 0;
    int32_t textColor_ = 0;
};
