// A setup menu in the DivX file: a new project from a movie with three audio
// streams and one subtitle stream, its setup menu made by the setup window's
// Create, a save, and Create DivX with our own tool programs. The built file
// plays, and its menu structure holds one button per track selecting it, a
// "None" button, the Main-menu button and the remote's links between them.
// With cli.exe as the menu videos' encoder, the user's files beside the video
// under the names of that encoder's side files stay as they were.

#include "EndToEndFixture.h"

#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "media/NewTitleSupport.h"
#include "project/ProjectTree.h"
#include "services/ProgramSettings.h"

#include <QComboBox>
#include <QDir>

namespace {

// {B1}..{B6} the buttons (three audio, the subtitle, "None", Main menu), {R1}..
// their rectangles, {A1}.. their select actions; the rest as ProjectIDs.
const QString kSetupMenuStructure =
    "version 1\n"
    "title {T1} \"Main Feature\": source {S1}, audio 01wb, subtitle 04sb\n"
    "language en: starting menu {M}, root menu none\n"
    "  menu {M} \"Setup\" (other): source {Sm} video 00dc frames 0-126, audio none, highlights 01sb, enter none, exit "
    "{E}, first button {B1}\n"
    "    button {B1} at {R1}: highlight 0, up {B6}, down {B2}, left {B4}, right {B4}, select {A1}\n"
    "      action {A1}: audio title {T1} track 01wb; button {B6}\n"
    "    button {B2} at {R2}: highlight 1, up {B1}, down {B3}, left {B5}, right {B5}, select {A2}\n"
    "      action {A2}: audio title {T1} track 02wb; button {B6}\n"
    "    button {B3} at {R3}: highlight 2, up {B2}, down {B6}, left none, right none, select {A3}\n"
    "      action {A3}: audio title {T1} track 03wb; button {B6}\n"
    "    button {B4} at {R4}: highlight 3, up {B6}, down {B5}, left {B1}, right {B1}, select {A4}\n"
    "      action {A4}: subtitle title {T1} track 04sb; button {B6}\n"
    "    button {B5} at {R5}: highlight 4, up {B4}, down {B6}, left {B2}, right {B2}, select {A5}\n"
    "      action {A5}: subtitle title {T1} track <none>; button {B6}\n"
    "    button {B6} at {R6}: highlight 5, up {B3}, down {B4}, left {B1}, right {B4}, select {A6}\n"
    "      action {A6}: menu {M}\n"
    "    action {E}: menu {M}\n";

class SetupMenuToDivXTest : public EndToEndTest {};

}  // namespace

TEST_F(SetupMenuToDivXTest, TheSetupWindowsMenuSelectsTheTracksInTheDivXFile) {
    ASSERT_TRUE(QDir().mkpath(AppPath() + "/My Disc"));
    MediaFixture fixture;
    fixture.numberedFrames = true;
    fixture.audioNames = {"Audio - en", "Audio - de", "Audio - fr"};
    fixture.subtitleNames = {"Subtitle - en"};
    const QString movie = AppPath() + "/movie.avi";
    ASSERT_TRUE(MakeAviFixture(movie, fixture));

    Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(movie));
    ExpectNewTitleWindow(PressOk);
    form->Toolbar1Button("newXml")->trigger();

    frmSetup setup(*form);
    setup.Combo1->setCurrentIndex(0);
    QString name = AppPath() + "/My Disc/setup";
    QString mainMenuID;
    Dialogs().ExpectMessage("Creating menu for setup done");
    const QString menuID = setup.CreateFile(name, mainMenuID, true);
    ASSERT_FALSE(menuID.isEmpty());
    // The Main-menu button comes back for its caller to give it an action, as the wizard does.
    form->ActionFromButtonToMenu(mainMenuID, menuID);

    const QString output = SaveAndCreateDivX();
    ASSERT_TRUE(QFile::exists(output));
    ExpectPlayable(output);
    const Inspection inspection = Inspect(output);
    QMap<QString, QString> ids = ProjectIDs(menuID);
    const QStringList buttons = Project().GetAllNodesInNode(Element(menuID.toInt()), "ButtonMenu");
    ASSERT_EQ(buttons.size(), 6);
    EXPECT_EQ(buttons[5], mainMenuID);
    const QList<const QWidget*> labels = {setup.lA[1], setup.lA[2], setup.lA[3],
                                          setup.lS[1], setup.lS[2], setup.Label7};
    for (int b = 0; b < 6; ++b) {
        const QString n = QString::number(b + 1);
        ids["B" + n] = buttons[b];
        ids["A" + n] = Project().GetPropertyInNode(Element(buttons[b].toInt()), "selectAction");
        const QRect place = labels[b]->geometry();
        ids["R" + n] = QString("%1 %2 %3 %4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
    }
    EXPECT_EQ(inspection.structure, Filled(kSetupMenuStructure, ids));
    EXPECT_EQ(inspection.avis.size(), 2) << "the title and the setup menu";
}

TEST_F(SetupMenuToDivXTest, WithTheCliEncoderTheUsersFilesNamedAsItsSideFilesStay) {
    const QString folder = AppPath() + "/My Disc";
    ASSERT_TRUE(QDir().mkpath(folder));
    MediaFixture fixture;
    fixture.audioNames = {"Audio - en", "Audio - de"};
    const QString movie = folder + "/movie.avi";
    ASSERT_TRUE(MakeAviFixture(movie, fixture));
    const QMap<QString, QByteArray> users = WriteUsersFilesOfSideFileNames(folder);
    Settings().MethodForPicToMenu = 1;  // cli.exe in the program folder encodes

    Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(movie));
    ExpectNewTitleWindow(PressOk);
    form->Toolbar1Button("newXml")->trigger();
    frmSetup setup(*form);
    setup.Combo1->setCurrentIndex(0);
    QString name = folder + "/setup", mainMenuID;
    Dialogs().ExpectMessage("Creating menu for setup done");
    ASSERT_FALSE(setup.CreateFile(name, mainMenuID, true).isEmpty());
    Dialogs().VerifyAllShown();
    ExpectPlayable(folder + "/setup.avi");
    ExpectAsTheyWere(users);
}
