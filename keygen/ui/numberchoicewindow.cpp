/*
 * A modal dialog for choosing numbers, built on the shared ProgramState. The constructor lays out
 * a fixed-size dialog with a NumberGrid of cells, a count label and five buttons, then clears
 * state_.chosen. Each cell click toggles that number in state_.chosen and marks the cell to match.
 * The file buttons write state_.chosen to a selection file or replace it from one. Every opening
 * redraws the grid from state_.chosen, because a key load may have changed it between openings.
 */
#include "keygen/ui/numberchoicewindow.h"

#include "common/core/suite.h"
#include "common/core/folder.h"
#include "common/core/keyfile.h"
#include "common/core/listexport.h"
#include "keygen/core/selectionfile.h"
#include "common/core/textfmt.h"
#include "common/platform/dialogs.h"
#include "common/platform/numbergrid.h"
#include "common/platform/services.h"
#include "keygen/ui/uihelp.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace dz::keygen {

namespace {
// All buttons of the dialog share the width argument 1155; only the name, caption and position
// differ.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    return dz::ui::commandButton(parent, name, caption, left, top, 1155);
}
}  // namespace

// The caption is the title text, 22 spaces, then the signature.
QString NumberChoiceWindow::caption() {
    return QStringLiteral("Sszám kijelölés.") + QString(22, QLatin1Char(' ')) + dz::signature();
}

NumberChoiceWindow::NumberChoiceWindow(ProgramState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("valaszt"));
    setWindowTitle(caption());
    setFixedSize(dz::ui::twips(4800), dz::ui::twips(2640));

    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    place(shape, 368, 225, 1995, 1590);

    dz::ui::GridGeometry geo;
    geo.cellSize = 315;
    geo.pitch = 365;
    geo.cellLeft = 110;
    geo.cellTop = 300;
    geo.cellName = QStringLiteral("Command3D2");
    geo.hoverEmphasis = false;  // the cells have no pointer handler of their own
    geo.markImage = QStringLiteral("XX.BMP");
    grid_ = new dz::ui::NumberGrid(this, geo);
    // Cell clicks reach Command3D2_Click, which keeps state_.chosen and the grid marks in step.
    grid_->setStandardClicks(false);
    connect(grid_, &dz::ui::NumberGrid::cellClicked, this, &NumberChoiceWindow::Command3D2_Click);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    place(Label1, 2603, 225, 435, 315);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    place(picture, 2535, 915, 570, 540);

    auto* kivalaszt = button(this, "Command3D4", QStringLiteral("Kiválaszt"), 3278, 225);
    auto* torol = button(this, "Command3D3", QStringLiteral("Töröl"), 3278, 615);
    auto* vissza = button(this, "Command3D5", QStringLiteral("Kijel.vissza"), 3278, 1065);
    auto* ment = button(this, "Command3D8", QStringLiteral("Kijel.ment"), 3278, 1500);
    auto* megsem = button(this, "Command3D1", QStringLiteral("Mégsem"), 1778, 2070);
    connect(kivalaszt, &QPushButton::clicked, this, &NumberChoiceWindow::Command3D4_Click);
    connect(torol, &QPushButton::clicked, this, &NumberChoiceWindow::Command3D3_Click);
    connect(vissza, &QPushButton::clicked, this, &NumberChoiceWindow::Command3D5_Click);
    connect(ment, &QPushButton::clicked, this, &NumberChoiceWindow::Command3D8_Click);
    connect(megsem, &QPushButton::clicked, this, &NumberChoiceWindow::Command3D1_Click);

    // Loading the window clears the choice.
    state_.chosen.clear();
    // Runs after every child exists, so each control created above is covered.
    dz::ui::nameControls(this);
}

// Copies the whole chosen set into the grid's selection before the redraw; used on every opening
// and after a load.
void NumberChoiceWindow::showChoice() {
    grid_->selection() = state_.chosen;
    grid_->refresh();
}

void NumberChoiceWindow::showEvent(QShowEvent* e) {
    // Redrawn from the flags at every opening: a key load may have changed them meanwhile.
    showChoice();
    // The count label is rewritten only when the number it shows differs from the current count.
    if (dz::val(QStringView(Label1->text())) != state_.chosen.count()) Label1->setText(dz::str(state_.chosen.count()));
    // Only the first showing centres the dialog; later showings leave its position as it is.
    if (!centred_) {
        centreOnScreen(this);
        centred_ = true;
    }
    QDialog::showEvent(e);
}

// accept and reject only hide a QDialog and send no close event, so only the close box sets
// unloaded_.
void NumberChoiceWindow::closeEvent(QCloseEvent* e) {
    unloaded_ = true;
    QDialog::closeEvent(e);
}

// The cell's mark is read back from state_.chosen after the toggle, not assumed.
void NumberChoiceWindow::Command3D2_Click(int n) {
    state_.chosen.toggle(n);
    grid_->setMarked(n, state_.chosen.marked(n));
    Label1->setText(dz::str(state_.chosen.count()));
}

void NumberChoiceWindow::Command3D3_Click() {
    state_.chosen.clear();
    grid_->clearAll();
    // After "Töröl" the label is left empty rather than showing 0.
    Label1->clear();
}

void NumberChoiceWindow::Command3D4_Click() { accept(); }

void NumberChoiceWindow::Command3D1_Click() { reject(); }

void NumberChoiceWindow::Command3D8_Click() {
    dz::ui::FileDialogRequest req;
    req.save = true;
    req.startFolder = dz::programFolder();
    req.fileName = QString::fromLatin1(kSelectionFile);
    req.defaultSuffix = QStringLiteral("txt");
    req.confirmOverwrite = true;
    const auto path = dz::ui::fileDialog(this, req);
    // An empty result means the dialog was cancelled, and nothing is written.
    if (!path) return;
    if (!writeSelection(*path, state_.chosen))
        dz::ui::message(this, dz::saveFailedMessage(*path), dz::ui::Icon::Critical, dz::signature());
}

// The choice is cleared first. So a cancelled dialog, an unopenable file or a wrong marker all
// leave an empty choice rather than the previous one.
void NumberChoiceWindow::Command3D5_Click() {
    Command3D3_Click();
    dz::ui::FileDialogRequest req;
    req.startFolder = dz::programFolder();
    req.defaultSuffix = QStringLiteral("txt");
    const auto path = dz::ui::fileDialog(this, req);
    if (!path) return;
    const SelectionLoad load = readSelection(*path);
    if (load.status == SelectionStatus::Unopenable) {
        dz::ui::message(this, dz::key::cannotOpenMessage(), dz::ui::Icon::Critical, dz::signature());
        return;
    }
    if (load.status == SelectionStatus::WrongMarker) {
        dz::ui::message(this, wrongSelectionMessage(), dz::ui::Icon::Critical, dz::signature());
        return;
    }
    // The loaded mask replaces the flags wholesale; the grid and count label are then refreshed
    // from it.
    state_.chosen.setMask(load.mask);
    showChoice();
    Label1->setText(dz::str(state_.chosen.count()));
}

}  // namespace dz::keygen
