/*
 * Shows the shipped key descriptions read from the program folder's description file in List1,
 * lets the user add the line typed in Text1 or delete the selected line, and takes one line as the
 * chosen key. The "Szám db." option builds a second, sorted view in List2 whose rows lead back to
 * List1 rows through viewSource_, and it disables adding and deleting while that view is shown.
 * Choosing copies the List1 line into chosenLine_ and accepts; quitting rejects. Both write the
 * list back first when modified_ is set, and both still close the dialog if that write fails.
 */
#include "csere/ui/shippedkeyswindow.h"

#include "common/core/suite.h"
#include "common/core/folder.h"
#include "common/core/listexport.h"
#include "csere/core/shipped.h"
#include "common/platform/dialogs.h"
#include "common/platform/services.h"
#include "common/core/cp1250.h"
#include "common/platform/widgets.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <numeric>

namespace dz::csere {

namespace {
void critical(QWidget* parent, const QString& text) {
    dz::ui::message(parent, text, dz::ui::Icon::Critical, dz::signature());
}
// Returns true only for an Ok answer; any other answer counts as a refusal.
bool confirm(QWidget* parent, const QString& text) {
    return dz::ui::message(parent, text, dz::ui::Icon::Question, dz::signature(), dz::ui::Buttons::OkCancel) ==
           dz::ui::Answer::Ok;
}

// List1 and List2 are built the same way over the same rectangle, so the window shows one of them
// at a time by hiding the other.
dz::ui::ListBox* descriptionList(QWidget* parent, const char* name) {
    auto* l = new dz::ui::ListBox(parent, true);
    l->setObjectName(QLatin1String(name));
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    dz::ui::placeTwips(l, 120, 120, 9960, 3900);
    return l;
}
}  // namespace

QString ShippedKeysWindow::caption() { return QStringLiteral("  Eddigi beépített kulcsok !"); }

ShippedKeysWindow::ShippedKeysWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("gyari"));
    setWindowTitle(caption());
    setFixedSize(dz::ui::twips(10200), dz::ui::twips(5580));

    List1 = descriptionList(this, "List1");
    List2 = descriptionList(this, "List2");
    // List2 starts hidden because Option1[0] ("Típus") is checked first, and that option is the
    // one that shows List1.
    List2->hide();

    auto* group = new QButtonGroup(this);
    const char* options[] = {"Típus", "Szám db."};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(options[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        group->addButton(Option1[i]);
        dz::ui::placeTwips(Option1[i], 120 + 1200 * i, 4140, 1150, 285);
    }
    // The button is checked before the toggled connections below are made, so Option1_Click does
    // not run during construction.
    Option1[0]->setChecked(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dz::ui::placeTwips(Label1, 2640, 4140, 900, 285);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    dz::ui::placeTwips(Text1, 120, 4545, 9960, 345);

    Command3D2 = dz::ui::commandButton(this, "Command3D2", QStringLiteral("Töröl"), 120, 5040, 1335);
    Command3D3 = dz::ui::commandButton(this, "Command3D3", QStringLiteral("Hozzáad"), 1575, 5040, 1335);
    auto* choose = dz::ui::commandButton(this, "Command3D1", QStringLiteral("Kiválaszt"), 7305, 5040, 1335);
    auto* quit = dz::ui::commandButton(this, "Kilép", QStringLiteral("Kilép"), 8745, 5040, 1335);

    // A click, a drag or a key chooses the row it leaves selected, once the gesture ends; a row
    // the window selects itself, or one that moves under a deletion, chooses nothing.
    connect(List1, &dz::ui::ListBox::selectionMade, this, [this] { List1_Click(List1->listIndex()); });
    connect(List2, &dz::ui::ListBox::selectionMade, this, [this] { List2_Click(List2->listIndex()); });
    for (int i = 0; i < 2; ++i)
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Toggled fires for the button going off as well as the one coming on; only the one
            // coming on acts.
            if (on) Option1_Click(i);
        });
    connect(Command3D2, &QPushButton::clicked, this, &ShippedKeysWindow::Command3D2_Click);
    connect(Command3D3, &QPushButton::clicked, this, &ShippedKeysWindow::Command3D3_Click);
    connect(choose, &QPushButton::clicked, this, &ShippedKeysWindow::Command3D1_Click);
    connect(quit, &QPushButton::clicked, this, &ShippedKeysWindow::Kilep_Click);
    dz::ui::onDoubleClick(Text1, [this] { Text1->clear(); });

    // Every line is kept, however many and whatever their first character.
    List1->setItems(shipped::readDescriptions(shipped::descriptionPath(dz::programFolder())));
    // When the file yields no lines, the count label stays blank instead of showing 0.
    if (List1->count() > 0) showCount();
    dz::ui::nameControls(this);
}

void ShippedKeysWindow::showCount() { Label1->setText(QString::number(List1->count())); }

QString ShippedKeysWindow::chosenFileName() const { return shipped::keyFileName(chosenLine_); }

QString ShippedKeysWindow::chosenPath() const { return shipped::keyFilePath(dz::programFolder(), chosenLine_); }

// Out-of-range rows, such as -1 for no selection, are ignored. Otherwise the row becomes
// selected_, and its text is copied into Text1 with the cursor at the start so that the beginning
// of a long line shows.
void ShippedKeysWindow::List1_Click(int row) {
    if (row < 0 || row >= List1->count()) return;
    selected_ = row;
    Text1->setText(List1->item(row));
    Text1->setCursorPosition(0);
}

void ShippedKeysWindow::List2_Click(int row) {
    if (row < 0 || row >= int(viewSource_.size())) return;
    // The row itself, not the first one with the same beginning (that may name another file),
    // chosen once even when it is selected already.
    const int description = viewSource_[size_t(row)];
    {
        // Blocking List1's signals while its selection is set keeps that change from reaching
        // List1_Click; the direct call below then runs it.
        const QSignalBlocker once(List1);
        List1->setListIndex(description);
    }
    List1_Click(description);
}

void ShippedKeysWindow::Option1_Click(int index) {
    if (index == 1) {
        QStringList rows;
        rows.reserve(List1->count());
        for (const QString& line : List1->items()) rows << shipped::countFirstRow(line);
        viewSource_.resize(size_t(rows.size()));
        std::iota(viewSource_.begin(), viewSource_.end(), 0);
        // The sort is stable on the count-first rows in cp1250 order, so equal rows keep their
        // file order. Example: rows "b","a","b" give viewSource_ {1,0,2}, and List2 shows a,b,b;
        // List2 row 2 then leads to List1 row 2.
        std::stable_sort(viewSource_.begin(), viewSource_.end(),
                         [&rows](int a, int b) { return dz::cp1250::less(rows[a], rows[b]); });
        QStringList sorted;
        sorted.reserve(rows.size());
        for (int i : viewSource_) sorted << rows[i];
        const int sel = List1->listIndex();
        List2->setItems(std::move(sorted));
        List1->hide();
        List2->show();
        // Adding and deleting change only List1, and viewSource_ is rebuilt only when this view is
        // entered, so both are disabled while the view is shown.
        Command3D2->setEnabled(false);
        Command3D3->setEnabled(false);
        // The view shows the description chosen so far as its selection, without choosing it again
        // (Text1 keeps what was typed there).
        const auto it = std::find(viewSource_.begin(), viewSource_.end(), sel);
        const QSignalBlocker quiet(List2);
        if (sel >= 0 && it != viewSource_.end()) List2->setListIndex(int(it - viewSource_.begin()));
    } else {
        // Going back shows List1 as it is; List2 and viewSource_ keep their contents until the
        // next switch to the count view.
        List2->hide();
        List1->show();
        Command3D2->setEnabled(true);
        Command3D3->setEnabled(true);
    }
}

void ShippedKeysWindow::Command3D1_Click() {
    // The row selected now, in the view that is shown.
    int row = List1->listIndex();
    // isVisibleTo(this) tells whether the count view is the one shown inside the dialog, whether
    // or not the dialog itself is visible yet.
    if (List2->isVisibleTo(this)) {
        const int v = List2->listIndex();
        // A List2 row that is outside viewSource_, or -1, becomes -1 and leads to the error below.
        row = v >= 0 && v < int(viewSource_.size()) ? viewSource_[size_t(v)] : -1;
    }
    if (row < 0) {
        critical(this, QStringLiteral("Nincs kulcs kiválasztva !"));
        return;
    }
    selected_ = row;
    chosen_ = true;
    chosenLine_ = List1->item(row);
    // A failed write is reported, but the dialog is still accepted with the choice made.
    if (modified_) writeBack();
    accept();
}

void ShippedKeysWindow::Command3D2_Click() {
    // Deletion always uses List1's selection, and clearing it afterwards means a second deletion
    // needs a new selection.
    const int row = List1->listIndex();
    if (row < 0) {
        critical(this, QStringLiteral("Nincs listasor kiválasztva "));
        return;
    }
    if (!confirm(this, QStringLiteral("Biztos, hogy törölni akarja a kiválasztott kulcsleírást ?"))) return;
    List1->removeItem(row);
    List1->clearSelection();
    showCount();
    modified_ = true;
}

void ShippedKeysWindow::Command3D3_Click() {
    // An empty Text1 adds nothing and asks nothing.
    if (Text1->text().isEmpty()) return;
    if (!confirm(this, QStringLiteral("Biztos, hogy új kulcsleírást akar megadni ?"))) return;
    List1->addItem(Text1->text());
    Text1->clear();
    showCount();
    modified_ = true;
}

// Quitting never sets chosen_, so the caller sees chosen() as false.
void ShippedKeysWindow::Kilep_Click() {
    if (modified_) writeBack();
    reject();
}

// modified_ is cleared only after a successful write, so a failed write is tried again at the next
// choose or quit.
void ShippedKeysWindow::writeBack() {
    const QString path = shipped::descriptionPath(dz::programFolder());
    if (shipped::writeDescriptions(path, List1->items()))
        modified_ = false;
    else
        critical(this, dz::saveFailedMessage(path));
}

}  // namespace dz::csere
