/*
 * A tool window that shows the rows of a text file in a list. "Betölt" lets the user pick a file,
 * starting in the program folder, and replaces the list with the rows read from it. "Vége" only
 * hides the window. The window is deleted when it is closed (WA_DeleteOnClose), so hiding keeps
 * the loaded rows, while the close box discards them.
 */
#include "keygen/ui/fileviewerwindow.h"

#include "common/core/folder.h"
#include "common/core/keyfile.h"
#include "common/core/suite.h"
#include "common/platform/dialogs.h"
#include "common/platform/services.h"
#include "common/platform/widgets.h"
#include "keygen/ui/uihelp.h"

#include <QPushButton>

namespace dz::keygen::group {

QString FileViewerWindow::caption() {
    return QStringLiteral(" Segéd lista megjelenítése") + QString(12, QLatin1Char(' ')) + dz::signature();
}

// The window has its own title bar because of Qt::Window. All sizes are given in twips and
// converted, so the layout matches the other windows.
FileViewerWindow::FileViewerWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("seged"));
    setWindowTitle(caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(dz::ui::twips(5400), dz::ui::twips(5200));
    auto* list = new dz::ui::ListBox(this);
    list->setObjectName(QStringLiteral("List1"));
    place(list, 120, 120, 5160, 4300);
    auto* betolt = new QPushButton(QStringLiteral("Betölt"), this);
    betolt->setObjectName(QStringLiteral("Command3D1"));
    place(betolt, 120, 4600, 1260, 375);
    auto* vege = new QPushButton(QStringLiteral("Vége"), this);
    vege->setObjectName(QStringLiteral("Command3D2"));
    place(vege, 4020, 4600, 1260, 375);
    connect(betolt, &QPushButton::clicked, this, &FileViewerWindow::Command3D1_Click);
    connect(vege, &QPushButton::clicked, this, &FileViewerWindow::Command3D2_Click);
    centreOnScreen(this);
    dz::ui::nameControls(this);
}

void FileViewerWindow::Command3D1_Click() {
    // The list is found by the object name set in the constructor. If that name is changed in only
    // one place, this returns null.
    auto* list = findChild<dz::ui::ListBox*>(QStringLiteral("List1"));
    dz::ui::FileDialogRequest req;
    req.startFolder = dz::programFolder();
    req.defaultSuffix = QStringLiteral("txt");
    const auto path = dz::ui::fileDialog(this, req);
    // Cancel, or a file that cannot be opened, keeps the lines shown: only a read replaces them.
    if (!path) return;
    // Any file can be picked here: it is read as a key is, at most a list's rows, each cut.
    auto items = dz::key::loadRows(*path, dz::kRowLimit);
    // If the read fails, an error message is shown and the list keeps its rows.
    if (!items) {
        dz::ui::message(this, dz::key::cannotOpenMessage(), dz::ui::Icon::Critical, dz::signature());
        return;
    }
    list->setItems(std::move(*items));
}

// hide() is used rather than close(), so WA_DeleteOnClose does not fire and the lines stay for the
// next "Segít".
void FileViewerWindow::Command3D2_Click() { hide(); }

}  // namespace dz::keygen::group
