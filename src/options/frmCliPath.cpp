/*
 * Fills in the shared path dialog for cli.exe: the constructor hands the base class the design,
 * writes the explanation into three labels, the middle one a link, and then calls the base's
 * placing helpers.
 */
#include "options/frmCliPath.h"

#include "platform/help.h"
#include "services/LangDoc.h"
#include "services/LinkLabel.h"
#include "services/ProgramSettings.h"
#include "services/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QString EncodersHelpPage() { return HelpPagePath("encoders.html"); }

frmCliPath::frmCliPath(QWidget* parent)
    : ToolPathDialog({"frmCliPath",
                      "Locate file cli.exe",
                      {4650, 2115},
                      "Locate file cli.exe",
                      "cli.exe|cli.exe",
                      "cliPath",
                      &ProgramSettings::cliPath,
                      GetMsg("frmCliPath", 1, "The path is used until the program ends.")},
                     parent),
      Label2(new LinkLabel("Dr. DivX 2.00 OSS", this)),
      Label3(new QLabel("(at same folder). Please give the path to file cli.exe", this)) {
    Label1->setText("File cli.exe not found. It comes with");
    Label2->setObjectName("Label2");
    Label2->setToolTip(EncodersHelpPage());
    Label3->setObjectName("Label3");
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceInTwips(*Label1, 180, 120, 2475, 195);
    PlaceInTwips(*Label2, 180, 360, 1335, 195);
    PlaceInTwips(*Label3, 180, 600, 4350, 435);
    // Follows the texts and places, from which the wider width is worked out; Label3 is left out
    // because its text may wrap.
    KeepOnOneLine(*Label1);
    KeepOnOneLine(*Label2);
    PlacePathAndButtons(1080, 3885);
    SetTabOrder({OKButton, CancelButton, Text1, Command1});
    // Must stay last, so that the labels added here exist when the window's texts are applied.
    Form_Load();
}
