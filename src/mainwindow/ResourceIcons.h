#pragma once
// The program's own pictures: the icons of the trees and toolbars and the
// warning bitmap of an outdated language file, drawn at first use and looked up
// by name without regard to case.

#include <QIcon>
#include <QPixmap>
#include <QString>

// The icon resource of that name; a null icon when there is none.
QIcon LoadResIcon(const QString& name);
// The program's own icon, the main window's.
QIcon ProgramIcon();
// The bitmap resource of that name ("OLDLANG"); a null pixmap when there is none.
QPixmap LoadResBitmap(const QString& name);
