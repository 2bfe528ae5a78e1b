// keygengroup's text file viewer `seged` ("Segít" of the grouped number choice): the input items
// of a file, one a line. "Vége" hides it and keeps the lines; the close box unloads it.
#pragma once
#include <QWidget>

namespace dz::keygen::group {

class FileViewerWindow : public QWidget {
    Q_OBJECT
public:
    explicit FileViewerWindow(QWidget* parent = nullptr);
    static QString caption();

    void Command3D1_Click();  // "Betölt"
    void Command3D2_Click();  // "Vége"
};

}  // namespace dz::keygen::group
