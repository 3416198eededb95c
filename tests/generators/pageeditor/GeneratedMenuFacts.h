#pragma once
// A button of a generated menu as the project holds it, with objectIDs given
// short names, for comparing with a table; the selected canvas button as the
// button property window shows it; the first picture of a menu video.

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "mainwindow/Form1.h"
#include "platform/aviframes.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "properties/frmProp.h"
#include "properties/Properties.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

// One button of the menu as the project holds it.
struct ButtonFacts {
    QString rectangle;  // left top width height
    QString links;      // up down left right, "-" for none
    QStringList actions;
    QString shape;
};

inline ButtonFacts FactsOf(const QString& buttonID, const QMap<QString, QString>& names) {
    const ProjectTree& project = Project();
    const TreeNode* button = project.Tree().Find("k" + buttonID);
    auto name = [&](const QString& id) { return id.isEmpty() ? QString("-") : names.value(id, id); };
    ButtonFacts facts;
    const TreeNode* rectangle = project.Tree().Find("k" + project.Get1NodeInNode(button, "MenuRectangle"));
    for (const char* side : {"left", "top", "width", "height"})
        facts.rectangle += (facts.rectangle.isEmpty() ? "" : " ") + project.GetPropertyInNode(rectangle, side);
    QStringList links;
    for (const char* key : {"upAction", "downAction", "leftAction", "rightAction"})
        links << name(project.GetPropertyInNode(button, key));
    facts.links = links.join(' ');
    const QString action = project.Get1NodeInNode(button, "Action");
    if (!action.isEmpty()) {
        EXPECT_EQ(project.GetPropertyInNode(button, "selectAction"), action);
        const TreeNode* actionNode = project.Tree().Find("k" + action);
        for (const TreeNode* child = actionNode->Child(); child; child = child->Next()) {
            if (!child->Child()) continue;  // an attribute leaf
            QString text = child->Text();
            for (const char* attribute : {"titleID", "trackID", "mediaObjectID", "menuID", "buttonMenuID"}) {
                const QString value = project.GetPropertyInNode(child, attribute);
                if (!value.isEmpty()) text += QString(" %1=%2").arg(attribute, name(value));
            }
            facts.actions << text;
        }
    }
    facts.shape = ExtraInfo(button->Tag()).Attr("Shape");
    return facts;
}

// The selected canvas button's select action and its up, down, left and right
// links, as the button property window shows them and as the project holds them.
struct SelectedButtonValues {
    QStringList shown;
    QStringList held;
};

inline SelectedButtonValues SelectedButtonValuesOf(const Form1& form) {
    const LabelExBorder* label = CanvasLabel(form, Canvas().SelectedButtonIndex);
    if (!label) return {};
    const ProjectTree& project = Project();
    const TreeNode* button = project.Tree().Find("k" + ControlTag(*label));
    const Properties& lines = *form.frmProp->Properties1;
    SelectedButtonValues values;
    values.shown << lines.Caption(frmProp::SelectLine, 2);
    values.held << project.GetPropertyInNode(button, "selectAction");
    int line = frmProp::FirstNavigationLine;
    for (const char* key : {"upAction", "downAction", "leftAction", "rightAction"}) {
        values.shown << lines.Caption(line++, 2);
        values.held << project.GetPropertyInNode(button, key);
    }
    return values;
}

// The first picture of a menu video; null when it cannot be read.
inline QImage FirstPictureOf(const QString& video) {
    const auto file = AviFile::Open(video);
    if (!file) return {};
    const AviRect frame = file->StreamInfo(0).frame;
    const auto decoder = AviFrameDecoder::Open(video, 0, frame.right - frame.left, frame.bottom - frame.top);
    if (!decoder) return {};
    const std::optional<DibImage> picture = decoder->Frame(0);
    return picture ? DibToImage(*picture) : QImage();
}
