#pragma once
// "查看图章示例": a window of sample seals drawn by the program itself from the designs of
// the samples store that ships with it. Choosing one loads it into the designer.
#include <QDialog>
#include <QImage>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qzs {

inline const char* const SamplesFileName = "samples.ini";

// The samples store: beside the program (the build folder), in its data folder, or
// where it is installed (share/qzstampora). Empty when none is found.
QString SamplesFile();

struct SampleSeal {
    int slot = 0;
    QString name;
    QImage image; // the seal as the preview shows it; null when it could not be drawn
};
// Every named slot of the store, drawn as the command line's render would.
std::vector<SampleSeal> RenderSamples(const QString& storeFile);

class Tf_samples : public QDialog {
    Q_OBJECT
public:
    // use(slot, name) loads the chosen sample; the window closes afterwards.
    Tf_samples(const QString& storeFile, std::function<void(int slot, const QString& name)> use,
               QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // "使用此样式" for the selected sample.
    void useSelected();

private:
    void useItem(QListWidgetItem* item);

    std::function<void(int, const QString&)> m_use;
    QListWidget* m_list = nullptr;
    QPushButton* m_useButton = nullptr;
};

} // namespace qzs
