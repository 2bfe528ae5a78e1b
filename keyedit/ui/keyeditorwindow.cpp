/*
 * Builds and runs the key list editor: a fixed-size form laid out in twips. The left list holds
 * the loaded key rows and the right list holds the result of a cut. Loading replaces the left list
 * and empties the right one. Row deletion edits the left list in place, while the left, right and
 * middle cuts read the left list and the numbers in their boxes and write only the right list; "<-
 * Vissza" copies that back and saving writes it out. Clicks on rows and in the probe box fill
 * those number boxes. dialogFileName_ carries the last chosen or described name into the next file
 * dialog, and Form_Load, not the constructor, fills the description list.
 */
#include "keyedit/ui/keyeditorwindow.h"

#include "common/core/suite.h"
#include "common/core/folder.h"
#include "common/core/keyfile.h"
#include "common/core/listexport.h"
#include "common/core/textfile.h"
#include "common/platform/dialogs.h"
#include "common/platform/services.h"
#include "common/platform/widgets.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace dz::keyedit {

namespace {
// The window's grey background; the other colours tint button captions and labels.
const QColor kBackground(224, 224, 224);
const QColor kBlue(0, 0, 255), kGreen(0, 128, 0), kRed(255, 0, 0), kMagenta(255, 0, 255);

// The palette comes back as a copy, so the role is set on that copy and the whole palette is
// assigned back.
void colour(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

// Counts and positions are shown as plain decimal text.
QString count(long long n) { return QString::number(n); }
}  // namespace

// nameControls runs after buildWindow, so every child already exists with its object name when it
// is called.
KeyEditorWindow::KeyEditorWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    // The title is padded with 43 blanks before the signature.
    setWindowTitle(QStringLiteral("  Kulcs szerkesztő") + QString(43, QLatin1Char(' ')) + dz::signature());
    buildWindow();
    ui::nameControls(this);
}

void KeyEditorWindow::buildWindow() {
    // All geometry is given in twips and converted by the ui helpers; the window cannot be
    // resized, so the fixed layout below always fits.
    setFixedSize(ui::twips(7365), ui::twips(6675));
    colour(this, QPalette::Window, kBackground);
    setAutoFillBackground(true);
    // Tracking delivers mouse moves with no button held, so mouseMoveEvent can clear the hint once
    // the pointer is over the bare background.
    setMouseTracking(true);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // Each factory creates a child of the window, gives it the object name it is known by, and
    // places it in twips.
    auto list = [this](const char* name, int l, int t, int w, int h) {
        auto* x = new ui::ListBox(this);
        x->setObjectName(QLatin1String(name));
        ui::placeTwips(x, l, t, w, h);
        return x;
    };
    auto box = [this](const char* name, int l, int t, int w, int h) {
        auto* x = new QLineEdit(this);
        x->setObjectName(QLatin1String(name));
        ui::placeTwips(x, l, t, w, h);
        return x;
    };
    auto label = [this](const char* name, const QString& text, int l, int t, int w, int h,
                        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* x = new QLabel(text, this);
        x->setObjectName(QLatin1String(name));
        x->setAlignment(a);
        ui::placeTwips(x, l, t, w, h);
        return x;
    };
    auto button = [this](const char* name, const QString& caption, int l, int t, const QColor& c) {
        // Every button is 1400 by 345 twips; only its caption colour differs.
        QPushButton* b = ui::commandButton(this, name, caption, l, t, 1400, 345);
        colour(b, QPalette::ButtonText, c);
        return b;
    };

    List1 = list("List1", 75, 105, 7215, 1035);
    List1->setFont(fixed);
    // The probe box: a row clicked in the left list is copied here, and the cursor position in it
    // feeds Label9, Label11 and the two one-sided cut boxes.
    Text7 = box("Text7", 75, 1395, 5370, 285);
    Text7->setFont(fixed);
    // Label9 shows how many characters lie before the probe cursor and Label11 how many lie after
    // it.
    Label9 = label("Label9", QString(), 5535, 1425, 345, 255, Qt::AlignCenter);
    Label11 = label("Label11", QString(), 5940, 1425, 345, 255, Qt::AlignCenter);
    Label10 = label("Label10", QStringLiteral("pozíció"), 6450, 1425, 765, 255);
    for (QLabel* l : {Label9, Label11, Label10}) colour(l, QPalette::WindowText, kBlue);
    List2 = list("List2", 75, 1725, 3570, 2400);
    List2->setFont(fixed);
    // Extended selection lets a run of rows be dragged or shift-clicked; List2_MouseUp turns it
    // into the bounds in Text1 and Text2.
    List2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List3 = list("List3", 3720, 1725, 3570, 2400);
    List3->setFont(fixed);

    Command3D1 = button("Command3D1", QStringLiteral("Betölt"), 195, 4440, kGreen);
    Label7 = label("Label7", QString(), 1680, 4500, 585, 225);
    // The two counts stand two twips apart: at five digits they would read as one number. The
    // length keeps a digit's room before it and reaches up to the button, so a row count of 32736
    // and a length of five digits both show whole and apart.
    Label8 = label("Label8", QString(), 2295, 4500, 705, 225);
    // An indent one digit wide keeps the length apart from the row count beside it.
    Label8->setIndent(Label8->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    // The back button keeps the ordinary text colour.
    Command3D2 = button("Command3D2", QStringLiteral("<- Vissza"), 3060, 4440, palette().color(QPalette::WindowText));
    Command3D3 = button("Command3D3", QStringLiteral("Kulcs ment"), 5250, 4440, kGreen);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    Label1 = label("Label1", QStringLiteral("Tól:"), 400, 5010, 750, 210, right);
    Text1 = box("Text1", 1230, 4965, 645, 285);
    Label2 = label("Label2", QStringLiteral("Ig:"), 1980, 5010, 315, 210);
    Text2 = box("Text2", 2310, 4965, 645, 285);
    Command3D4 = button("Command3D4", QStringLiteral("Sor töröl"), 3060, 4925, kBlue);
    Label3 = label("Label3", QStringLiteral("Balról:"), 400, 5490, 750, 210, right);
    Text3 = box("Text3", 1230, 5460, 405, 285);
    Command3D5 = button("Command3D5", QStringLiteral("Levág"), 1800, 5410, kMagenta);
    Label4 = label("Label4", QStringLiteral("Jobbról:"), 3900, 5490, 750, 210);
    Text4 = box("Text4", 4695, 5460, 405, 285);
    Command3D6 = button("Command3D6", QStringLiteral("Levág"), 5250, 5410, kMagenta);
    Label5 = label("Label5", QStringLiteral("Tól:"), 1185, 5970, 510, 240);
    Text5 = box("Text5", 1770, 5925, 390, 285);
    Label6 = label("Label6", QStringLiteral("Ig:"), 2415, 5970, 345, 240);
    Text6 = box("Text6", 2790, 5925, 390, 285);
    Command3D7 = button("Command3D7", QStringLiteral("Kivág"), 3420, 5895, kMagenta);
    Command3D8 = button("Command3D8", QStringLiteral("Kilép"), 5250, 5895, kRed);
    // A hidden list used only as a staging step when rows are deleted.
    List4 = list("List4", 45, 5955, 1035, 225);
    List4->hide();
    // The sunken bottom panel where the hover hints appear.
    Panel3D1 = label("Panel3D1", QString(), 0, 6330, 7365, 345);
    Panel3D1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    colour(Panel3D1, QPalette::WindowText, kBlue);

    // Tab moves through the widgets in this order; each call chains one widget after the one
    // before it.
    QWidget* order[] = {List1, List2, List3, Command3D1, Command3D2, Command3D3, Command3D4, Text1, Text2,
                              Command3D5, Text3, Command3D6, Text4, Command3D7, Text6, Text5, Command3D8, Text7};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The one-line hints.
    const std::pair<QWidget*, const char*> hints[] = {
        {Command3D1, "A szerkesztendő kulcsot tölthetjük be !"},
        {Command3D2, "A szerkesztett kulcsot visszamásolja további szerkesztéshez !"},
        {Command3D3, "A szerkesztett kulcsot menthetjük el a jobboldali listából (üres esetén baloldali) !"},
        {Command3D4, "A szerkesztendő kulcsból a beállításnak megfelelően sorokat törölhetünk !"},
        {Command3D5, "Balról a megadott számú karaktert levágja !"},
        {Command3D6, "Jobbról a megadott számú karaktert levágja !"},
        {Command3D7, "'Középről' a megadott számú karaktert kivágja !"},
        {Command3D8, "Kilépés a programból !"},
        {List1, "Az elmentésre kerűlő filek leírása, klick-re kijelöli !"},
        {List2, "A szerkesztendő kulcs-lista !"},
        {List3, "A módosított kulcs-lista !"},
        {Text7, "A szerkesztendő kulcs karakter pozícióját vizsgálhatjuk (klick a kulcs listára) !"},
    };
    for (const auto& [w, text] : hints) {
        // The hints are UTF-8 literals, and each lambda holds its own copy of the text.
        const QString hint = QString::fromUtf8(text);
        ui::onHover(w, [this, hint] { Panel3D1->setText(hint); });
    }

    // A double-click empties a number box, which boxNumber then reads as 0.
    for (QLineEdit* t : {Text1, Text2, Text3, Text4, Text5, Text6}) ui::onDoubleClick(t, [t] { t->clear(); });
    // The filter below calls Text7_Click on each mouse or key release in the probe box, so the
    // position labels follow the cursor.
    Text7->installEventFilter(this);

    // A click, a drag or a key in a list: its current row.
    connect(List1, &ui::ListBox::selectionMade, this, [this] {
        // The row is -1 when there is no current item, and then nothing is done.
        if (const int i = List1->currentIndex().row(); i >= 0) List1_Click(i);
    });
    // A double-click takes the description's name and opens the load dialog at once.
    connect(List1, &ui::ListBox::itemDoubleClicked, this, &KeyEditorWindow::List1_DblClick);
    connect(List2, &ui::ListBox::selectionMade, this, [this] {
        if (const int i = List2->currentIndex().row(); i >= 0) List2_Click(i);
    });
    // The range is read from the selection as the click left it.
    connect(List2, &ui::ListBox::mouseReleased, this, &KeyEditorWindow::List2_MouseUp);
    const std::pair<QPushButton*, void (KeyEditorWindow::*)()> buttons[] = {
        {Command3D1, &KeyEditorWindow::Command3D1_Click}, {Command3D2, &KeyEditorWindow::Command3D2_Click},
        {Command3D3, &KeyEditorWindow::Command3D3_Click}, {Command3D4, &KeyEditorWindow::Command3D4_Click},
        {Command3D5, &KeyEditorWindow::Command3D5_Click}, {Command3D6, &KeyEditorWindow::Command3D6_Click},
        {Command3D7, &KeyEditorWindow::Command3D7_Click}, {Command3D8, &KeyEditorWindow::Command3D8_Click}};
    // Each button's clicked signal calls its handler through the member pointer.
    for (const auto& [b, f] : buttons) connect(b, &QPushButton::clicked, this, f);
}

bool KeyEditorWindow::eventFilter(QObject* watched, QEvent* e) {
    // The event is only observed here; the base filter's answer decides whether it goes on to the
    // box.
    if (watched == Text7 && (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::KeyRelease)) Text7_Click();
    return QWidget::eventFilter(watched, e);
}

void KeyEditorWindow::mouseMoveEvent(QMouseEvent* e) {
    // Only the bare background empties the hint; a label passes its moves up to here.
    if (!childAt(e->position().toPoint())) Panel3D1->clear();
    QWidget::mouseMoveEvent(e);
}

// Must be called after construction; it fills List1 from the description file in the program
// folder.
void KeyEditorWindow::Form_Load() {
    // The descriptions are only shown and lend their file names; a missing file is an empty list.
    if (auto d = readLines(programFile(QString::fromLatin1(kDescriptionFile)), kStartFileLines)) List1->setItems(std::move(*d));
}

// The name taken from the clicked description becomes the file name offered by the next open
// dialog.
void KeyEditorWindow::List1_Click(int index) { dialogFileName_ = descriptionName(List1->item(index)); }

void KeyEditorWindow::List1_DblClick(int index) {
    List1_Click(index);
    Command3D1_Click();
}

// Copies the clicked row into the probe box so that positions in it can be checked.
void KeyEditorWindow::List2_Click(int index) { Text7->setText(List2->item(index)); }

// Example: rows 3 to 7 dragged downward leave 0-based rows 2..6 selected with 6 current, so Text1
// gets 3 and Text2 gets 7.
void KeyEditorWindow::List2_MouseUp() {
    const QModelIndexList chosen = List2->selectionModel()->selectedRows();
    // A release with nothing selected leaves the boxes as they were.
    if (chosen.isEmpty()) return;
    std::vector<bool> selected(size_t(List2->count()), false);
    for (const QModelIndex& i : chosen) selected[size_t(i.row())] = true;
    const auto r = rangeOfSelection(selected, List2->currentIndex().row());
    if (!r) return;
    Text2->setText(count(r->to));
    Text1->setText(count(r->from));
}

void KeyEditorWindow::Text7_Click() {
    // With a selection its start counts, otherwise the cursor does; on a 24-character row with the
    // cursor after 10 characters, Label9 shows 10 and Label11 shows 14.
    const int s = Text7->hasSelectedText() ? Text7->selectionStart() : Text7->cursorPosition();
    ui::setWholeText(Label9, count(s));
    ui::setWholeText(Label11, count(Text7->text().size() - s));
    // The same numbers go into the left and right cut boxes, so the left cut removes what lies
    // before the cursor and the right cut removes what lies after it.
    Text3->setText(Label9->text());
    Text4->setText(Label11->text());
}

// Shows the left list's row count and the length of its first row, or 0 when the list is empty.
void KeyEditorWindow::showCounts() {
    ui::setWholeText(Label7, count(List2->count()));
    ui::setWholeText(Label8, count(List2->count() ? List2->item(0).size() : 0));
}

// ---- Loading and saving ---------------------------------------------------------------------

void KeyEditorWindow::Command3D1_Click() {
    // The open dialog starts in the program folder with the last remembered name.
    ui::FileDialogRequest req;
    req.startFolder = programFolder();
    req.fileName = dialogFileName_;
    req.filterIndex = 0;
    const auto chosen = ui::fileDialog(this, req);
    // Cancel keeps the rows being edited: the list is replaced only by an opened file.
    if (!chosen) return;
    // The chosen name is remembered even if the file then fails to load.
    dialogFileName_ = QFileInfo(*chosen).fileName();
    std::optional<LoadedText> loaded;
    {
        // The busy cursor lasts only for the load and ends with this scope, before any message box
        // appears.
        ui::BusyCursor hourglass;
        loaded = loadText(*chosen);
    }
    // No result means the file could not be opened or is not read at all, as with a device.
    if (!loaded) {
        ui::message(this, key::cannotOpenMessage(), ui::Icon::Critical, dz::signature());
        return;
    }
    // A file the list cannot hold whole is not loaded: the rows being edited stay.
    if (loaded->tooLong) {
        ui::message(this, tooLongMessage(), ui::Icon::Critical, dz::signature());
        return;
    }
    List2->setItems(std::move(loaded->rows));
    // The right list held a cut of the file before: saving it now would save the wrong key.
    List3->clear();
    // A file over 32736 rows is still loaded, cut to its first 32736 rows, and this warning
    // follows.
    if (loaded->overLimit)
        ui::message(this, QStringLiteral("Lista betelt, maximum 32736 sor tölthető be !"), ui::Icon::Critical,
                    dz::signature());
    showCounts();
}

void KeyEditorWindow::Command3D2_Click() {
    // With an empty right list there is nothing to copy back, and nothing changes.
    if (List3->count() == 0) return;
    // The right list's rows become the new left list for further editing; the probe and its
    // position labels are cleared because they belonged to the old rows.
    List2->setItems(List3->items());
    showCounts();
    List3->clear();
    Text7->clear();
    Label9->clear();
    Label11->clear();
}

void KeyEditorWindow::Command3D3_Click() {
    // The right list is saved when it has rows; otherwise the left list is saved after a Yes, and
    // with both lists empty nothing happens.
    ui::ListBox* from = List3;
    if (List3->count() == 0) {
        if (List2->count() == 0) return;
        if (ui::message(this, QStringLiteral("A baloldali kulcs-lista mentése !"), ui::Icon::Question, dz::signature(),
                        ui::Buttons::YesNo) != ui::Answer::Yes)
            return;
        from = List2;
    }
    ui::FileDialogRequest req;
    req.save = true;
    req.startFolder = programFolder();
    // The save dialog offers the default key file name with the txt suffix and asks before
    // overwriting a file.
    req.fileName = QString::fromLatin1(kDefaultKeyFile);
    req.defaultSuffix = QStringLiteral("txt");
    req.confirmOverwrite = true;
    req.filterIndex = 0;
    const auto chosen = ui::fileDialog(this, req);
    if (!chosen) return;
    dialogFileName_ = QFileInfo(*chosen).fileName();
    bool saved;
    {
        ui::BusyCursor hourglass;
        // The busy cursor covers only the write.
        saved = saveText(*chosen, from->items());
    }
    // A failed write is reported with the chosen path.
    if (!saved)
        ui::message(this, dz::saveFailedMessage(*chosen), ui::Icon::Critical, dz::signature());
}

// ---- Row edits ------------------------------------------------------------------------------

void KeyEditorWindow::Command3D4_Click() {
    // The deletion works on a copy, so a refused range leaves the left list untouched.
    QStringList rows = List2->items();
    // Text1 and Text2 give the 1-based inclusive bounds; an empty or non-numeric box counts as 0,
    // which is refused.
    const Refusal r = deleteRows(rows, boxNumber(Text1->text()), boxNumber(Text2->text()));
    if (r != Refusal::None) {
        ui::message(this, refusalMessage(r), ui::Icon::Critical, dz::signature());
        return;
    }
    // The rows pass through the hidden List4 before they replace List2, and List4 is then emptied
    // again.
    List4->setItems(std::move(rows));
    List2->setItems(List4->items());
    List4->clear();
    ui::setWholeText(Label7, count(List2->count()));
}

// A refusal shows its message and leaves the right list as it was; otherwise the cut result
// replaces the right list.
void KeyEditorWindow::showCut(Refusal r, const QStringList& result) {
    if (r != Refusal::None) {
        ui::message(this, refusalMessage(r), ui::Icon::Critical, dz::signature());
        return;
    }
    List3->setItems(result);
}

// The cuts need rows in the left list and never change it; Text3 gives how many characters are
// taken from the left of each row.
void KeyEditorWindow::Command3D5_Click() {
    if (List2->count() == 0) return;
    QStringList out;
    showCut(cutLeft(List2->items(), boxNumber(Text3->text()), &out), out);
}

// Text4 gives how many characters are taken from the right of each row.
void KeyEditorWindow::Command3D6_Click() {
    if (List2->count() == 0) return;
    QStringList out;
    showCut(cutRight(List2->items(), boxNumber(Text4->text()), &out), out);
}

// Text5 and Text6 give the 1-based inclusive positions removed from every row.
void KeyEditorWindow::Command3D7_Click() {
    if (List2->count() == 0) return;
    QStringList out;
    showCut(cutMiddle(List2->items(), boxNumber(Text5->text()), boxNumber(Text6->text()), &out), out);
}

// Closes the window; nothing is saved first.
void KeyEditorWindow::Command3D8_Click() { close(); }

}  // namespace dz::keyedit
